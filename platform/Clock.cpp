/*
 * Reads the steady clock, which wall-clock changes do not move, in whole milliseconds.
 */
#include "platform/Clock.h"

#include <chrono>

namespace xui::platform {

uint64_t MonotonicMilliseconds() {
    using namespace std::chrono;
    return uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace xui::platform
