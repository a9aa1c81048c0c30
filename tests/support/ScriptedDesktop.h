#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Desktop.h"

namespace xui::testing {

// A desktop for tests: the window system is what the test sets, each question is answered
// from the test's queues and logged, so a test can check what the user would have been asked.
// An empty queue gives the safe answer: the message box's SafeAnswer, choosers cancelled, the
// popup menu closed (-1), the modal dialog rejected (0). Nothing ever shows or waits.
class ScriptedDesktop : public platform::IDesktop {
public:
    enum class QuestionKind { kMessage, kFolder, kOpenFile, kFont, kPopup, kModal };
    // One question put to the user, with everything it was asked with and how it was answered.
    struct Question {
        QuestionKind kind = QuestionKind::kMessage;
        zkv3d::WindowHandle owner = nullptr;  // for kModal: the dialog
        std::string text;       // message text, folder prompt; for kFont the starting face
        std::string caption;    // message caption, file chooser caption
        std::string filter;     // file chooser filters
        std::string startPath;  // file and folder choosers
        platform::MessageButtons buttons = platform::MessageButtons::kOk;
        platform::MessageIcon icon = platform::MessageIcon::kNone;
        platform::MessageAnswer defaultAnswer = platform::MessageAnswer::kOk;
        std::optional<platform::MessageAnswer> answer;  // messages only
        std::vector<platform::MenuEntry> entries;       // popup menus
        platform::ScreenPoint at;                       // popup menus
        std::optional<platform::FontChoice> font;       // kFont: the font the chooser started from
        int result = 0;  // the popup's chosen index (-1 none), the modal dialog's result
    };
    // Answers a modal dialog instead of a person: may set the dialog's fields (the test knows
    // its type), returns its result (1 accepted, 0 rejected).
    using ModalAnswer = std::function<int(zkv3d::WindowHandle dialog)>;

    ScriptedDesktop() = default;
    ScriptedDesktop(const ScriptedDesktop&) = delete;
    ScriptedDesktop& operator=(const ScriptedDesktop&) = delete;

    // The window system as the test wants it.
    void SetCursor(int x, int y) { cursor_ = {x, y}; }
    // The modifier keys held (zkv3d::KeyModifier bits).
    void SetModifiers(uint32_t modifiers) { modifiers_ = modifiers; }
    void SetClientRect(zkv3d::WindowHandle window, platform::ScreenRect rect) {
        rects_[window] = rect;
    }
    void RemoveWindow(zkv3d::WindowHandle window) { rects_.erase(window); }
    void SetWindowUnderCursor(zkv3d::WindowHandle window) { underCursor_ = window; }
    void SetMainWindow(zkv3d::WindowHandle window) { main_ = window; }
    void SetActiveWindow(zkv3d::WindowHandle window) { active_ = window; }
    void SetMilliseconds(uint64_t ms) { clock_ = ms; }
    void AdvanceMilliseconds(uint64_t ms) { clock_ += ms; }

    // Answers, used first in first out.
    void QueueMessageAnswer(platform::MessageAnswer answer) { messageAnswers_.push_back(answer); }
    void QueueFolder(std::string folder) { folders_.push_back(std::move(folder)); }
    void QueueOpenFile(std::string file) { files_.push_back(std::move(file)); }
    // A font the chooser returns; nullopt for a cancelled chooser.
    void QueueFont(std::optional<platform::FontChoice> font) { fonts_.push_back(std::move(font)); }
    // The index of the popup entry to choose, -1 to close the menu. As with a person, a
    // separator, a disabled entry or an index past the entries closes the menu (-1).
    void QueuePopupChoice(int index) { popupChoices_.push_back(index); }
    // How the next modal dialog is answered. The answer is taken from the queue before it runs,
    // so a dialog it opens in turn takes the next one.
    void QueueModal(ModalAnswer answer) { modals_.push_back(std::move(answer)); }

