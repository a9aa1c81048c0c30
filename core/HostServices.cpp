/*
 * Keeps one process-wide copy of the host's service record and main window, and sends the
 * plug-in's messages through that record's message system. The text sends and both queries go
 * through SendToHost, which wraps their payload with MakeMessage. Until KeepHostRecord stores a
 * record with a message system, sends return false and queries yield their defaults.
 */
#include "core/HostServices.h"

#include <cmath>

#include "platform/Guid.h"

namespace xui {
namespace {
struct KeptHostState {
    zkv3d::HostServiceRecord record;
    zkv3d::WindowHandle mainWindow = nullptr;
};
KeptHostState& Kept() {
    // Built on the first call, so it exists whichever accessor runs first.
    static KeptHostState state;
    return state;
}
}  // namespace

const zkv3d::Guid& ListenerId() {
    static const zkv3d::Guid id = [] {
        zkv3d::Guid g;
        platform::ParseGuid(kListenerIdText, &g);
        return g;
    }();
    return id;
}

const zkv3d::HostServiceRecord& HostRecord() {
    return Kept().record;
}
void KeepHostRecord(const zkv3d::HostServiceRecord& record) {
    Kept().record = record;
}
zkv3d::WindowHandle HostMainWindow() {
    return Kept().mainWindow;
}
void KeepHostMainWindow(zkv3d::WindowHandle window) {
    Kept().mainWindow = window;
}

zkv3d::MessageRecord MakeMessage(uint32_t code, const zkv3d::Guid& sender, void* payload) {
    zkv3d::MessageRecord m;
    m.messageId = platform::NewGuid();
    m.senderId = sender;
    m.code = code;
    m.channels = {zkv3d::code::kChannel};
    m.payload = payload;
    return m;
}

bool SendToHost(uint32_t code, const zkv3d::Guid& sender, void* payload) {
    zkv3d::IMessageSystem* messages = HostRecord().messages;
    if (messages == nullptr)
        return false;
    zkv3d::MessageRecord m = MakeMessage(code, sender, payload);
    // Not passed on: the two queries read their results from the payload instead.
    void* answer = nullptr;
    return messages->Send(&m, &answer);
}

bool SendTextToHost(uint32_t code, const zkv3d::Guid& sender, const std::string& text) {
    // The payload pointer is non-const, so the receiver gets a copy that lives only until the send
    // returns.
    std::string copy = text;
    return SendToHost(code, sender, &copy);
}

bool SendTextToHost(uint32_t code, const zkv3d::Guid& sender, std::string&& text) {
    return SendToHost(code, sender, &text);
}

double ViewPixelRatio() {
    zkv3d::PixelRatioQuery query;
    SendToHost(zkv3d::code::kViewPixelRatio, ListenerId(), &query);
    // Infinity would pass the > 0 test alone; it, NaN, 0 and -2 give 1.0, while 1.5 stays 1.5.
    return std::isfinite(query.ratio) && query.ratio > 0 ? query.ratio : 1.0;
}

zkv3d::SceneNamesQuery SceneNames() {
    zkv3d::SceneNamesQuery query;
    SendToHost(zkv3d::code::kSceneNames, ListenerId(), &query);
    return query;
}

}  // namespace xui
