#pragma once
#include "tests/support/HostLog.h"
#include "zkv3d/view.h"

namespace xui::testing {

// The host's 3D view: a scripted size (800 x 600 until set) and window (none until set).
class FakeView : public zkv3d::IViewService {
public:
    explicit FakeView(HostLog* log) : log_(log) {}

    void SetSize(int width, int height) {
        width_ = width;
        height_ = height;
    }
    // The window handed out (null: ViewWindow answers false).
    void SetWindow(zkv3d::WindowHandle window) { window_ = window; }

    // IViewService
    void ViewSize(int* width, int* height) override;
    bool ViewWindow(zkv3d::WindowHandle* window) override;

private:
    HostLog* log_;
    int width_ = 800;
    int height_ = 600;
    zkv3d::WindowHandle window_ = nullptr;
};

}  // namespace xui::testing
