#pragma once
#include <QString>
#include <QTemporaryDir>
#include <string>

namespace viewer {

// The host root the demo runs in: a throw-away copy of the demo as shipped, so whatever the demo
// changes (a label switch writes Config.ini, the plug-in writes its settings) is gone when it
// ends, and every demo starts from the same files. Made from the install root (the folder above
// bin/):
//   bin/libZKV3DAppXUI.so      the plug-in module (a hard link to it, or a copy where that fails)
//   bin/Config.ini             Data/Examples/Config.ini, the demo's host settings
//   Data/PublishData/UI/       the blank button pictures and the menus of Data/Examples/UI
//   Data/Examples/             the demo project, its scene and the demo script
// The plug-in finds its menus beside the module it was loaded as, and its settings relative to
// the working folder, so the demo runs with bin/ here as its working folder.
class DemoRoot {
public:
    // Makes the copy; false with `error` naming what is missing or cannot be made. An empty
    // `pluginPath` puts no module into bin/.
    bool Make(const QString& installRoot, const QString& pluginPath, std::string* error);

    QString BinFolder() const { return dir_.filePath("bin"); }
    QString PluginPath() const { return dir_.filePath("bin/libZKV3DAppXUI.so"); }
    QString Project() const { return dir_.filePath("Data/Examples/district/district.zkproj"); }
    QString Script() const { return dir_.filePath("Data/Examples/demo.script"); }

private:
    QTemporaryDir dir_{QDir::tempPath() + "/zkv3d-demo-XXXXXX"};
};

}  // namespace viewer
