// The editor's operations on whole menus.
#include "core/FileFunctions.h"
#include "core/Settings.h"
#include "editor/CDlgMenuEditor.h"
#include "menudata/CMenuData.h"
#include "menudata/MenuFile.h"

namespace xui::editor {
namespace {

// The start-up menu's settings, in the host's settings file.
constexpr const char* kUiSection = "UI";
constexpr const char* kShowMenuKey = "ShowSysUI";
constexpr const char* kStartupMenuKey = "DefaultUIMenuFolder";

}  // namespace

bool CDlgMenuEditor::SaveAsStartupMenu() {
    if (currentMenu == nullptr)
        return false;
    std::string folder;
    if (!MenuFolder(&folder))
        return false;
    EnsureFolder(folder);
    // The start-up menu's folder is replaced without asking; a failure is not reported.
    if (!SaveToFolder(*currentMenu, folder, true))
        return false;
    SetSettingsFile(kHostSettingsFile);
    WriteSetting(kUiSection, kShowMenuKey, "1");
    WriteSetting(kUiSection, kStartupMenuKey, currentMenu->Name());
    // What is on disk now is where the history starts.
    history->Fresh();
    return true;
}

}  // namespace xui::editor
