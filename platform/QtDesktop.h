#pragma once
#include "platform/Desktop.h"

// The desktop of a Qt Widgets host. Window handles are the hosts' `QWidget*`.
namespace xui::platform {

class QtDesktop : public IDesktop {
public:
    ScreenPoint CursorPos() override;
    bool ClientRectOnScreen(zkv3d::WindowHandle window, ScreenRect* rect) override;
    zkv3d::WindowHandle WindowUnderCursor() override;
    zkv3d::WindowHandle MainWindow() override;
    zkv3d::WindowHandle ActiveWindow() override;
    void Activate(zkv3d::WindowHandle window) override;
    void SetOpacity(zkv3d::WindowHandle window, double opacity) override;
    uint64_t Milliseconds() override;
    MessageAnswer ShowMessage(zkv3d::WindowHandle owner, const std::string& text,
                              const std::string& caption, MessageButtons buttons,
                              MessageIcon icon) override;
    std::string ChooseFolder(zkv3d::WindowHandle owner, const std::string& prompt) override;
    std::string ChooseOpenFile(zkv3d::WindowHandle owner, const std::string& caption,
                               const std::string& filter) override;
    bool ChooseFont(zkv3d::WindowHandle owner, FontChoice* font) override;
};

// True when the process runs a Qt Widgets application (QApplication), so QtDesktop can serve.
bool QtWidgetsAvailable();
// The process's QtDesktop (made on first use).
QtDesktop& TheQtDesktop();

}  // namespace xui::platform
