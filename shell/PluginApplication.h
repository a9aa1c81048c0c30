#pragma once

// The Qt application of a host without Qt. The plug-in makes one QApplication (so its windows can
// exist, and the composer draws), runs its events on the host's frame tick, since no Qt event
// loop runs in such a host, and destroys it at teardown. A host that runs its own application
// keeps it: the plug-in makes none, pumps none and destroys none. Where the host runs only a
// QGuiApplication no QApplication can exist, so the plug-in opens no window there
// (platform::QtWidgetsAvailable() is false).
namespace xui {

// Makes the QApplication when the process runs no Qt application (offscreen when there is no
// display), and registers itself with the composer as the maker of a missing application.
void StartPluginApplication();
// Runs the pending events of the application the plug-in made; nothing in a host with its own.
void PumpPluginApplication();
// Destroys the application the plug-in made, if it did.
void EndPluginApplication();
// True while the application the plug-in made exists.
bool PluginMadeApplication();

}  // namespace xui
