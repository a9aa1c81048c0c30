/*
 * Holds one maker and calls it when imaging starts in a process without an application.
 */
#include "composer/ImagingStartup.h"

#include <QGuiApplication>

namespace xui {
namespace {

constinit QtApplicationMaker registeredMaker = nullptr;

}  // namespace

void RegisterQtApplicationMaker(QtApplicationMaker maker) {
    registeredMaker = maker;
}

bool StartImaging() {
    if (QCoreApplication::instance() == nullptr && registeredMaker != nullptr)
        registeredMaker();
    // The cast also gives null for a null instance, so a maker that made nothing yields false.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

}  // namespace xui
