#pragma once
#include <string>

#include "actions/CBuiltInCmd.h"

// The command-done type: takes completion texts ("XUI_AppCmdDone,<key>,<parameter>") and sends
// the next action of the run in progress. The registry does not list it; the listener asks it
// first.
class CCmd_AppCmdDone : public CBuiltInCmd {
public:
    CCmd_AppCmdDone();

    // Sends the next action of the run in progress (the finished action in `parameter` is not
    // looked at); false (not taken) when no run waits: none was started, or its last action has
    // gone out.
    bool Run(std::string parameter) override;

protected:
    // The completed action's text is not read, so it is not copied out of the completion text.
    bool ReadsParameter() const override { return false; }
};
