/*
 * Sends each line to standard output if echo is on, then to the sinks in the order added.
 */
#include "viewer/services/HostLog.h"

#include <cstdio>

namespace viewer {

void HostLog::Write(const std::string& line) {
    if (echo_) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
    for (const Sink& s : sinks_)
        s(line);
}

}  // namespace viewer
