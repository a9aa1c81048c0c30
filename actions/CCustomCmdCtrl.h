#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "actions/IScreenCustomCmdCfg.h"
#include "zkv3d/message.h"

class CCustomCmdCtrl;

namespace xui {

// The registry: peek returns it or null; destroy releases it; otherwise it is made when absent.
CCustomCmdCtrl* GetActionRegistry(bool destroy = false, bool peek = false);

}  // namespace xui

// The action registry: collects the action types (contributed ones first, then the built-ins
// they leave), lists them for the editor, obtains parameter texts and runs action lists one
// action after the other as command texts through the host's message system.
class CCustomCmdCtrl {
public:
    // Reads "UseCustomCmd"; the types are collected by GetActionRegistry once it holds the
    // registry (CollectTypes).
    CCustomCmdCtrl();
    // Forgets every type (destroying none) and writes "UseCustomCmd" back.
    virtual ~CCustomCmdCtrl();
    CCustomCmdCtrl(const CCustomCmdCtrl&) = delete;
    CCustomCmdCtrl& operator=(const CCustomCmdCtrl&) = delete;

    // The first listed type whose display name equals `displayName` ignoring case, or null.
    IScreenCustomCmdCfg* FindType(const std::string& displayName);
    // The key of the type of that display name (its display name when its key is empty); empty
    // when no type has it.
    std::string KeyOf(const std::string& displayName);
    // The display names of the listed types, in order.
    std::vector<std::string> Types();
    // Lets the user give the parameter of a new or changed action of the type `displayName`;
    // false (parameter unchanged) for an unknown type, a refused dialog or an empty result.
    bool EditActionParameters(const std::string& displayName, std::string* parameter);

    // Starts a run of an action list text ("name,parameter;..."), abandoning a waiting one; false
    // when the text holds no action or the first one could not be sent.
    bool RunActionList(const std::string& actionList);
    // Sends the next action of the run; false when there is none or it cannot be sent.
    bool RunNext();
    // Offers a command text to the built-in types in order; true when one took it. A text that
    // arrives while the registry asks for the contributed types is held (false) and offered
    // once the built-ins are in.
    bool OfferToBuiltIns(const std::string& commandText);
    // Empties every slot that refers to `type` (a type going away); always true.
    bool RemoveType(IScreenCustomCmdCfg* type);

    // Sends a command text with the listener's identifier as sender.
    static bool SendCommandText(const std::string& commandText);
    // Sends "XUI_AppCmdDone,<key>,<parameter>" for a finished action; false (nothing sent)
    // without a message system, without a type or with an empty parameter.
    static bool SendCompletion(IScreenCustomCmdCfg* type, const std::string& parameter);

    // True once an action of the current run has been sent.
    bool Running() const { return running; }
    // The position of the action to send next.
    int32_t Next() const { return next; }
    // The number of actions of the current run.
    size_t QueueLength() const { return queue.size(); }
    // True while the run has actions left to send after a completion.
    bool WaitsForCompletion() const { return running && next >= 0 && size_t(next) != queue.size(); }
    // Whether contributed types were asked for ("UseCustomCmd").
    bool UsesCustomTypes() const { return useCustomTypes; }

    // Runs nest: an action that completes at once sends its completion from inside its own
    // command text, and that completion sends the next action. Within a bound every listener
    // sees the messages of a run in that nested order, and a completion or "ZKCusMenuReturn" has
    // sent the next action when it returns; beyond the bound the next action waits until the
    // deepest send in progress has returned, so a list of any length runs on a bounded stack.
    // The bound is whichever comes first: kMaxNestedSends command texts on their way at once,
    // or kNestedStackBudget bytes of stack used since the outermost of them (half of a 1 MB
    // stack). Measured on the test host: an action takes about 2.9 KB of stack in a release
    // build, so some 180 actions nest; with the address sanitizer 11 KB, so 47.
    static constexpr int kMaxNestedSends = 256;
    static constexpr size_t kNestedStackBudget = 512 * 1024;

private:
    friend CCustomCmdCtrl* xui::GetActionRegistry(bool destroy, bool peek);
    // Asks the other plug-ins for their types and adds the built-ins they leave. Run by the
    // accessor after it holds the registry, so a message reaching the plug-in during the type
    // query finds this registry instead of making another one inside the first.
    void CollectTypes();
    // Offers the command texts held during CollectTypes to the built-ins, in arrival order.
    void OfferHeldTexts();
    // Whether a command text of a run may go out from inside the sends now on their way.
    bool MayNestAnotherSend() const;
    // Sends a command text of a run, counting it in `sendDepth` while it is on its way.
    void SendOfRun(std::string commandText);

    zkv3d::ActionTypeList types;                 // listed types; not owned; a slot may be null
    std::vector<std::string> queue;              // the action texts of the run
    int32_t next = 0;                            // the action to send next
    bool running = false;                        // an action of the run has been sent
    bool useCustomTypes = true;                  // "UseCustomCmd"
    std::vector<IScreenCustomCmdCfg*> builtIns;  // the built-ins; null where a contributed type won

    // Command texts of runs on their way, each inside the one before, and the stack position of
    // the outermost one. Beyond the bound the next text waits in `deferred` and goes out, in
    // order, once the deepest send has returned.
    int sendDepth = 0;
    uintptr_t outermostSend = 0;
    std::deque<std::string> deferred;

    // The type query is in progress; command texts reaching the built-ins meanwhile are held.
    bool collecting = false;
    std::vector<std::string> held;
};
