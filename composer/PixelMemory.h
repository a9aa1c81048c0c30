#pragma once

// Pixel memory is the one allocation of the composer that can be large; every request for it is
// asked here first, so that tests can make any one of them fail as an exhausted memory does.
namespace xui {

// Counts one request for pixel memory; false when a test made this request fail.
bool PixelMemoryGranted();

namespace testing {
// From the `request`-th request on (1 for the next one), every request fails; 0: none does.
// The count starts again at every call.
void FailPixelMemoryFrom(long request);
// The requests counted since the last FailPixelMemoryFrom.
long PixelMemoryRequests();
}  // namespace testing

}  // namespace xui
