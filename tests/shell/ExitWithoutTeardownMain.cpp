// A host that returns from main without ever sending the teardown request, while every
// process-wide object of the plug-in is alive: the on-screen menu shows a menu of the library
// (its buttons composed by the button image composer) and the action registry has run an action.
// The host's services and its Qt application (when it runs one) end with main; whatever the
// plug-in still holds must then touch none of them, nor any state of its own already gone.
// Run under the sanitizers, a use after free, a leak or undefined behaviour fails the run.
//
// Usage: exit_without_teardown <linked|module> <none|gui|widgets>
//   linked: the plug-in's libraries linked in; module: the built module loaded with dlopen
//   (and never unloaded, as a host that simply exits).
//   none: a host without Qt; gui: a QGuiApplication host; widgets: a QApplication host whose
//   view window is a QWidget.
#include <dlfcn.h>
#include <unistd.h>

#include <QApplication>
#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QString>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "actions/CCustomCmdCtrl.h"
#include "composer/CAutoWidthImage.h"
#include "core/FileFunctions.h"
#include "menudata/CMenuData.h"
#include "menudata/CMenuDataListCtrl.h"
#include "menudata/MenuFile.h"
#include "onscreen/CVexaMenu.h"
#include "shell/Lifecycle.h"
#include "tests/support/FakeHost.h"
#include "zkv3d/entry.h"
#include "zkv3d/message_codes.h"

namespace {

namespace fs = std::filesystem;
namespace code = zkv3d::code;

int Fail(const char* what) {
    std::fprintf(stderr, "exit_without_teardown: %s\n", what);
    return 1;
}

// <root>/bin (the working folder, with Config.ini that shows the start-up menu "演示") and the
// menu folder with blank pictures and "演示": one button without a picture, so the composer
// draws it, flying to "东门".
bool WriteInstallRoot(const fs::path& root) {
    const fs::path ui = root / "Data" / "PublishData" / "UI";
    fs::create_directories(root / "bin");
    fs::create_directories(ui);
    for (int state = 1; state <= 3; ++state) {
        QImage blank(64, 32, QImage::Format_ARGB32);
        blank.fill(QColor(50 * state, 90, 140, 255));
        const std::string path = xui::BlankButtonPath(state);
        const std::string file = path.substr(path.find_last_of("/\\") + 1);
        if (!blank.save(QString::fromStdString((ui / file).string()), "PNG"))
            return false;
    }
    xui::CMenuData menu;
    menu.root->name = "演示";
    auto item = std::make_unique<xui::CMenuItemData>();
    item->name = "东门";
    item->AddAction("移动到视点", "东门");
    menu.root->AddChild(std::move(item));
    if (!xui::SaveToFolder(menu, ui.string(), true))
        return false;
    std::ofstream(root / "bin" / "Config.ini", std::ios::binary)
        << "\xEF\xBB\xBF[UI]\r\nShowSysUI=1\r\nDefaultUIMenuFolder=演示\r\n";
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3)
        return Fail("usage: exit_without_teardown <linked|module> <none|gui|widgets>");
    const std::string mode = argv[1];
    const std::string qt = argv[2];
    if ((mode != "linked" && mode != "module") || (qt != "none" && qt != "gui" && qt != "widgets"))
        return Fail("unknown mode");
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    // The host's own Qt application, when it runs one, ends with main.
    int qtArgc = 1;
    std::optional<QGuiApplication> guiApp;
    std::optional<QApplication> widgetsApp;
    if (qt == "gui")
        guiApp.emplace(qtArgc, argv);
    if (qt == "widgets")
        widgetsApp.emplace(qtArgc, argv);
    std::optional<QWidget> viewWindow;
    if (widgetsApp)
        viewWindow.emplace();

    std::string pattern = (fs::temp_directory_path() / "xui-exit-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        return Fail("cannot make the install root");
    const fs::path root = pattern;
    if (!WriteInstallRoot(root))
        return Fail("cannot write the install root");
    fs::current_path(root / "bin");

    // On the heap, so a call into a service after main is a use after free the sanitizer sees.
    auto host = std::make_unique<xui::testing::FakeHost>();
    host->View().SetSize(1000, 800);
    if (viewWindow)
        host->View().SetWindow(&*viewWindow);
    zkv3d::HostServiceRecord record = host->Record();
    zkv3d::EntryRequest initialise{zkv3d::kEntryInitialise, &record};

    if (mode == "linked") {
        xui::testing::OverrideModuleFolder((root / "bin").string());
        if (!xui::HandleEntryRequest(&initialise))
            return Fail("initialisation refused");
    } else {
        const fs::path module = root / "bin" / "libZKV3DAppXUI.so";
        const char* build = std::getenv("XUI_BUILD_DIR");
        if (build == nullptr)
            return Fail("XUI_BUILD_DIR is not set");
        fs::copy_file(fs::path(build) / "bin" / "libZKV3DAppXUI.so", module);
        // Never closed: the host exits with the module loaded.
        void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr)
            return Fail(dlerror());
        auto entry =
            reinterpret_cast<zkv3d::EntryPointFunction>(dlsym(handle, zkv3d::kEntryPointName));
        if (entry == nullptr || !entry(&initialise))
            return Fail("initialisation refused");
    }

    // Scene start-up: the on-screen menu shows the start-up menu, which joins the library, its
    // button drawn by the composer. Then the registry runs an action.
    host->SendEvent(code::kSceneStarted);
    host->SendTextEvent(code::kCommandText, "XUI_ViewPoint,东门");
    if (host->Overlay().Elements().empty())
        return Fail("the start-up menu is not shown");
    if (host->Messages().SentTexts(code::kFlyToViewpoint).empty())
        return Fail("the action did not run");
    if (mode == "linked") {
        if (xui::GetOnScreenMenu(false, true) == nullptr ||
            xui::GetMenuLibrary(false, true) == nullptr ||
            xui::GetButtonComposer(false, true) == nullptr ||
            xui::GetActionRegistry(false, true) == nullptr) {
            return Fail("a process-wide object is missing");
        }
    }
    std::printf("every process-wide object alive; returning from main without teardown\n");
    // Registered last, so it runs first at exit: the install root goes before anything of the
    // plug-in could still reach for it.
    static fs::path installRoot = root;
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(installRoot, ignored);
    });
    return 0;
}
