/*
 * Searches and joins the logged lines, and turns identifiers and codes into text.
 */
#include "tests/support/HostLog.h"

#include <cstdio>

#include "platform/Guid.h"

namespace xui::testing {

bool HostLog::Contains(std::string_view line) const {
    for (const std::string& l : lines_) {
        if (l == line)
            return true;
    }
    return false;
}

std::vector<std::string> HostLog::StartingWith(std::string_view prefix) const {
    std::vector<std::string> found;
    for (const std::string& l : lines_) {
        // substr stops at the end of the line, so a line shorter than the prefix compares unequal.
        // An empty prefix matches every line.
        if (std::string_view(l).substr(0, prefix.size()) == prefix)
            found.push_back(l);
    }
    return found;
}

std::string HostLog::Text() const {
    std::string text;
    for (const std::string& l : lines_)
        text += l + "\n";
    return text;
}

std::string GuidText(const zkv3d::Guid& id) {
    return platform::GuidToText(id);
}

std::string CodeText(uint32_t code) {
    // 0x, eight digits and the terminator take 11 bytes; code 24 gives 0x00000018.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%08x", code);
    return buffer;
}

}  // namespace xui::testing
