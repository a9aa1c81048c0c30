/*
 * Answers desktop questions through one current object: the one given to SetDesktop, or a built-in
 * headless one while none is installed. Both share a single state with a clipboard that IDesktop's
 * own clipboard methods read and write. SetDesktop stores only the pointer, so the caller keeps
 * the object alive while it is installed, and nullptr brings the headless one back.
 */
#include "platform/Desktop.h"

#include "platform/Clock.h"

namespace xui::platform {
namespace {

// The desktop of a process without a window system: nothing to see, and every question
// answered the way that changes nothing.
class HeadlessDesktop final : public IDesktop {
public:
    ScreenPoint CursorPos() override { return {}; }
    uint32_t KeyboardModifiers() override { return 0; }
    bool ClientRectOnScreen(zkv3d::WindowHandle, ScreenRect*) override { return false; }
    zkv3d::WindowHandle WindowUnderCursor() override { return nullptr; }
    zkv3d::WindowHandle MainWindow() override { return nullptr; }
    zkv3d::WindowHandle ActiveWindow() override { return nullptr; }
    void Activate(zkv3d::WindowHandle) override {}
    void SetOpacity(zkv3d::WindowHandle, double) override {}
    uint64_t Milliseconds() override { return MonotonicMilliseconds(); }
    MessageAnswer ShowMessage(zkv3d::WindowHandle, const std::string&, const std::string&,
                              MessageButtons buttons, MessageIcon, MessageAnswer) override {
        // The answer follows from the buttons alone; the last argument plays no part.
        return SafeAnswer(buttons);
    }
    std::string ChooseOpenFile(zkv3d::WindowHandle, const std::string&, const std::string&,
                               const std::string&) override {
        return {};
    }
    std::string ChooseFolder(zkv3d::WindowHandle, const std::string&, const std::string&) override {
        return {};
    }
    bool ChooseFont(zkv3d::WindowHandle, FontChoice*) override { return false; }
    int PopupMenu(zkv3d::WindowHandle, const std::vector<MenuEntry>&, ScreenPoint) override {
        return -1;
    }
    int RunModal(zkv3d::WindowHandle) override { return 0; }
};

struct DesktopState {
    HeadlessDesktop headless;
    IDesktop* installed = nullptr;
    // The clipboard of a desktop without one of its own.
    ClipboardContent clipboard;
};
DesktopState& State() {
    // Made on the first call, so it is ready even for a caller that runs during static
    // initialization.
    static DesktopState state;
    return state;
}

}  // namespace

void IDesktop::SetClipboard(const ClipboardContent& content) {
    State().clipboard = content;
}

ClipboardContent IDesktop::Clipboard(const std::string& mimeType) {
    // Works on a copy, so clearing it below leaves the stored content intact. With "text/plain"
    // stored, asking for "image/png" gives that type with empty data, and a later request for
    // "text/plain" still finds the text.
    ClipboardContent content = State().clipboard;
    if (content.mimeType != mimeType) {
        content.mimeType = mimeType;
        content.data.clear();
    }
    return content;
}

MessageAnswer SafeAnswer(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::kYesNo:
            // There is no cancel among these buttons, so refusing takes its place.
            return MessageAnswer::kNo;
        case MessageButtons::kOkCancel:
        case MessageButtons::kYesNoCancel:
            return MessageAnswer::kCancel;
        case MessageButtons::kOk:
            break;
    }
    return MessageAnswer::kOk;
}

IDesktop& Desktop() {
    DesktopState& state = State();
    return state.installed != nullptr ? *state.installed : state.headless;
}

void SetDesktop(IDesktop* desktop) {
    State().installed = desktop;
}

bool DesktopInstalled() {
    return State().installed != nullptr;
}

}  // namespace xui::platform
