#include "shell/Lifecycle.h"

#include "actions/CCustomCmdCtrl.h"
#include "composer/CAutoWidthImage.h"
#include "core/EditorHooks.h"
#include "core/HostServices.h"
#include "editor/MenuEditor.h"
#include "menudata/CMenuDataListCtrl.h"
#include "onscreen/CVexaMenu.h"
#include "platform/Desktop.h"
#include "platform/QtDesktop.h"
#include "platform/ResourceSwitch.h"
#include "shell/Commands.h"
#include "shell/Listener.h"
#include "shell/PluginApplication.h"
#include "shell/QtTranslations.h"
#include "zkv3d/command_manager.h"
#include "zkv3d/message_system.h"

namespace xui {
namespace {

// The message system the listener is registered with, so that a second initialisation without
// a teardown between does not register it twice (every event would then arrive twice and a
// released button would run its actions twice).
struct ListenerRegistrationState {
    zkv3d::IMessageSystem* registeredWith = nullptr;
};
ListenerRegistrationState& Registered() {
    static ListenerRegistrationState state;
    return state;
}

// Registers the listener and the commands; nothing when the host has no message system,
// since neither could ever be reached.
void RegisterWithHost() {
    zkv3d::IMessageSystem* messages = HostRecord().messages;
    if (messages == nullptr)
        return;
    if (Registered().registeredWith != messages) {
        messages->AddListener(GetListener().Registration());
        Registered().registeredWith = messages;
    }
    CZK3DViewCommandManager* manager = CZK3DViewCommandManager::GetInstance();
    for (const HostCommand& command : HostCommands()) {
        manager->RegisterCommand(command.name, command.callback);
    }
}

bool Initialise(const zkv3d::HostServiceRecord* record) {
    // Without a record nothing is kept, not even the main window.
    if (record == nullptr)
        return false;
    // A host without Qt gets the plug-in's own QApplication. Then a Qt Widgets application gets
    // the Qt desktop, unless a desktop was installed before (tests install their scripted one).
    StartPluginApplication();
    if (!platform::DesktopInstalled() && platform::QtWidgetsAvailable())
        platform::SetDesktop(&platform::TheQtDesktop());
    // From now on the plug-in's windows can exist (a message box of a project load comes before
    // any editor): Qt's own buttons and choosers read in Chinese as the rest of them.
    InstallQtTranslations(QtTranslationsFolder());
    KeepHostMainWindow(platform::Desktop().MainWindow());
    KeepHostRecord(*record);
    InstallOnScreenMenuHooks();
    editor::RegisterMenuEditor();
    RegisterWithHost();
    return true;
}

// Ends everything the plug-in made while running; the kept host record stays. The singletons
// end here in this order:
//   the editor window (through its hook; it clears its unsaved-preview flag first, so closing
//   asks nothing), the menu library (its menus cleared first), the button image composer, the
//   on-screen menu, the action registry;
// then Qt's translation the plug-in installed, and last the QApplication the plug-in made in a
// host without Qt, once nothing of Qt is left.
void Teardown() {
    if (zkv3d::IMessageSystem* messages = HostRecord().messages) {
        messages->RemoveListener(GetListener().Registration());
    }
    Registered().registeredWith = nullptr;
    DestroyEditor();
    if (CMenuDataListCtrl* library = GetMenuLibrary(false, true)) {
        library->Clear();
        GetMenuLibrary(true);
    }
    GetButtonComposer(true);
    GetOnScreenMenu(true);
    if (GetActionRegistry(false, true) != nullptr)
        GetActionRegistry(true);
    RemoveQtTranslations();
    if (PluginMadeApplication()) {
        // The Qt desktop cannot serve without the application.
        if (&platform::Desktop() == &platform::TheQtDesktop())
            platform::SetDesktop(nullptr);
        EndPluginApplication();
    }
}

bool Handle(const zkv3d::EntryRequest& request) {
    switch (request.code) {
        case zkv3d::kEntryNothing:
            return true;
        case zkv3d::kEntryTeardown:
            Teardown();
            return true;
        case zkv3d::kEntryInitialise:
            return Initialise(static_cast<const zkv3d::HostServiceRecord*>(request.reference));
        case zkv3d::kEntryVersion:
            // A host always passes the value to write; without one there is nothing to answer.
            if (request.reference == nullptr)
                return false;
            *static_cast<uint32_t*>(request.reference) = kInterfaceVersion;
            return true;
        default:
            return false;
    }
}

}  // namespace

bool HandleEntryRequest(zkv3d::EntryRequest* request) {
    if (request == nullptr)
        return false;
    try {
        // Teardown closes windows made from the plug-in's resources.
        CResourceSwitch resources;
        return Handle(*request);
    } catch (...) {
        // Nothing may unwind into the host.
        return false;
    }
}

}  // namespace xui
