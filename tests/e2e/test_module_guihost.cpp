// The built module in a host that runs only a QGuiApplication: no QApplication can exist there
// and a QWidget would abort the process, so the editor and every dialog of the plug-in are
// refused, while the commands and events that ask for them still answer. The host's application
// stays the host's: the plug-in neither replaces, nor pumps, nor ends it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/FakeHost.h"
#include "tests/support/PluginModule.h"
#include "zkv3d/message_codes.h"

namespace xui::testing {
namespace {

namespace fs = std::filesystem;
namespace code = zkv3d::code;

TEST(QGuiApplicationHost, TheMenuEditorIsRefusedWithoutAWindowAndNothingAborts) {
    const char* build = std::getenv("XUI_BUILD_DIR");
    ASSERT_NE(build, nullptr) << "XUI_BUILD_DIR is not set";
    std::string pattern = (fs::temp_directory_path() / "xui-guihost-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path root = pattern;
    fs::create_directories(root / "bin");
    fs::create_directories(root / "Data" / "PublishData" / "UI");
    const fs::path module = root / "bin" / "libZKV3DAppXUI.so";
    fs::copy_file(fs::path(build) / "bin" / "libZKV3DAppXUI.so", module);

    QCoreApplication* hosts = QCoreApplication::instance();
    ASSERT_NE(qobject_cast<QGuiApplication*>(hosts), nullptr);
    ASSERT_FALSE(hosts->inherits("QApplication"));
    FakeHost host;
    PluginModule plugin;
    CZK3DViewCommandManager::GetInstance()->Clear();
    ASSERT_TRUE(plugin.Load(module.string())) << plugin.Error();
    zkv3d::HostServiceRecord record = host.Record();
    ASSERT_TRUE(plugin.Initialise(&record));
    EXPECT_EQ(QCoreApplication::instance(), hosts);

    // Every way of asking for the editor, twice; each answers.
    for (int round = 0; round < 2; ++round) {
        EXPECT_TRUE(host.RunCommand("ZKMenuEditor"));
        EXPECT_TRUE(host.SendTextEvent(code::kCommandText, "MenuEditor"));
        EXPECT_TRUE(host.SendEvent(code::kShowEditor));
        EXPECT_TRUE(host.SendEvent(code::kSaveEditorMenu));
        EXPECT_TRUE(host.SendEvent(code::kSceneStarted));
    }
    // Still alive, and not a window of any kind: a QWidget would have aborted the process, and
    // a bare window or a dialog would be listed here.
    EXPECT_TRUE(QGuiApplication::allWindows().isEmpty());

    // The host's own event loop runs its events: a tick pumps nothing.
    bool ran = false;
    QMetaObject::invokeMethod(
        hosts, [&ran] { ran = true; }, Qt::QueuedConnection);
    EXPECT_TRUE(host.SendEvent(code::kTick));
    EXPECT_FALSE(ran);
    QCoreApplication::processEvents();
    EXPECT_TRUE(ran);

    EXPECT_TRUE(plugin.Teardown());
    EXPECT_EQ(QCoreApplication::instance(), hosts);
    EXPECT_TRUE(plugin.Unload()) << plugin.Error();
    std::error_code ignored;
    fs::remove_all(root, ignored);
}

}  // namespace
}  // namespace xui::testing
