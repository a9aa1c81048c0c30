#pragma once
#include <memory>
#include <string>
#include <vector>

#include "tests/support/FakeActionPlugin.h"
#include "tests/support/FakeAppTools.h"
#include "tests/support/FakeMessageSystem.h"
#include "tests/support/FakeOverlay.h"
#include "tests/support/FakePaths.h"
#include "tests/support/FakeProjectData.h"
#include "tests/support/FakeView.h"
#include "tests/support/FakeVisibility.h"
#include "tests/support/HostLog.h"
#include "tests/support/ScriptedListener.h"
#include "zkv3d/command_manager.h"
#include "zkv3d/keys.h"
#include "zkv3d/message_codes.h"
#include "zkv3d/service_record.h"

namespace xui::testing {

// A whole host for tests: one object per service, one log of everything in order, and the
// service record handed to a plug-in. While it lives, its ZKV3D::APP implementation is
// installed. Everything runs on the calling thread.
class FakeHost {
public:
    // The services of the host record (and the ZKV3D::APP implementation).
    enum class Service { kProjectData, kVisibility, kOverlay, kMessages, kView, kPaths, kAppTools };

    FakeHost();
    // Removes the extra listeners and plug-ins, and uninstalls the ZKV3D::APP implementation.
    ~FakeHost();
    FakeHost(const FakeHost&) = delete;
    FakeHost& operator=(const FakeHost&) = delete;

    HostLog& Log() { return log_; }
    FakeMessageSystem& Messages() { return messages_; }
    FakeProjectData& ProjectData() { return projectData_; }
    FakeVisibility& Visibility() { return visibility_; }
    FakeOverlay& Overlay() { return overlay_; }
    FakeView& View() { return view_; }
    FakePaths& Paths() { return paths_; }
    FakeAppTools& AppTools() { return appTools_; }

    // Leaves a service out of the record (null there) or puts it back. Leaving out kAppTools
    // uninstalls the ZKV3D::APP implementation, so those functions answer false.
    void LeaveOut(Service service, bool leftOut = true);
    // The service record with every service not left out.
    zkv3d::HostServiceRecord Record() const;

    // Sends a host event to every listener (FakeMessageSystem::SendEvent).
    bool SendEvent(uint32_t code, void* payload = nullptr) {
        return messages_.SendEvent(code, payload);
    }
    bool SendTextEvent(uint32_t code, const std::string& text) {
        return messages_.SendTextEvent(code, text);
    }
    // Sends a key press to every listener, as a host does; true when a listener took it.
    bool SendKey(zkv3d::Key key, uint32_t modifiers = 0) {
        zkv3d::KeyEvent event{key, modifiers};
        messages_.SendEvent(zkv3d::code::kKeyPress, &event);
        return event.taken;
    }
    // Runs a registered command with these arguments, as the host does; false when no command
    // of that name is registered.
    bool RunCommand(const std::string& name, const std::vector<std::string>& arguments);
    // Runs a registered command with no argument list (a null reference).
    bool RunCommand(const std::string& name);
    // The registered command names, in registration order.
    std::vector<std::string> Commands() const;

    // Registers a listener of another plug-in (owned by the host until it is removed).
    ScriptedListener& AddExtraListener(ScriptedListener::Handler handler = {});
    // Unregisters and destroys an extra listener.
    void RemoveExtraListener(ScriptedListener& listener);
    // Creates a second plug-in contributing action types, registered now (owned by the host).
    FakeActionPlugin& AddActionPlugin();

private:
    bool IsLeftOut(Service service) const;

    HostLog log_;
    FakeMessageSystem messages_{&log_};
    FakeProjectData projectData_{&log_};
    FakeVisibility visibility_{&log_};
    FakeOverlay overlay_{&log_};
    FakeView view_{&log_};
    FakePaths paths_{&log_};
    FakeAppTools appTools_{&log_};
    std::vector<Service> leftOut_;
    std::vector<std::unique_ptr<ScriptedListener>> extraListeners_;
    std::vector<std::unique_ptr<FakeActionPlugin>> plugins_;
};

}  // namespace xui::testing
