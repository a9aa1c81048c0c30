#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "zkv3d/guid.h"
#include "zkv3d/message.h"

// A receiver of messages; the host calls it for every message sent on a channel it registered for.
class IListenerEvent {
public:
    virtual ~IListenerEvent() = default;
    // Handles one message; the answer tells the host whether it was handled.
    virtual bool OnEvent(zkv3d::MessageRecord* message) = 0;
    // A further host query taking one reference; listeners answer true.
    virtual bool OnReference(void* reference) = 0;
};

namespace zkv3d {

// What a listener hands to AddListener / RemoveListener. Fields keep the host's order.
struct ListenerRegistration {
    Guid id;                                  // the listener's identifier
    std::string text;                         // unused, empty
    std::vector<uint32_t> channels;           // channels listened to ({ code::kChannel })
    std::map<std::string, std::string> map1;  // unused, empty
    IListenerEvent* listener = nullptr;       // who receives the messages
    uint32_t value = 0xafffffff;              // fixed value
    std::map<std::string, std::string> map2;  // unused, empty
};

}  // namespace zkv3d
