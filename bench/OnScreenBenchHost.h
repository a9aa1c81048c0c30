#pragma once
#include <QColor>
#include <QImage>

#include "bench/CountingHost.h"
#include "composer/CAutoWidthImage.h"
#include "core/HostServices.h"
#include "onscreen/CVexaMenu.h"
#include "tests/support/ScriptedDesktop.h"
#include "tests/support/TempUiRoot.h"
#include "zkv3d/service_record.h"

namespace xui::bench {

// The host the on-screen menu's benchmarks run on, for the length of a scope: a throw-away
// host root with flat blank pictures for the three states, the counting overlay, a square view
// of `viewSize` pixels in `window`, and a scripted desktop whose client rectangle is that view.
// The end of the scope destroys the on-screen menu and the composer and forgets the record.
class OnScreenBenchHost {
public:
    OnScreenBenchHost(int viewSize, zkv3d::WindowHandle window)
        : view_(viewSize, window), scoped_(&desktop_) {
        QImage blank(64, 32, QImage::Format_ARGB32);
        blank.fill(QColor(40, 90, 150, 255));
        for (int state : {kButtonNormal, kButtonHover, kButtonPressed})
            root_.WriteBlank(state, blank);
        desktop_.SetClientRect(window, {0, 0, viewSize, viewSize});
        zkv3d::HostServiceRecord record;
        record.overlay = &overlay_;
        record.view = &view_;
        KeepHostRecord(record);
    }
    ~OnScreenBenchHost() {
        GetOnScreenMenu(true);
        GetButtonComposer(true);
        KeepHostRecord({});
    }
    OnScreenBenchHost(const OnScreenBenchHost&) = delete;
    OnScreenBenchHost& operator=(const OnScreenBenchHost&) = delete;

    testing::ScriptedDesktop& desktop() { return desktop_; }

private:
    testing::TempUiRoot root_;
    CountingOverlay overlay_;
    FixedView view_;
    testing::ScriptedDesktop desktop_;
    testing::ScopedDesktop scoped_;
};

}  // namespace xui::bench
