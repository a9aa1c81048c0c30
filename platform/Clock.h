#pragma once
#include <cstdint>

namespace xui::platform {

// Milliseconds of a monotonic clock (since an arbitrary start); 64 bits, so it never wraps.
uint64_t MonotonicMilliseconds();

}  // namespace xui::platform
