/*
 * Tries rising numbers against the caller's test; NextFreeName carries its number on between
 * calls, while CopyName starts from 1 each time.
 */
#include "editor/NameCounters.h"

#include <limits>

namespace xui::editor {

std::string NextFreeName(int* counter, std::string_view prefix, const NameTaken& taken) {
    std::string name;
    // With the counter at 0 and numbers 1 and 2 taken, this returns number 3 and leaves the
    // counter at 3.
    do {
        // The counter never wraps into numbers already given.
        if (*counter < std::numeric_limits<int>::max())
            ++*counter;
        name = std::string(prefix) + std::to_string(*counter);
    } while (taken(name) && *counter < std::numeric_limits<int>::max());
    return name;
}

std::string CopyName(std::string_view name, const NameTaken& taken) {
    std::string copy;
    for (long long k = 1;; ++k) {
        copy = std::string(name) + "(副本" + std::to_string(k) + ")";
        if (!taken(copy))
            return copy;
    }
}

}  // namespace xui::editor
