#pragma once
#include "zkv3d/listener.h"
#include "zkv3d/message.h"

namespace zkv3d {

// The host's message system.
class IMessageSystem {
public:
    virtual ~IMessageSystem() = default;
    // Delivers the message synchronously to every listener of its channel (the sender's own
    // listener included) before it returns; `out` may receive an answer reference.
    virtual bool Send(MessageRecord* message, void** out) = 0;
    // Registers a listener; the record must stay alive until RemoveListener.
    virtual void AddListener(ListenerRegistration* registration) = 0;
    // Removes the listener registered with this record (matched by identifier).
    virtual void RemoveListener(ListenerRegistration* registration) = 0;
};

}  // namespace zkv3d
