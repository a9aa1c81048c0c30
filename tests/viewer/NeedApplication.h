#pragma once
#include <QGuiApplication>

namespace viewer::testing {

// Fonts and pictures need the application object: one is made for the first test that draws,
// and lives to the end of the process, as an application's does.
inline void NeedApplication() {
    static int argc = 1;
    static char name[] = "viewer_test";
    static char* argv[] = {name, nullptr};
    if (QGuiApplication::instance() == nullptr)
        new QGuiApplication(argc, argv);
}

}  // namespace viewer::testing
