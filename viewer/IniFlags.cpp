/*
 * Reads one on/off setting from an INI text file, line by line, remembering the section last
 * opened. Names are trimmed and compared without regard to ASCII case. The file is opened anew on
 * each call, so nothing is cached; if it cannot be opened or lacks the key, the caller's fallback
 * is returned.
 */
#include "viewer/IniFlags.h"

#include <cstdlib>
#include <fstream>

namespace viewer {
namespace {
std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = char(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}
}  // namespace

bool ReadIniFlag(const std::string& path, const std::string& section, const std::string& key,
                 bool fallback) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return fallback;
    std::string line, current;
    bool first = true;
    while (std::getline(in, line)) {
        // With a UTF-8 byte order mark left in place, a "[Options]" on the first line would not
        // start with '[' and its section would be missed.
        if (first && line.compare(0, 3, "\xEF\xBB\xBF") == 0)
            line.erase(0, 3);
        first = false;
        std::string t = Trim(line);
        if (t.size() >= 2 && t.front() == '[' && t.back() == ']') {
            current = Trim(t.substr(1, t.size() - 2));
            continue;
        }
        size_t eq = t.find('=');
        if (eq == std::string::npos || !SameIgnoringCase(current, section))
            continue;
        // The first match decides, even without a number: "key = 2" gives true, while "key = yes"
        // gives false through atoi's 0, not `fallback`.
        if (SameIgnoringCase(Trim(t.substr(0, eq)), key))
            return std::atoi(Trim(t.substr(eq + 1)).c_str()) != 0;
    }
    return fallback;
}

}  // namespace viewer
