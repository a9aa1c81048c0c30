#include "actions/CCustomCmdCtrl.h"

#include <algorithm>

#include "actions/ActionHooks.h"
#include "actions/BuiltInTypes.h"
#include "core/FileFunctions.h"
#include "core/HostServices.h"
#include "core/Settings.h"
#include "core/Singleton.h"
#include "menudata/ActionPair.h"
#include "platform/Guid.h"
#include "platform/Text.h"

namespace {
constexpr const char* kCompletionPrefix = "XUI_AppCmdDone,";
constexpr const char* kSection = "CmdStyleCfg";
constexpr const char* kUseCustomKey = "UseCustomCmd";

// Where the calling code's stack lies: the frame of this function, one call below the caller.
[[gnu::noinline]] uintptr_t StackPosition() {
    return reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
}
}  // namespace

CCustomCmdCtrl::CCustomCmdCtrl() {
    xui::SetSettingsFile(xui::kPluginSettingsFile);
    useCustomTypes = xui::ReadSettingFlag(kSection, kUseCustomKey, "1", true);
}

void CCustomCmdCtrl::CollectTypes() {
    collecting = true;
    types.clear();
    if (useCustomTypes && xui::HostRecord().messages != nullptr) {
        // The other plug-ins append their types to the list during the send.
        xui::SendToHost(zkv3d::code::kActionTypeQuery, xui::ListenerId(), &types);
    }

    builtIns = xui::RegisteredBuiltIns();
    for (IScreenCustomCmdCfg*& builtIn : builtIns) {
        // A contributed type of the same display name takes the built-in's place for good.
        if (FindType(builtIn->GetDisplayName()) != nullptr) {
            builtIn = nullptr;
        } else {
            types.push_back(builtIn);
        }
    }
    running = false;
    collecting = false;
}

void CCustomCmdCtrl::OfferHeldTexts() {
    // Taken out first: an offer may send messages that reach the registry again.
    std::vector<std::string> texts = std::move(held);
    held.clear();
    for (const std::string& text : texts)
        OfferToBuiltIns(text);
}

CCustomCmdCtrl::~CCustomCmdCtrl() {
    types.clear();
    builtIns.clear();
    xui::SetSettingsFile(xui::kPluginSettingsFile);
    xui::WriteSettingBool(kSection, kUseCustomKey, useCustomTypes);
}

IScreenCustomCmdCfg* CCustomCmdCtrl::FindType(const std::string& displayName) {
    for (IScreenCustomCmdCfg* type : types) {
        if (type != nullptr && xui::platform::EqualsNoCase(type->GetDisplayName(), displayName))
            return type;
    }
    return nullptr;
}

std::string CCustomCmdCtrl::KeyOf(const std::string& displayName) {
    IScreenCustomCmdCfg* type = FindType(displayName);
    if (type == nullptr)
        return {};
    std::string key = type->GetTypeKey();
    return key.empty() ? type->GetDisplayName() : key;
}

std::vector<std::string> CCustomCmdCtrl::Types() {
    std::vector<std::string> names;
    for (IScreenCustomCmdCfg* type : types) {
        if (type != nullptr)
            names.push_back(type->GetDisplayName());
    }
    return names;
}

bool CCustomCmdCtrl::EditActionParameters(const std::string& displayName, std::string* parameter) {
    if (parameter == nullptr)
        return false;
    IScreenCustomCmdCfg* type = FindType(displayName);
    if (type == nullptr)
        return false;
    std::string copy = *parameter;
    if (type->NeedsParameters()) {
        if (!type->EditParameters(xui::ActionEditorOwner(), &copy) || copy.empty())
            return false;
    } else {
        copy = type->GetFixedParameter();
        if (copy.empty())
            copy = xui::kNoParameter;
    }
    *parameter = std::move(copy);
    return true;
}

bool CCustomCmdCtrl::RunActionList(const std::string& actionList) {
    next = 0;
    running = false;
    queue = xui::SplitText(';', actionList);
    if (queue.empty())
        return false;
    return RunNext();
}

