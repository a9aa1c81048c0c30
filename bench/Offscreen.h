#pragma once
#include <QtGlobal>

namespace xui::bench {

// The benchmarks draw on the offscreen platform unless QT_QPA_PLATFORM names another; called
// before the application is made.
inline void DefaultToOffscreen() {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

}  // namespace xui::bench
