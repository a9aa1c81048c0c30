#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace viewer {

// One line of a viewer script.
struct ScriptCommand {
    enum class Kind {
        kSize,        // size W H
        kMove,        // move X Y
        kPress,       // press
        kRelease,     // release
        kClick,       // click X Y
        kWait,        // wait MS
        kCommand,     // command NAME [ARG...]
        kSend,        // send CODE [TEXT]
        kEvent,       // event CODE
        kOpen,        // open FILE
        kSave,        // save FILE
        kScreenshot,  // screenshot FILE
        kQuit,        // quit
        kUi,          // ui SUB ARG...: drives a window as a person would (see ParseUi)
        kKey,         // key NAME: a key pressed over the 3D view
    };
    Kind kind = Kind::kQuit;
    int line = 0;       // 1-based line number in the script
    int x = 0;          // size: width; move, click: x; wait: milliseconds
    int y = 0;          // size: height; move, click: y
    uint32_t code = 0;  // send, event; key, ui key: the key with its modifiers (Qt's combined form)
    std::string text;   // send: the payload (may be empty); open, save, screenshot: the path;
                        // command: the name; ui: the sub-command ("click", "set", ...);
                        // key: its name
    bool hasText = false;           // send: a payload was given
    std::vector<std::string> args;  // command: the arguments; ui: the sub-command's arguments
                                    // (ui answer: the kind first, "button" for a bare caption)
};

// Parses a script: one command a line; blank lines and lines starting with "#" are skipped.
// Arguments are separated by blanks; "double quotes" keep blanks inside one argument. False with
// `error` = "N: <what>" at the first bad line (the caller puts the script's name in front).
bool ParseScript(const std::string& text, std::vector<ScriptCommand>* commands, std::string* error);

// Splits a line into blank-separated arguments, "double quotes" keeping blanks; false with
// `error` for an unclosed quote.
bool SplitArguments(const std::string& line, std::vector<std::string>* args, std::string* error);

}  // namespace viewer
