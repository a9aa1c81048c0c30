/*
 * Carries messages between a plug-in and the test host, synchronously and on the caller's stack.
 * Send takes what plug-ins send and SendEvent what the test sends; both log, keep a copy, then
 * pass the message to Deliver, which collects one answer per listener reached. Only Send consults
 * the pipe-class table and the hooks, before delivery. Registrations are kept as raw pointers, so
 * a listener must be removed before its registration is destroyed.
 */
#include "tests/support/FakeMessageSystem.h"

#include <algorithm>

#include "platform/Guid.h"

namespace xui::testing {
namespace {
// Only a yes or no, so a listener sharing two channels with a message still receives it once.
bool SharesChannel(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    for (uint32_t c : a) {
        if (std::find(b.begin(), b.end(), c) != b.end())
            return true;
    }
    return false;
}

MessageCopy CopyOf(const zkv3d::MessageRecord& m, bool fromHost) {
    MessageCopy copy;
    copy.code = m.code;
    copy.messageId = m.messageId;
    copy.senderId = m.senderId;
    copy.channels = m.channels;
    copy.payload = m.payload;
    copy.fromHost = fromHost;
    // The text is copied now because the payload pointer may dangle once the send is over; a null
    // payload leaves hasText false, unlike an empty text.
    if (CodeCarriesText(m.code) && m.payload != nullptr) {
        copy.hasText = true;
        copy.text = *zkv3d::PayloadText(m);
    }
    return copy;
}
}  // namespace

bool CodeCarriesText(uint32_t code) {
    namespace c = zkv3d::code;
    return code == c::kCommandText || code == c::kLoadMenuFile || code == c::kFlyToViewpoint ||
           code == c::kFlyThrough || code == c::kOpenProperty;
}

const zkv3d::Guid& FakeMessageSystem::HostSenderId() {
    static const zkv3d::Guid id{0x4f535448, 0x0001, 0x0001, {0, 0, 0, 0, 0, 0, 0, 1}};
    return id;
}

void FakeMessageSystem::SetSendHook(uint32_t code, SendHook hook) {
    if (hook) {
        hooks_[code] = std::move(hook);
    } else {
        hooks_.erase(code);
    }
}

bool FakeMessageSystem::Send(zkv3d::MessageRecord* message, void** out) {
    if (message == nullptr) {
        log_->Add("send (null)");
        return false;
    }
    std::string line = "send " + CodeText(message->code) + " " + GuidText(message->senderId);
    if (CodeCarriesText(message->code) && message->payload != nullptr) {
        line += " " + *zkv3d::PayloadText(*message);
    }
    log_->Add(std::move(line));
    // The record is kept before delivery so that nested sends come after it, in send order.
    const size_t index = sent_.size();
    // Copied before the hook and listeners run, so the kept text is what the sender passed, even
    // if they change the payload.
    sent_.push_back(CopyOf(*message, false));

    bool result = true;
    // Filled before the hook runs, so a hook for this code sees the table and may overwrite it.
    if (message->code == zkv3d::code::kPipeClassTable && message->payload != nullptr) {
        *zkv3d::PayloadPipeClasses(*message) = pipeClasses_;
    }
    const auto hook = hooks_.find(message->code);
    if (hook != hooks_.end()) {
        // Copied: the hook may replace itself while it runs.
        SendHook answer = hook->second;
        // The hook decides only the return value: delivery follows even when it answers false.
        result = answer(message, out);
    }
    std::vector<bool> answers = Deliver(message);
    // Looked up again by index because nested sends may have grown sent_ and moved its elements,
    // which would break a reference held across Deliver.
    sent_[index].answers = std::move(answers);
    return result;
}

bool FakeMessageSystem::SendEvent(uint32_t code, void* payload) {
    zkv3d::MessageRecord m;
    m.messageId = platform::NewGuid();
    m.senderId = HostSenderId();
    m.code = code;
    m.channels = {zkv3d::code::kChannel};
    m.payload = payload;
    std::string line = "event " + CodeText(code);
    if (CodeCarriesText(code) && payload != nullptr)
        line += " " + *zkv3d::PayloadText(m);
    log_->Add(std::move(line));
    const size_t index = events_.size();
    events_.push_back(CopyOf(m, true));
    std::vector<bool> answers = Deliver(&m);
    events_[index].answers = answers;
    // With no receiving listener the list is empty and all_of gives true; answers of true, false,
    // true give false, though all three listeners were called.
    return std::all_of(answers.begin(), answers.end(), [](bool a) { return a; });
}

bool FakeMessageSystem::SendTextEvent(uint32_t code, const std::string& text) {
    // The payload is a mutable pointer, so listeners get a local copy that lives until delivery
    // ends and the caller's text stays unchanged.
    std::string copy = text;
    return SendEvent(code, &copy);
}

std::vector<bool> FakeMessageSystem::Deliver(zkv3d::MessageRecord* message) {
    // A snapshot: listeners added now wait for the next message; removed ones are skipped below.
    const std::vector<Entry> snapshot = entries_;
    std::vector<bool> answers;
    for (const Entry& e : snapshot) {
        // Checked before the registration is touched, since a listener removed earlier in this
        // delivery may already be destroyed.
        if (!IsLive(e))
            continue;
        if (!SharesChannel(e.registration->channels, message->channels))
            continue;
        IListenerEvent* listener = e.registration->listener;
        if (listener == nullptr)
            continue;
        answers.push_back(listener->OnEvent(message));
    }
    return answers;
}

bool FakeMessageSystem::IsLive(const Entry& entry) const {
    for (const Entry& e : entries_) {
        // Serials are compared, not pointers: if serial 2 is removed and the same address is added
        // again as serial 5, the snapshot's entry 2 is dead and the new one waits for the next
        // message.
        if (e.serial == entry.serial)
            return true;
    }
    return false;
}

void FakeMessageSystem::AddListener(zkv3d::ListenerRegistration* registration) {
    if (registration == nullptr) {
        log_->Add("AddListener (null)");
        return;
    }
    std::string channels;
    for (uint32_t c : registration->channels) {
        if (!channels.empty())
            channels += ",";
        channels += CodeText(c);
    }
    log_->Add("AddListener " + GuidText(registration->id) + " " + channels);
    // Nothing filters duplicates: a registration added twice gets two entries and receives each
    // matching message twice.
    entries_.push_back({registration, nextSerial_++});
}

void FakeMessageSystem::RemoveListener(zkv3d::ListenerRegistration* registration) {
    if (registration == nullptr) {
        log_->Add("RemoveListener (null)");
        return;
    }
    log_->Add("RemoveListener " + GuidText(registration->id));
    const zkv3d::Guid id = registration->id;
    // Matching is by identifier, not address, so every entry with that identifier goes, including
    // one added through another registration object.
    std::erase_if(entries_, [&](const Entry& e) { return e.registration->id == id; });
}

std::vector<MessageCopy> FakeMessageSystem::SentWithCode(uint32_t code) const {
    std::vector<MessageCopy> found;
    for (const MessageCopy& m : sent_) {
        if (m.code == code)
            found.push_back(m);
    }
    return found;
}

std::vector<std::string> FakeMessageSystem::SentTexts(uint32_t code) const {
    std::vector<std::string> texts;
    for (const MessageCopy& m : sent_) {
        if (m.code == code && m.hasText)
            texts.push_back(m.text);
    }
    return texts;
}

// Call this between sends, since Send and SendEvent write the answers back by index after
// delivery. Listeners, hooks and the pipe-class table stay.
void FakeMessageSystem::ClearRecords() {
    sent_.clear();
    events_.clear();
}

std::vector<zkv3d::ListenerRegistration*> FakeMessageSystem::Listeners() const {
    std::vector<zkv3d::ListenerRegistration*> list;
    for (const Entry& e : entries_)
        list.push_back(e.registration);
    return list;
}

bool FakeMessageSystem::IsRegistered(const zkv3d::Guid& id) const {
    for (const Entry& e : entries_) {
        if (e.registration->id == id)
            return true;
    }
    return false;
}

}  // namespace xui::testing
