#include "shell/PluginApplication.h"

#include <QApplication>
#include <QEvent>

#include <cstdlib>

#include "composer/ImagingStartup.h"
#include "core/Singleton.h"

namespace xui {
namespace {

// The application with the argument count and vector it keeps referring to.
struct OwnApplication {
    int argc = 1;
    char name[16] = "ZKV3DAppXUI";
    char* argv[2] = {name, nullptr};
    QApplication application{argc, argv};
    bool pumping = false;
};

// Follows the lifetime rule of every process-wide object: a host that exits without teardown
// abandons the application instead of destroying it after the host's own state is gone.
constinit SingletonHolder<OwnApplication> ownApplication;

bool HasDisplay() {
    return std::getenv("QT_QPA_PLATFORM") != nullptr || std::getenv("DISPLAY") != nullptr ||
           std::getenv("WAYLAND_DISPLAY") != nullptr;
}

void MakeApplication() {
    if (QCoreApplication::instance() != nullptr)
        return;
    if (!HasDisplay())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ownApplication.Access(false, false);
}

}  // namespace

void StartPluginApplication() {
    RegisterQtApplicationMaker(&MakeApplication);
    MakeApplication();
}

void PumpPluginApplication() {
    OwnApplication* own = ownApplication.Access(false, true);
    // An event handled here may lead to another tick; the outer pump goes on with the rest.
    if (own == nullptr || own->pumping)
        return;
    struct Pumping {
        bool& flag;
        explicit Pumping(bool& f) : flag(f) { flag = true; }
        ~Pumping() { flag = false; }
    } pumping(own->pumping);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Outside any event loop, objects deleted later are deleted only when asked for.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void EndPluginApplication() {
    ownApplication.Access(true, false);
}

bool PluginMadeApplication() {
    return ownApplication.Access(false, true) != nullptr;
}

}  // namespace xui
