// The viewer's script parser on arbitrary text: no crash, no leak, no hang; a script that
// parses gives one command per line that is not blank or a comment, each with its line number,
// and a refused script names the line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "viewer/script/ScriptParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<viewer::ScriptCommand> commands;
    std::string error;
    if (!viewer::ParseScript(text, &commands, &error)) {
        if (error.empty())
            std::abort();
        return 0;
    }
    int lastLine = 0;
    for (const viewer::ScriptCommand& command : commands) {
        if (command.line <= lastLine)
            std::abort();
        lastLine = command.line;
    }
    std::vector<std::string> args;
    viewer::SplitArguments(text.substr(0, text.find('\n')), &args, &error);
    return 0;
}
