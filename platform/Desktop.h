#pragma once
#include <cstdint>
#include <string>

#include "zkv3d/view.h"

// Everything that reads or changes the window system or asks the user goes through one
// desktop object: the Qt one in the host, a scripted one in tests. Nothing else in the plug-in
// talks to the window system directly.
namespace xui::platform {

// A point in screen coordinates.
struct ScreenPoint {
    int x = 0;
    int y = 0;
};
// A rectangle (left, top, right, bottom) in screen coordinates.
struct ScreenRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// Buttons and icons of a message box.
enum class MessageButtons { kOk, kYesNo, kOkCancel };
enum class MessageIcon { kNone, kInformation, kQuestion, kWarning, kError };
// The button a message box was closed with.
enum class MessageAnswer { kOk, kCancel, kYes, kNo };

// A font the user chose: face, size in pixels and style flags.
struct FontChoice {
    std::string face;
    int pixelSize = 16;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
    uint32_t color = 0xFFFFFFFF;   // 0xAARRGGBB
};

class IDesktop {
public:
    virtual ~IDesktop() = default;
    // The cursor position on screen.
    virtual ScreenPoint CursorPos() = 0;
    // The client area of a window in screen coordinates; false for no or an unknown window.
    virtual bool ClientRectOnScreen(zkv3d::WindowHandle window, ScreenRect* rect) = 0;
    // The top-level window under the cursor, or null.
    virtual zkv3d::WindowHandle WindowUnderCursor() = 0;
    // The host application's main window, or null.
    virtual zkv3d::WindowHandle MainWindow() = 0;
    // The active (focused) top-level window, or null.
    virtual zkv3d::WindowHandle ActiveWindow() = 0;
    // Activates a window.
    virtual void Activate(zkv3d::WindowHandle window) = 0;
    // Sets a window's opacity (0.0 to 1.0).
    virtual void SetOpacity(zkv3d::WindowHandle window, double opacity) = 0;
    // Milliseconds of a monotonic clock.
    virtual uint64_t Milliseconds() = 0;
    // Shows a message box and waits for the answer.
    virtual MessageAnswer ShowMessage(zkv3d::WindowHandle owner, const std::string& text,
                                      const std::string& caption, MessageButtons buttons,
                                      MessageIcon icon) = 0;
    // Lets the user choose a folder; empty when cancelled.
    virtual std::string ChooseFolder(zkv3d::WindowHandle owner, const std::string& prompt) = 0;
    // Lets the user choose a file to open (`filter` as "Menu files (*.mnu)"); empty when cancelled.
    virtual std::string ChooseOpenFile(zkv3d::WindowHandle owner, const std::string& caption,
                                       const std::string& filter) = 0;
    // Lets the user choose a font starting from `font`; false when cancelled.
    virtual bool ChooseFont(zkv3d::WindowHandle owner, FontChoice* font) = 0;
};

// The desktop in use. Until one is installed a headless one answers: cursor at (0, 0), no
// windows, the monotonic clock, message boxes answered with the safe button (Ok, No, Cancel),
// choosers cancelled.
IDesktop& Desktop();
// Installs a desktop (null goes back to the headless one); the caller keeps ownership.
void SetDesktop(IDesktop* desktop);
// True when a desktop other than the headless one is installed.
bool DesktopInstalled();

}  // namespace xui::platform
