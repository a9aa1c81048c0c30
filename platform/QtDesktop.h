#pragma once
#include <QFont>

#include "platform/Desktop.h"

// The desktop of a Qt Widgets host. Window handles are the hosts' `QWidget*`. Every question is
// a Qt widget run with exec() (Qt's own dialogs, never the platform's native ones), so a script
// that drives the application finds it as the active modal widget or popup by its object name:
// "desktopMessageBox", "desktopOpenFileDialog", "desktopFolderDialog", "desktopFontDialog" then
// "desktopColorDialog", "desktopPopupMenu".
namespace xui::platform {

class QtDesktop : public IDesktop {
public:
    ScreenPoint CursorPos() override;
    uint32_t KeyboardModifiers() override;
    bool ClientRectOnScreen(zkv3d::WindowHandle window, ScreenRect* rect) override;
    zkv3d::WindowHandle WindowUnderCursor() override;
    zkv3d::WindowHandle MainWindow() override;
    zkv3d::WindowHandle ActiveWindow() override;
    void Activate(zkv3d::WindowHandle window) override;
    void SetOpacity(zkv3d::WindowHandle window, double opacity) override;
    uint64_t Milliseconds() override;
    MessageAnswer ShowMessage(zkv3d::WindowHandle owner, const std::string& text,
                              const std::string& caption, MessageButtons buttons, MessageIcon icon,
                              MessageAnswer defaultAnswer) override;
    std::string ChooseOpenFile(zkv3d::WindowHandle owner, const std::string& caption,
                               const std::string& filters, const std::string& startPath) override;
    std::string ChooseFolder(zkv3d::WindowHandle owner, const std::string& prompt,
                             const std::string& startPath) override;
    bool ChooseFont(zkv3d::WindowHandle owner, FontChoice* font) override;
    int PopupMenu(zkv3d::WindowHandle owner, const std::vector<MenuEntry>& entries,
                  ScreenPoint at) override;
    int RunModal(zkv3d::WindowHandle dialog) override;
    void SetClipboard(const ClipboardContent& content) override;
    ClipboardContent Clipboard(const std::string& mimeType) override;
};

// The property that marks the plug-in's own top-level windows (set to true on them), so that the
// host's main window is never taken for one of them.
inline constexpr const char* kPluginWindowProperty = "xuiPluginWindow";

// True when the process runs a Qt Widgets application (QApplication), so QtDesktop can serve.
bool QtWidgetsAvailable();
// The process's QtDesktop (made on first use).
QtDesktop& TheQtDesktop();

// The Qt font of a font choice and back; weights are kept within 100 to 900, no weight (0) is
// normal, a size of no pixels is 16.
QFont QFontOf(const FontChoice& font);
FontChoice FontChoiceOf(const QFont& font, uint32_t color);

}  // namespace xui::platform
