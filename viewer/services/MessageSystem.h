#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "viewer/services/HostLog.h"
#include "zkv3d/message_system.h"

namespace viewer {

// The host's message system: every message goes synchronously to every listener registered for
// one of its channels, then to the host's own request handler, before Send returns.
class MessageSystem : public zkv3d::IMessageSystem {
public:
    using HostHandler = std::function<void(zkv3d::MessageRecord* message)>;

    explicit MessageSystem(HostLog* log) : log_(log) {}

    bool Send(zkv3d::MessageRecord* message, void** out) override;
    // Sends a message whose payload is `text` (null: none) whatever its code, logging the text.
    void SendText(uint32_t code, std::string* text);
    void AddListener(zkv3d::ListenerRegistration* registration) override;
    void RemoveListener(zkv3d::ListenerRegistration* registration) override;

    // The host's handler of requests (viewpoints, pipe classes, ...), run after the listeners.
    void SetHostHandler(HostHandler handler) { hostHandler_ = std::move(handler); }
    // Delivers a host event (no payload unless given) to the listeners; logged as "event 0x...",
    // except the tick, which would flood the log.
    void DeliverEvent(uint32_t code, void* payload = nullptr);
    // A message record as the host builds one: fresh identifier, the one channel.
    static zkv3d::MessageRecord MakeMessage(uint32_t code, void* payload);
    size_t ListenerCount() const { return listeners_.size(); }

private:
    void Deliver(zkv3d::MessageRecord* message);
    void SendLogged(zkv3d::MessageRecord* message, const std::string* shownText);

    HostLog* log_;
    HostHandler hostHandler_;
    std::vector<zkv3d::ListenerRegistration*> listeners_;
};

// The log form of a message code: "0x%08x".
std::string CodeText(uint32_t code);

}  // namespace viewer
