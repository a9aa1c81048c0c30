#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/ScriptedListener.h"
#include "zkv3d/action_type.h"
#include "zkv3d/message_system.h"

namespace xui::testing {

// An action type contributed by another plug-in. It takes the command texts whose key (the
// part before the first ",", ignoring ASCII case) is its key, records them and, when told to,
// sends the completion text "XUI_AppCmdDone,<key>,<parameter>" with a fresh sender identifier.
class FakeActionType : public IScreenCustomCmdCfg {
public:
    FakeActionType(std::string key, std::string displayName)
        : key_(std::move(key)), displayName_(std::move(displayName)) {}

    // The message system completions go to (null: none is sent).
    void SetMessages(zkv3d::IMessageSystem* messages) { messages_ = messages; }
    // Whether an executed command sends its completion text (true until set).
    void SetSendsCompletion(bool sends) { sendsCompletion_ = sends; }
    void SetFixedParameter(std::string parameter) { fixedParameter_ = std::move(parameter); }
    // NeedsParameters answers true; EditParameters accepts with `answer` (nullopt: refuses).
    void SetEditAnswer(std::optional<std::string> answer) {
        needsParameters_ = true;
        editAnswer_ = std::move(answer);
    }
    // The command texts taken, in order.
    const std::vector<std::string>& Executed() const { return executed_; }
    void ClearExecuted() { executed_.clear(); }
    // The owners EditParameters was called with, in order.
    const std::vector<zkv3d::WindowHandle>& EditOwners() const { return editOwners_; }

    // IScreenCustomCmdCfg
    std::string GetTypeKey() override { return key_; }
    std::string GetDisplayName() override { return displayName_; }
    std::string GetFixedParameter() override { return fixedParameter_; }
    bool NeedsParameters() override { return needsParameters_; }
    bool EditParameters(zkv3d::WindowHandle owner, std::string* parameter) override;
    bool Execute(const std::string& commandText) override;

private:
    std::string key_;
    std::string displayName_;
    std::string fixedParameter_;
    bool needsParameters_ = false;
    std::optional<std::string> editAnswer_;
    bool sendsCompletion_ = true;
    zkv3d::IMessageSystem* messages_ = nullptr;
    std::vector<std::string> executed_;
    std::vector<zkv3d::WindowHandle> editOwners_;
};

// A second plug-in that contributes action types: its listener appends its types to the list
// of every type query (0xb0000017) and offers every command text (0xb0000014) to its types.
// It registers itself on creation; Unregister (and the destructor) first sends 0xb0000018 for
// each of its types, as a plug-in must before its type objects go away, then removes itself.
class FakeActionPlugin {
public:
    explicit FakeActionPlugin(zkv3d::IMessageSystem* messages);
    ~FakeActionPlugin();
    FakeActionPlugin(const FakeActionPlugin&) = delete;
    FakeActionPlugin& operator=(const FakeActionPlugin&) = delete;

    // Adds a contributed type (owned by the plug-in).
    FakeActionType& AddType(std::string key, std::string displayName);
    const std::vector<std::unique_ptr<FakeActionType>>& Types() const { return types_; }
    // Sends 0xb0000018 for each type and removes the listener; later calls do nothing.
    void Unregister();
    ScriptedListener& Listener() { return listener_; }

private:
    bool OnMessage(zkv3d::MessageRecord& message);

    zkv3d::IMessageSystem* messages_;
    ScriptedListener listener_;
    std::vector<std::unique_ptr<FakeActionType>> types_;
    bool registered_ = false;
};

}  // namespace xui::testing
