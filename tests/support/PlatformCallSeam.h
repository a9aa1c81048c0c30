#pragma once
#include "platform/FileCalls.h"
#include "tests/support/FaultSweep.h"

namespace xui::testing {

// The counted system calls of the platform's file and folder functions; `noExchange` makes the
// file system one that cannot exchange two entries, `noNewFiles` the folders ones in which no
// file can be made.
inline CallSeam PlatformCalls(bool noExchange = false, bool noNewFiles = false) {
    CallSeam seam;
    seam.set = [noExchange, noNewFiles](long failAt, long endAt) {
        platform::testing::FileCallFaults faults;
        faults.failAt = failAt;
        faults.endProcessAt = endAt;
        faults.noExchange = noExchange;
        faults.noNewFiles = noNewFiles;
        platform::testing::SetFileCallFaults(faults);
    };
    seam.clear = [] { platform::testing::ClearFileCallFaults(); };
    seam.made = [] { return platform::testing::FileCallsMade(); };
    seam.endedStatus = platform::testing::kEndedAtFileCall;
    return seam;
}

}  // namespace xui::testing
