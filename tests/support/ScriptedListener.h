#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "zkv3d/listener.h"

namespace xui::testing {

// A listener of another plug-in: the test decides what it answers. It keeps its own
// registration record (a fresh identifier, the one channel) and the codes it received.
class ScriptedListener : public IListenerEvent {
public:
    // Handles one message; the answer is OnEvent's.
    using Handler = std::function<bool(zkv3d::MessageRecord& message)>;

    // `handler` may be empty: every message is then answered true.
    explicit ScriptedListener(Handler handler = {});

    void SetHandler(Handler handler) { handler_ = std::move(handler); }
    // The record handed to AddListener / RemoveListener.
    zkv3d::ListenerRegistration* Registration() { return &registration_; }
    // The codes received, in order.
    const std::vector<uint32_t>& Received() const { return received_; }

    // IListenerEvent
    bool OnEvent(zkv3d::MessageRecord* message) override;
    bool OnReference(void* reference) override { return true; }

private:
    Handler handler_;
    zkv3d::ListenerRegistration registration_;
    std::vector<uint32_t> received_;
};

}  // namespace xui::testing
