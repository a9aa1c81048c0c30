#pragma once
#include <QRect>

namespace viewer {

// Where a window whose frame (decorations included) is `frame` lies wholly on a screen whose
// free area is `available`: a side longer than the area's is cut to it, and a frame reaching
// past an edge moves inside. A frame that lies on the area already is returned as it is; an
// empty area changes nothing.
QRect FittedFrame(const QRect& frame, const QRect& available);

}  // namespace viewer