bool CCustomCmdCtrl::RunNext() {
    if (xui::HostRecord().messages == nullptr)
        return false;
    if (next < 0 || size_t(next) >= queue.size())
        return false;
    // Taken out of the queue before any send (a host call may start another list and replace
    // the queue); each action is run once.
    std::string commandText;
    {
        // The action goes at the end of this block, before the send.
        const std::string action = std::move(queue[size_t(next)]);
        ++next;
        if (action.empty())
            return false;
        // The display name before the first "," becomes the type's key; the rest stays as it
        // stands, less any "," at its end. A parameter of megabytes is not cut into its pieces,
        // and is copied once, into a text made at its size (a key longer than the name,
        // replaced in place, made the text's buffer grow to twice the text).
        const size_t comma = std::min(action.find(','), action.size());
        const std::string key =
            KeyOf(xui::platform::Trim(std::string_view(action).substr(0, comma)));
        std::string_view rest = std::string_view(action).substr(comma);
        while (!rest.empty() && rest.back() == ',')
            rest.remove_suffix(1);
        commandText.reserve(key.size() + rest.size());
        commandText.append(key).append(rest);
        // A key and no rest: the commas taken off above may have been the key's own end.
        while (!commandText.empty() && commandText.back() == ',')
            commandText.pop_back();
    }

    // `next` and `running` change before the send, so a completion arriving during the send
    // already sees the next position.
    running = true;
    if (!MayNestAnotherSend()) {
        // Deep inside a chain of sends: the text goes out once the deepest send has returned.
        deferred.push_back(std::move(commandText));
        return true;
    }
    SendOfRun(std::move(commandText));
    while (!deferred.empty()) {
        commandText = std::move(deferred.front());
        deferred.pop_front();
        SendOfRun(std::move(commandText));
    }
    return true;
}

bool CCustomCmdCtrl::MayNestAnotherSend() const {
    if (sendDepth == 0)
        return true;
    if (sendDepth >= kMaxNestedSends)
        return false;
    // The stack grows downwards. A position above the outermost send's means the sends do not
    // share one stack; nothing is nested then rather than guessing how much room is left.
    const uintptr_t here = StackPosition();
    return here <= outermostSend && outermostSend - here < kNestedStackBudget;
}

void CCustomCmdCtrl::SendOfRun(std::string commandText) {
    if (sendDepth == 0)
        outermostSend = StackPosition();
    struct DepthScope {
        int& depth;
        ~DepthScope() { --depth; }
    } scope{++sendDepth};
    try {
        // The text itself goes out: a parameter of megabytes is not copied for the send.
        xui::SendTextToHost(zkv3d::code::kCommandText, xui::ListenerId(), std::move(commandText));
    } catch (...) {
        // An exception unwinding through here (the listener catches it) ends what was waiting.
        deferred.clear();
        throw;
    }
}

bool CCustomCmdCtrl::OfferToBuiltIns(const std::string& commandText) {
    if (collecting) {
        // The built-ins are not in yet: the text waits for them instead of being lost.
        held.push_back(commandText);
        return false;
    }
    for (IScreenCustomCmdCfg* builtIn : builtIns) {
        if (builtIn != nullptr && builtIn->Execute(commandText))
            return true;
    }
    return false;
}

bool CCustomCmdCtrl::RemoveType(IScreenCustomCmdCfg* type) {
    if (type == nullptr)
        return true;
    for (IScreenCustomCmdCfg*& slot : types) {
        if (slot == type)
            slot = nullptr;
    }
    return true;
}

bool CCustomCmdCtrl::SendCommandText(const std::string& commandText) {
    return xui::SendTextToHost(zkv3d::code::kCommandText, xui::ListenerId(), commandText);
}

bool CCustomCmdCtrl::SendCompletion(IScreenCustomCmdCfg* type, const std::string& parameter) {
    if (xui::HostRecord().messages == nullptr || type == nullptr || parameter.empty())
        return false;
    std::string text = kCompletionPrefix + type->GetTypeKey() + "," + parameter;
    return xui::SendTextToHost(zkv3d::code::kCommandText, xui::platform::NewGuid(),
                               std::move(text));
}

namespace xui {
namespace {
constinit SingletonHolder<CCustomCmdCtrl> registryHolder;
}  // namespace

CCustomCmdCtrl* GetActionRegistry(bool destroy, bool peek) {
    SingletonHolder<CCustomCmdCtrl>& holder = registryHolder;
    const bool making = !destroy && !peek && holder.Access(false, true) == nullptr;
    CCustomCmdCtrl* registry = holder.Access(destroy, peek);
    if (making) {
        try {
            registry->CollectTypes();
        } catch (...) {
            // A listener that threw during the query: no registry without its built-ins stays
            // behind; the next access makes it afresh.
            holder.Access(true, false);
            throw;
        }
        registry->OfferHeldTexts();
    }
    return registry;
}

}  // namespace xui
