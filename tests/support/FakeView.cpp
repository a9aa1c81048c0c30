/*
 * Reports the scripted size and window, logging before it looks at the output pointers, so null
 * outputs are allowed.
 */
#include "tests/support/FakeView.h"

#include <string>

namespace xui::testing {

void FakeView::ViewSize(int* width, int* height) {
    log_->Add("ViewSize " + std::to_string(width_) + " " + std::to_string(height_));
    if (width != nullptr)
        *width = width_;
    if (height != nullptr)
        *height = height_;
}

bool FakeView::ViewWindow(zkv3d::WindowHandle* window) {
    const bool answer = window_ != nullptr;
    log_->Add(answer ? "ViewWindow 1" : "ViewWindow 0");
    // Written on a false answer too: the caller's handle then becomes null.
    if (window != nullptr)
        *window = window_;
    return answer;
}

}  // namespace xui::testing
