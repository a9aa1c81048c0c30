#include "shell/Listener.h"

#include "platform/ResourceSwitch.h"
#include "shell/HostServices.h"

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
    // Every code, known or not, is answered true; the handlers of the codes join this table as
    // the subsystems they call come into being.
    switch (message.code) {
        default:
            return true;
    }
}

namespace xui {

CListener& GetListener() {
    static CListener listener;
    return listener;
}

}  // namespace xui
