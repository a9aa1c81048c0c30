#pragma once
#include <cstdint>
#include <string>
#include <vector>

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
enum class MessageButtons { kOk, kYesNo, kOkCancel, kYesNoCancel };
enum class MessageIcon { kNone, kInformation, kQuestion, kWarning, kError };
// The button a message box was closed with.
enum class MessageAnswer { kOk, kCancel, kYes, kNo };

// The answer of a box closed without a choice: the button that changes nothing (Ok for kOk,
// No for kYesNo, Cancel for kOkCancel and kYesNoCancel).
MessageAnswer SafeAnswer(MessageButtons buttons);

// A font the user chose: face, size in pixels, weight and style flags.
struct FontChoice {
    std::string face;
    int pixelSize = 16;
    int weight = 400;  // 100 (thin) to 900 (black) as CSS and Windows weigh fonts; 700 is bold
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
    uint32_t color = 0xFFFFFFFF;  // 0xAARRGGBB
};

// One entry of a popup menu. Its text may end in a tab and the key that runs the entry
// elsewhere ("剪切(&X)\tCtrl+X", Qt's portable key text), shown beside the caption.
struct MenuEntry {
    std::string text;
    bool enabled = true;
    bool separator = false;  // a separator line; its text and flag are not used
};

// What the clipboard holds: data under one MIME type and the same as plain text (UTF-8).
struct ClipboardContent {
    std::string mimeType;
    std::string data;
    std::string text;
};

class IDesktop {
public:
    virtual ~IDesktop() = default;
    // The cursor position on screen.
    virtual ScreenPoint CursorPos() = 0;
    // The modifier keys held down right now, as zkv3d::KeyModifier bits (kModShift ...).
    virtual uint32_t KeyboardModifiers() = 0;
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
    // Shows a message box and waits for the answer. `defaultAnswer` names the button Enter
    // presses; the caption is the caller's.
    virtual MessageAnswer ShowMessage(zkv3d::WindowHandle owner, const std::string& text,
                                      const std::string& caption, MessageButtons buttons,
                                      MessageIcon icon, MessageAnswer defaultAnswer) = 0;
    // Lets the user choose a file to open; empty when cancelled. `filters` as Qt writes them
    // ("菜单文件 (*.mnu);;所有文件 (*)"); `startPath` is a file (selected) or a folder (shown),
    // empty for the working folder.
    virtual std::string ChooseOpenFile(zkv3d::WindowHandle owner, const std::string& caption,
                                       const std::string& filters,
                                       const std::string& startPath) = 0;
    // Lets the user choose a folder, starting at `startPath` (empty: the working folder); empty
    // when cancelled.
    virtual std::string ChooseFolder(zkv3d::WindowHandle owner, const std::string& prompt,
                                     const std::string& startPath) = 0;
    // Lets the user choose a font starting from `font`, then its colour; false when cancelled.
    virtual bool ChooseFont(zkv3d::WindowHandle owner, FontChoice* font) = 0;
    // Shows a popup menu of `entries` at a screen point and waits; the index in `entries` of
    // the chosen entry, or -1 when the menu closed without a choice.
    virtual int PopupMenu(zkv3d::WindowHandle owner, const std::vector<MenuEntry>& entries,
                          ScreenPoint at) = 0;
    // Runs a modal dialog of the plug-in (a window handle naming a QDialog) and waits; its
    // result: 1 accepted, 0 rejected.
    virtual int RunModal(zkv3d::WindowHandle dialog) = 0;
    // Puts `content` on the clipboard, replacing what it held. This one keeps it inside the
    // process (a desktop without a window system, tests); the Qt desktop uses the system's.
    virtual void SetClipboard(const ClipboardContent& content);
    // What the clipboard holds under `mimeType` (empty data when it holds nothing of that type)
    // and as plain text.
    virtual ClipboardContent Clipboard(const std::string& mimeType);
};

// The desktop in use. Until one is installed a headless one answers: cursor at (0, 0), no
// windows, the monotonic clock, message boxes answered with the safe button (SafeAnswer),
// no modifier keys held, choosers cancelled, popup menus closed (-1), modal dialogs rejected (0)
// without being shown.
IDesktop& Desktop();
// Installs a desktop (null goes back to the headless one); the caller keeps ownership.
void SetDesktop(IDesktop* desktop);
// True when a desktop other than the headless one is installed.
bool DesktopInstalled();

}  // namespace xui::platform
