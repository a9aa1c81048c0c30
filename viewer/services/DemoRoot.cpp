#include "viewer/services/DemoRoot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace viewer {
namespace {

bool CopyFile(const QString& from, const QString& to, std::string* error) {
    if (QFile::copy(from, to))
        return true;
    *error = (from + ": cannot be copied to " + to).toStdString();
    return false;
}

// Copies a folder with everything below it.
bool CopyTree(const QString& from, const QString& to, std::string* error) {
    if (!QDir().mkpath(to)) {
        *error = (to + ": the folder cannot be made").toStdString();
        return false;
    }
    const QDir source(from);
    for (const QFileInfo& e : source.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        const QString target = QDir(to).filePath(e.fileName());
        if (e.isDir() ? !CopyTree(e.filePath(), target, error)
                      : !CopyFile(e.filePath(), target, error))
            return false;
    }
    return true;
}

}  // namespace

bool DemoRoot::Make(const QString& installRoot, const QString& pluginPath, std::string* error) {
    if (!dir_.isValid()) {
        *error = (dir_.path() + ": " + dir_.errorString()).toStdString();
        return false;
    }
    const QDir install(installRoot);
    const QString examples = install.filePath("Data/Examples");
    const QString settings = examples + "/Config.ini";
    if (!QFileInfo(settings).isFile()) {
        *error =
            (settings + ": missing, so the demo cannot start from its own settings").toStdString();
        return false;
    }
    const QString ui = dir_.filePath("Data/PublishData/UI");
    if (!QDir().mkpath(BinFolder()) || !QDir().mkpath(ui)) {
        *error = (dir_.path() + ": the demo's folders cannot be made").toStdString();
        return false;
    }
    if (!CopyFile(settings, dir_.filePath("bin/Config.ini"), error) ||
        !CopyTree(examples, dir_.filePath("Data/Examples"), error))
        return false;
    // The menus as shipped, with the blank button pictures the composer stretches.
    if (QFileInfo(examples + "/UI").isDir() && !CopyTree(examples + "/UI", ui, error))
        return false;
    const QDir shippedUi(install.filePath("Data/PublishData/UI"));
    for (const QFileInfo& f : shippedUi.entryInfoList({"*.png"}, QDir::Files))
        if (!CopyFile(f.filePath(), QDir(ui).filePath(f.fileName()), error))
            return false;
    // A hard link or a copy, never a symbolic link: the plug-in finds its menus beside its own
    // file with links resolved, which for a symbolic link is the install root's bin/, so the
    // demo would show the host's menus as they are now instead of the ones shipped.
    if (!pluginPath.isEmpty() &&
        ::link(QFile::encodeName(QFileInfo(pluginPath).absoluteFilePath()).constData(),
               QFile::encodeName(PluginPath()).constData()) != 0 &&
        !CopyFile(pluginPath, PluginPath(), error))
        return false;
    return true;
}

}  // namespace viewer
