#pragma once

// The imaging library's start-up: fonts, text measurement and text drawing need a Qt GUI
// application (QGuiApplication or QApplication). The composer never makes one itself: a
// QGuiApplication made here would rule out the QApplication that the plug-in's windows need.
namespace xui {

// Makes a Qt application in a process that runs none. The plug-in's shell registers one that
// makes a QApplication, so the plug-in's windows can exist too; null: none is made.
using QtApplicationMaker = void (*)();
void RegisterQtApplicationMaker(QtApplicationMaker maker);

// True when a Qt GUI application runs, after asking the registered maker for one when the process
// runs no Qt application at all. False without a maker, or in a process whose application is a
// plain QCoreApplication, where no font can exist.
bool StartImaging();

}  // namespace xui
