#pragma once

namespace zkv3d {

// The window of the 3D view. For Qt hosts it is the view's `QWidget*`; the plug-in reads its
// client rectangle on screen through its desktop layer and never uses it otherwise.
using WindowHandle = void*;

// The payload of code::kViewPixelRatio, which a plug-in sends to learn how many device pixels
// make one pixel of the view (2 on a typical high-density screen, 1.5 at 150 %). Sizes and
// positions of the view are in view pixels whatever the ratio; a plug-in that draws images for
// the view can draw them at the ratio and say so in ImageElementRecord::pixelRatio. A host
// that does not answer leaves `ratio` at 1: its plug-ins draw at one pixel per view pixel.
struct PixelRatioQuery {
    double ratio = 1.0;
};

// The host's 3D view.
class IViewService {
public:
    virtual ~IViewService() = default;
    // The view's size in view pixels.
    virtual void ViewSize(int* width, int* height) = 0;
    // The view's window; false when there is none.
    virtual bool ViewWindow(WindowHandle* window) = 0;
};

}  // namespace zkv3d
