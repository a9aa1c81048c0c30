/*
 * Hands message records to the registered listeners and, for sent messages, then to the host's own
 * handler, logging as it goes. Send and SendText both end in SendLogged, which logs first, then
 * delivers, then calls the handler; DeliverEvent goes to the listeners alone. The listener list
 * holds plain pointers that are neither copied nor freed here, so a registration has to outlive
 * its stay in the list.
 */
#include "viewer/services/MessageSystem.h"

#include <algorithm>
#include <cstdio>

#include "viewer/scene/GuidText.h"

namespace viewer {
namespace {
// One common channel is enough; an empty channel list on either side matches nothing.
bool SharesChannel(const zkv3d::ListenerRegistration& r, const zkv3d::MessageRecord& m) {
    for (uint32_t c : m.channels)
        if (std::find(r.channels.begin(), r.channels.end(), c) != r.channels.end())
            return true;
    return false;
}

// Codes whose payload is a text, so the log can show it.
bool HasTextPayload(uint32_t code) {
    using namespace zkv3d::code;
    return code == kCommandText || code == kLoadMenuFile || code == kFlyToViewpoint ||
           code == kFlyThrough || code == kOpenProperty;
}
}  // namespace

std::string CodeText(uint32_t code) {
    // The prefix, eight digits and the terminator take 11 bytes; code 26 gives "0x0000001a".
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08x", code);
    return buf;
}

zkv3d::MessageRecord MessageSystem::MakeMessage(uint32_t code, void* payload) {
    zkv3d::MessageRecord m;
    m.messageId = NewGuid();
    m.code = code;
    m.channels = {zkv3d::code::kChannel};
    m.payload = payload;
    return m;
}

bool MessageSystem::Send(zkv3d::MessageRecord* message, void** out) {
    // Cleared before the message is checked, so a refused send leaves null there too.
    if (out != nullptr)
        *out = nullptr;
    if (message == nullptr)
        return false;
    // Only codes known to carry a text may be read as one; other payloads are shown as "-".
    SendLogged(message, HasTextPayload(message->code) ? zkv3d::PayloadText(*message) : nullptr);
    return true;
}

void MessageSystem::SendText(uint32_t code, std::string* text) {
    // The record lives on this stack frame, so a listener or the handler must not keep its address
    // after returning.
    zkv3d::MessageRecord m = MakeMessage(code, text);
    SendLogged(&m, text);
}

void MessageSystem::SendLogged(zkv3d::MessageRecord* message, const std::string* shownText) {
    log_->Write("send " + CodeText(message->code) + " " +
                (shownText != nullptr ? *shownText : "-"));
    Deliver(message);
    if (hostHandler_)
        hostHandler_(message);
}

void MessageSystem::DeliverEvent(uint32_t code, void* payload) {
    if (code != zkv3d::code::kTick)
        log_->Write("event " + CodeText(code));
    zkv3d::MessageRecord m = MakeMessage(code, payload);
    Deliver(&m);
}

void MessageSystem::Deliver(zkv3d::MessageRecord* message) {
    // A listener may add or remove listeners, or send again, while it runs: walk a copy and
    // skip those removed meanwhile.
    std::vector<zkv3d::ListenerRegistration*> snapshot = listeners_;
    for (zkv3d::ListenerRegistration* r : snapshot) {
        // Checked before r is dereferenced, since a registration removed by an earlier listener
        // may already be gone. One added during this delivery is not in the copy and first hears
        // the next message.
        if (std::find(listeners_.begin(), listeners_.end(), r) == listeners_.end())
            continue;
        if (r->listener != nullptr && SharesChannel(*r, *message))
            r->listener->OnEvent(message);
    }
}

void MessageSystem::AddListener(zkv3d::ListenerRegistration* registration) {
    if (registration == nullptr)
        return;
    // A registration with the same id is replaced, and the new one goes to the end of the delivery
    // order.
    RemoveListener(registration);
    listeners_.push_back(registration);
    log_->Write("listener add " + GuidToText(registration->id).toStdString());
}

void MessageSystem::RemoveListener(zkv3d::ListenerRegistration* registration) {
    if (registration == nullptr)
        return;
    // Matched by id rather than address, so another record carrying the same id also removes the
    // stored one.
    auto same = [&](const zkv3d::ListenerRegistration* r) { return r->id == registration->id; };
    auto it = std::find_if(listeners_.begin(), listeners_.end(), same);
    if (it == listeners_.end())
        return;
    listeners_.erase(it);
    log_->Write("listener remove " + GuidToText(registration->id).toStdString());
}

}  // namespace viewer
