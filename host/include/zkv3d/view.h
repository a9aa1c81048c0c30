#pragma once

namespace zkv3d {

// The window of the 3D view. For Qt hosts it is the view's `QWidget*`; the plug-in reads its
// client rectangle on screen through its desktop layer and never uses it otherwise.
using WindowHandle = void*;

// The host's 3D view.
class IViewService {
public:
    virtual ~IViewService() = default;
    // The view's size in pixels.
    virtual void ViewSize(int* width, int* height) = 0;
    // The view's window; false when there is none.
    virtual bool ViewWindow(WindowHandle* window) = 0;
};

}  // namespace zkv3d
