/*
 * Turns the fake host's log into comparable text: Logged masks the identifiers, and Sends filters
 * its result.
 */
#include "tests/actions/ActionsFixture.h"

namespace xui::testing {

std::vector<std::string> ActionsTest::Sends() {
    std::vector<std::string> lines = Logged();
    // Searching back from position 0 can match only at the start, making this a prefix test.
    std::erase_if(lines, [](const std::string& line) { return line.rfind("send ", 0) != 0; });
    return lines;
}

std::vector<std::string> ActionsTest::Logged() {
    const std::string listenerId = GuidText(ListenerId());
    std::vector<std::string> lines = host.Log().Lines();
    for (std::string& line : lines) {
        // "send 0xXXXXXXXX {GUID} ...", "AddListener {GUID} ...": one identifier a line.
        const size_t open = line.find('{');
        // Without an opening brace this starts at npos, which find accepts and answers with npos.
        const size_t close = line.find('}', open);
        if (open == std::string::npos || close == std::string::npos)
            continue;
        const std::string id = line.substr(open, close - open + 1);
        line.replace(open, close - open + 1, id == listenerId ? "L" : "F");
    }
    return lines;
}

}  // namespace xui::testing
