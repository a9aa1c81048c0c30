#include "shell/Listener.h"

#include <new>
#include <string>

#include "actions/ActionEvents.h"
#include "actions/CCustomCmdCtrl.h"
#include "core/EditorHooks.h"
#include "core/HostServices.h"
#include "core/Settings.h"
#include "menudata/CMenuDataListCtrl.h"
#include "onscreen/CVexaMenu.h"
#include "platform/Desktop.h"
#include "platform/Guid.h"
#include "platform/ResourceSwitch.h"
#include "platform/Text.h"
#include "shell/PluginApplication.h"
#include "zkv3d/project_data.h"

namespace xui {
namespace {

const zkv3d::Guid& MenuDataKind() {
    static const zkv3d::Guid kind = [] {
        zkv3d::Guid id;
        platform::ParseGuid(kMenuDataKindText, &id);
        return id;
    }();
    return kind;
}

// The view and mouse events reach the on-screen menu only when it exists; they never make it.
template <void (CVexaMenu::*Operation)()>
void ToShownMenu() {
    if (CVexaMenu* shown = GetOnScreenMenu(false, true))
        (shown->*Operation)();
}

// A key goes to the on-screen menu, when it exists, unless a listener before took it.
void OfferKey(zkv3d::KeyEvent* key) {
    if (key == nullptr || key->taken)
        return;
    if (CVexaMenu* shown = GetOnScreenMenu(false, true))
        key->taken = shown->OnKey(key->key, key->modifiers);
}

void SceneStarted() {
    SetSettingsFile(kHostSettingsFile);
    if (ReadSettingFlag("UI", "ShowSysUI", "0", true))
        GetOnScreenMenu()->LoadStartupMenu(std::string());
    EditorSceneStarted();
    ReadFlashDefinitions();
}

void RunCommandText(const std::string* text) {
    if (text == nullptr)
        return;
    if (platform::EqualsNoCase(*text, kMenuEditorCommandText)) {
        ShowEditor(true);
        return;
    }
    ReceiveCommandText(*text);
}

void LoadMenusFromProject() {
    zkv3d::IProjectDataService* projectData = HostRecord().projectData;
    if (projectData == nullptr)
        return;
    zkv3d::ProjectDataRecord record;
    record.id = MenuDataKind();
    if (!projectData->ReadData(&record))
        return;
    GetMenuLibrary()->LoadFromProject(record);
    EditorMenusLoaded();
}

void SaveMenusToProject() {
    zkv3d::IProjectDataService* projectData = HostRecord().projectData;
    CMenuDataListCtrl* library = GetMenuLibrary(false, true);
    if (projectData == nullptr || library == nullptr)
        return;
    zkv3d::ProjectDataRecord record;
    record.id = MenuDataKind();
    record.name = kMenuDataCaption;
    std::vector<const CMenuData*> notStored;
    if (library->SaveToProject(&record, &notStored))
        projectData->WriteData(&record);
    if (notStored.empty())
        return;
    // The rest is stored; the user learns in one message which menus the project lacks.
    std::string text = kMenusNotStored;
    for (const CMenuData* menu : notStored)
        text.append("\n").append(menu->Name()).append(": ").append(menu->errorText);
    platform::Desktop().ShowMessage(HostMainWindow(), text, kApplicationTitle,
                                    platform::MessageButtons::kOk, platform::MessageIcon::kWarning,
                                    platform::MessageAnswer::kOk);
}

// False only when the path could not be copied for lack of memory.
bool LoadMenuFile(const std::string* path) {
    if (path == nullptr)
        return true;
    std::string copy;
    try {
        copy = *path;
    } catch (const std::bad_alloc&) {
        return false;
    }
    GetOnScreenMenu()->LoadStartupMenu(copy);
    return true;
}

void ActionTypeGone(IScreenCustomCmdCfg* type) {
    if (CCustomCmdCtrl* registry = GetActionRegistry(false, true))
        registry->RemoveType(type);
}

}  // namespace

CListener& GetListener() {
    static CListener listener;
    return listener;
}

}  // namespace xui

CListener::CListener() {
    registration_.id = xui::ListenerId();
    registration_.channels = {zkv3d::code::kChannel};
    registration_.listener = this;
    registration_.value = 0xafffffff;
}

bool CListener::OnEvent(zkv3d::MessageRecord* message) {
    if (message == nullptr)
        return true;
    try {
        // Some events open windows made from the plug-in's resources.
        CResourceSwitch resources;
        return Dispatch(*message);
    } catch (...) {
        // Nothing may unwind into the host's message system.
        return false;
    }
}

bool CListener::Dispatch(zkv3d::MessageRecord& message) {
    namespace code = zkv3d::code;
    using xui::CVexaMenu;
    // Every code, known or not, is answered true; only a menu path that cannot be copied is not.
    switch (message.code) {
        case code::kViewChanged:
            xui::ToShownMenu<&CVexaMenu::OnViewChanged>();
            break;
        case code::kViewMoved:
            xui::ToShownMenu<&CVexaMenu::OnViewMoved>();
            break;
        case code::kTick:
            xui::StepFlashes();
            xui::PumpPluginApplication();
            break;
        case code::kSceneClosing:
        case code::kUiClosing:
            // Changes of the editor not yet written are asked about while the scene is there.
            xui::EditorSceneEnding();
            xui::GetOnScreenMenu(true);
            break;
        case code::kLeftButtonDown:
            xui::ToShownMenu<&CVexaMenu::OnButtonDown>();
            break;
        case code::kLeftButtonUp:
            xui::ToShownMenu<&CVexaMenu::OnButtonUp>();
            break;
        case code::kCursorMove:
            xui::ToShownMenu<&CVexaMenu::OnCursorMove>();
            break;
        case code::kKeyPress:
            xui::OfferKey(zkv3d::PayloadKey(message));
            break;
        case code::kShowEditor:
            xui::ShowEditor(false);
            break;
        case code::kSceneStarted:
            xui::SceneStarted();
            break;
        case code::kSaveEditorMenu:
            xui::SaveEditorMenu();
            break;
        case code::kProjectLoad:
            xui::LoadMenusFromProject();
            break;
        case code::kProjectSave:
            xui::SaveMenusToProject();
            break;
        case code::kCommandText:
            xui::RunCommandText(zkv3d::PayloadText(message));
            break;
        case code::kLoadMenuFile:
            return xui::LoadMenuFile(zkv3d::PayloadText(message));
        case code::kActionTypeGone:
            xui::ActionTypeGone(zkv3d::PayloadActionType(message));
            break;
        default:
            break;
    }
    return true;
}
