// A window larger than its screen opens fitted to the screen's free area.
#include <gtest/gtest.h>

#include "viewer/window/WindowFit.h"

using viewer::FittedFrame;

TEST(WindowFit, AFrameIsCutToTheFreeAreaAndMovedOntoIt) {
    // A 1920 x 1080 screen at ratio 2 is 960 x 540 view pixels; its panel takes the top 27.
    const QRect free(0, 27, 960, 513);
    const struct {
        QRect frame;
        QRect fitted;
    } cases[] = {
        // The viewer's 1200 x 800 window with its frame: as large as the free area.
        {{100, 100, 1210, 830}, {0, 27, 960, 513}},
        // Too wide only: the height and the top stay.
        {{50, 60, 1210, 300}, {0, 60, 960, 300}},
        // Small enough but reaching past the right and bottom edges: moved in, not cut.
        {{900, 400, 200, 300}, {760, 240, 200, 300}},
        // Above and left of the area: moved onto it.
        {{-40, 0, 300, 200}, {0, 27, 300, 200}},
        // On the area already: left as it is.
        {{10, 30, 400, 300}, {10, 30, 400, 300}},
        {{0, 27, 960, 513}, {0, 27, 960, 513}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FittedFrame(c.frame, free), c.fitted)
            << c.frame.x() << "," << c.frame.y() << " " << c.frame.width() << "x"
            << c.frame.height();
    }
    // A screen that tells no free area changes nothing.
    EXPECT_EQ(FittedFrame({100, 100, 1210, 830}, QRect()), QRect(100, 100, 1210, 830));
    // On a second screen to the right of the first.
    EXPECT_EQ(FittedFrame({1900, -10, 2000, 900}, {1920, 0, 1280, 1024}),
              QRect(1920, 0, 1280, 900));
}
