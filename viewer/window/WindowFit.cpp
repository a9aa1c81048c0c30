#include "viewer/window/WindowFit.h"

#include <algorithm>

namespace viewer {

QRect FittedFrame(const QRect& frame, const QRect& available) {
    if (available.isEmpty() || available.contains(frame))
        return frame;
    const int width = std::min(frame.width(), available.width());
    const int height = std::min(frame.height(), available.height());
    // Moved as little as it takes: right or down onto the area, then left or up into it.
    const int left = std::clamp(frame.left(), available.left(), available.right() + 1 - width);
    const int top = std::clamp(frame.top(), available.top(), available.bottom() + 1 - height);
    return QRect(left, top, width, height);
}

}  // namespace viewer
