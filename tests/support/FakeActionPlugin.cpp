/*
 * Plays a second plug-in on the fake host: it lends its action types to type queries and runs the
 * command texts that match them. Messages arrive in OnMessage, which offers a command text to the
 * types in turn. Execute may send a completion text from inside that delivery, so OnMessage can be
 * entered again before the first text is done. Queries hand out raw pointers to types the plug-in
 * owns, so listeners must hear that a type is gone while it still exists.
 */
#include "tests/support/FakeActionPlugin.h"

#include "platform/Guid.h"
#include "platform/Text.h"

namespace xui::testing {

bool FakeActionType::EditParameters(zkv3d::WindowHandle owner, std::string* parameter) {
    // The owner is recorded even when the edit is then refused; a refusal leaves the parameter
    // untouched.
    editOwners_.push_back(owner);
    if (!editAnswer_ || parameter == nullptr)
        return false;
    *parameter = *editAnswer_;
    return true;
}

bool FakeActionType::Execute(const std::string& commandText) {
    const size_t comma = commandText.find(',');
    // Without a comma the whole text is the key. Only the first comma splits: "K,a,b" gives the
    // parameter "a,b".
    const std::string key = commandText.substr(0, comma);
    if (!platform::EqualsNoCase(key, key_))
        return false;
    executed_.push_back(commandText);
    const std::string parameter = comma == std::string::npos ? "" : commandText.substr(comma + 1);
    if (sendsCompletion_ && messages_ != nullptr) {
        std::string text = "XUI_AppCmdDone," + key_ + "," + parameter;
        zkv3d::MessageRecord m;
        m.messageId = platform::NewGuid();
        m.senderId = platform::NewGuid();
        m.code = zkv3d::code::kCommandText;
        m.channels = {zkv3d::code::kChannel};
        m.payload = &text;
        void* out = nullptr;
        messages_->Send(&m, &out);
    }
    return true;
}

FakeActionPlugin::FakeActionPlugin(zkv3d::IMessageSystem* messages)
    : messages_(messages), listener_([this](zkv3d::MessageRecord& m) { return OnMessage(m); }) {
    // Without a message system the plug-in stays unregistered, so Unregister returns before using
    // the null pointer.
    if (messages_ != nullptr) {
        messages_->AddListener(listener_.Registration());
        registered_ = true;
    }
}

FakeActionPlugin::~FakeActionPlugin() {
    Unregister();
}

FakeActionType& FakeActionPlugin::AddType(std::string key, std::string displayName) {
    types_.push_back(std::make_unique<FakeActionType>(std::move(key), std::move(displayName)));
    types_.back()->SetMessages(messages_);
    return *types_.back();
}

void FakeActionPlugin::Unregister() {
    if (!registered_)
        return;
    // Cleared before the sends, so a listener that calls Unregister during one starts no second
    // round.
    registered_ = false;
    for (const auto& type : types_) {
        zkv3d::MessageRecord m;
        m.messageId = platform::NewGuid();
        m.senderId = listener_.Registration()->id;
        m.code = zkv3d::code::kActionTypeGone;
        m.channels = {zkv3d::code::kChannel};
        // The cast fixes which address the untyped payload holds: the interface's.
        m.payload = static_cast<IScreenCustomCmdCfg*>(type.get());
        void* out = nullptr;
        messages_->Send(&m, &out);
    }
    messages_->RemoveListener(listener_.Registration());
}

bool FakeActionPlugin::OnMessage(zkv3d::MessageRecord& message) {
    if (message.code == zkv3d::code::kActionTypeQuery) {
        zkv3d::ActionTypeList* list = zkv3d::PayloadTypeList(message);
        if (list != nullptr) {
            for (const auto& type : types_)
                list->push_back(type.get());
        }
        return true;
    }
    if (message.code == zkv3d::code::kCommandText) {
        const std::string* text = zkv3d::PayloadText(message);
        if (text == nullptr)
            return true;
        const std::string copy = *text;  // the payload may go away during a nested send
        for (const auto& type : types_) {
            // The first type that takes the text ends the search, so of two types with equal keys
            // only the earlier one runs.
            if (type->Execute(copy))
                break;
        }
    }
    return true;
}

}  // namespace xui::testing
