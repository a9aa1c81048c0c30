#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/support/HostLog.h"
#include "zkv3d/message_system.h"

namespace xui::testing {

// One message as the host saw it: copies of the fields tests check.
struct MessageCopy {
    uint32_t code = 0;
    zkv3d::Guid messageId;
    zkv3d::Guid senderId;
    std::vector<uint32_t> channels;
    bool hasText = false;       // the code carries a text and the payload was given
    std::string text;           // copy of the text payload
    void* payload = nullptr;    // the payload pointer as sent (valid only during the send)
    bool fromHost = false;      // sent by the test as a host event
    std::vector<bool> answers;  // what each listener that received it answered, in order
};

// True for the codes whose payload is a text (std::string*).
bool CodeCarriesText(uint32_t code);

// The host's message system: delivers every message synchronously, before Send returns, to
// every registered listener of one of its channels, in registration order. Listeners added
// during a delivery receive the next message; listeners removed during a delivery receive
// nothing more. Sends made from inside OnEvent are delivered in full before the outer send goes
// on to its next listener.
class FakeMessageSystem : public zkv3d::IMessageSystem {
public:
    // Answers a send of one code before it is delivered: may fill the payload or `out`; its
    // result is Send's result (true without a hook).
    using SendHook = std::function<bool(zkv3d::MessageRecord* message, void** out)>;

    explicit FakeMessageSystem(HostLog* log) : log_(log) {}

    // The pipe-class table filled into the payload of every 0xb000000b send.
    void SetPipeClassTable(zkv3d::PipeClassTable table) { pipeClasses_ = std::move(table); }
    // Installs (or, with an empty function, removes) the answer to sends of `code`.
    void SetSendHook(uint32_t code, SendHook hook);

    // Delivers a host event as the host does: fresh message identifier, the host's sender
    // identifier, the one channel. True when every listener that received it answered true.
    bool SendEvent(uint32_t code, void* payload = nullptr);
    // SendEvent with a copy of `text` as payload.
    bool SendTextEvent(uint32_t code, const std::string& text);

    // The messages handed to Send, in order (events the test sent are not among them).
    const std::vector<MessageCopy>& Sent() const { return sent_; }
    // The sent messages of one code, in order.
    std::vector<MessageCopy> SentWithCode(uint32_t code) const;
    // The texts of the sent messages of one code, in order.
    std::vector<std::string> SentTexts(uint32_t code) const;
    // The host events the test sent, in order.
    const std::vector<MessageCopy>& Events() const { return events_; }
    void ClearRecords();

    // The registrations currently registered, in order.
    std::vector<zkv3d::ListenerRegistration*> Listeners() const;
    // True when a listener with this identifier is registered.
    bool IsRegistered(const zkv3d::Guid& id) const;
    // The sender identifier of host events.
    static const zkv3d::Guid& HostSenderId();

    // IMessageSystem
    bool Send(zkv3d::MessageRecord* message, void** out) override;
    void AddListener(zkv3d::ListenerRegistration* registration) override;
    void RemoveListener(zkv3d::ListenerRegistration* registration) override;

private:
    struct Entry {
        zkv3d::ListenerRegistration* registration;
        uint64_t serial;  // tells a registration apart from a later one at the same address
    };
    std::vector<bool> Deliver(zkv3d::MessageRecord* message);
    bool IsLive(const Entry& entry) const;

    HostLog* log_;
    std::vector<Entry> entries_;
    uint64_t nextSerial_ = 1;
    zkv3d::PipeClassTable pipeClasses_;
    std::map<uint32_t, SendHook> hooks_;
    std::vector<MessageCopy> sent_;
    std::vector<MessageCopy> events_;
};

}  // namespace xui::testing
