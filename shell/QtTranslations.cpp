#include "shell/QtTranslations.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "core/Singleton.h"

namespace xui {
namespace {

constexpr const char* kTranslation = "qtbase_zh_CN";

// Follows the lifetime rule of every process-wide object: a host that exits without teardown
// abandons the translator instead of destroying it after its application is gone.
constinit SingletonHolder<QTranslator> translator;

// Whether Qt's own texts are translated already: the standard "Cancel" button reads otherwise.
bool QtTextsTranslated() {
    return QCoreApplication::translate("QPlatformTheme", "Cancel") != QLatin1String("Cancel");
}

}  // namespace

std::string QtTranslationsFolder() {
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath).toStdString();
}

bool InstallQtTranslations(const std::string& folder) {
    if (translator.Access(false, true) != nullptr)
        return true;
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr || QtTextsTranslated())
        return false;
    QTranslator* made = translator.Access(false, false);
    if (!made->load(QString::fromLatin1(kTranslation), QString::fromStdString(folder)) ||
        !QCoreApplication::installTranslator(made)) {
        translator.Access(true, false);
        return false;
    }
    return true;
}

void RemoveQtTranslations() {
    QTranslator* installed = translator.Access(false, true);
    if (installed == nullptr)
        return;
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::removeTranslator(installed);
    translator.Access(true, false);
}

bool QtTranslationsInstalled() {
    return translator.Access(false, true) != nullptr;
}

}  // namespace xui
