/*
 * Counts requests and refuses them from a chosen number on.
 */
#include "composer/PixelMemory.h"

namespace xui {
namespace {
long requests = 0;
long failFrom = 0;
}  // namespace

bool PixelMemoryGranted() {
    ++requests;
    // With failFrom 3, requests 1 and 2 pass and the third onward fail.
    return failFrom == 0 || requests < failFrom;
}

namespace testing {
void FailPixelMemoryFrom(long request) {
    requests = 0;
    failFrom = request;
}

long PixelMemoryRequests() {
    return requests;
}
}  // namespace testing

}  // namespace xui