    // Every question asked so far, in order.
    const std::vector<Question>& Questions() const { return questions_; }
    // The messages only.
    std::vector<Question> Messages() const;
    void ClearQuestions() { questions_.clear(); }
    // The entry captions of the last popup menu ("-" for a separator), and those of them that
    // were enabled; both empty when no popup menu was shown.
    struct Popup {
        std::vector<std::string> texts;
        std::vector<std::string> enabled;
    };
    Popup LastPopup() const;
    // Every Activate call, in order.
    const std::vector<zkv3d::WindowHandle>& Activations() const { return activations_; }
    // The last opacity set for a window, or nullopt.
    std::optional<double> OpacityOf(zkv3d::WindowHandle window) const;

    // IDesktop
    platform::ScreenPoint CursorPos() override { return cursor_; }
    uint32_t KeyboardModifiers() override { return modifiers_; }
    bool ClientRectOnScreen(zkv3d::WindowHandle window, platform::ScreenRect* rect) override;
    zkv3d::WindowHandle WindowUnderCursor() override { return underCursor_; }
    zkv3d::WindowHandle MainWindow() override { return main_; }
    zkv3d::WindowHandle ActiveWindow() override { return active_; }
    void Activate(zkv3d::WindowHandle window) override;
    void SetOpacity(zkv3d::WindowHandle window, double opacity) override {
        opacity_[window] = opacity;
    }
    uint64_t Milliseconds() override { return clock_; }
    platform::MessageAnswer ShowMessage(zkv3d::WindowHandle owner, const std::string& text,
                                        const std::string& caption,
                                        platform::MessageButtons buttons,
                                        platform::MessageIcon icon,
                                        platform::MessageAnswer defaultAnswer) override;
    std::string ChooseOpenFile(zkv3d::WindowHandle owner, const std::string& caption,
                               const std::string& filters, const std::string& startPath) override;
    std::string ChooseFolder(zkv3d::WindowHandle owner, const std::string& prompt,
                             const std::string& startPath) override;
    bool ChooseFont(zkv3d::WindowHandle owner, platform::FontChoice* font) override;
    int PopupMenu(zkv3d::WindowHandle owner, const std::vector<platform::MenuEntry>& entries,
                  platform::ScreenPoint at) override;
    int RunModal(zkv3d::WindowHandle dialog) override;

private:
    // A question of `kind` put with `owner`, added to the log for the caller to fill in.
    Question& Log(QuestionKind kind, zkv3d::WindowHandle owner);

    platform::ScreenPoint cursor_;
    uint32_t modifiers_ = 0;
    std::map<zkv3d::WindowHandle, platform::ScreenRect> rects_;
    zkv3d::WindowHandle underCursor_ = nullptr;
    zkv3d::WindowHandle main_ = nullptr;
    zkv3d::WindowHandle active_ = nullptr;
    uint64_t clock_ = 0;
    std::map<zkv3d::WindowHandle, double> opacity_;
    std::vector<zkv3d::WindowHandle> activations_;
    std::deque<platform::MessageAnswer> messageAnswers_;
    std::deque<std::string> folders_;
    std::deque<std::string> files_;
    std::deque<std::optional<platform::FontChoice>> fonts_;
    std::deque<int> popupChoices_;
    std::deque<ModalAnswer> modals_;
    std::vector<Question> questions_;
};

// Installs a scripted desktop for the length of a scope, then goes back to the previous one.
class ScopedDesktop {
public:
    explicit ScopedDesktop(platform::IDesktop* desktop) : saved_(&platform::Desktop()) {
        platform::SetDesktop(desktop);
    }
    ~ScopedDesktop() { platform::SetDesktop(saved_); }
    ScopedDesktop(const ScopedDesktop&) = delete;
    ScopedDesktop& operator=(const ScopedDesktop&) = delete;

private:
    platform::IDesktop* saved_;
};

}  // namespace xui::testing
