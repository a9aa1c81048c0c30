/*
 * Plays the user and the window system for code that asks through the desktop interface. Each
 * question takes the front answer from the queue for its kind, or a fallback when that queue is
 * empty, and goes into one shared log. The queues are independent, so the order of answers matters
 * within a kind but not between kinds. A modal answer is a function, which may ask further
 * questions while it runs.
 */
#include "tests/support/ScriptedDesktop.h"

namespace xui::testing {
namespace {
// The first queued answer, taken off the queue; nullopt when none is left.
template <typename T>
std::optional<T> TakeFront(std::deque<T>& queue) {
    if (queue.empty())
        return std::nullopt;
    // Moved out first, because pop_front destroys the element.
    std::optional<T> front(std::move(queue.front()));
    queue.pop_front();
    return front;
}
}  // namespace

std::vector<ScriptedDesktop::Question> ScriptedDesktop::Messages() const {
    std::vector<Question> messages;
    for (const Question& q : questions_) {
        if (q.kind == QuestionKind::kMessage)
            messages.push_back(q);
    }
    return messages;
}

ScriptedDesktop::Popup ScriptedDesktop::LastPopup() const {
    Popup popup;
    for (const Question& q : questions_) {
        if (q.kind != QuestionKind::kPopup)
            continue;
        // Starts over at each popup, so the last one remains. Entries Open, a separator and a
        // disabled Save give the texts Open, -, Save and the enabled list Open.
        popup = {};
        for (const platform::MenuEntry& entry : q.entries) {
            popup.texts.push_back(entry.separator ? "-" : entry.text);
            if (entry.enabled && !entry.separator)
                popup.enabled.push_back(entry.text);
        }
    }
    return popup;
}

std::optional<double> ScriptedDesktop::OpacityOf(zkv3d::WindowHandle window) const {
    const auto it = opacity_.find(window);
    if (it == opacity_.end())
        return std::nullopt;
    return it->second;
}

bool ScriptedDesktop::ClientRectOnScreen(zkv3d::WindowHandle window, platform::ScreenRect* rect) {
    const auto it = rects_.find(window);
    // A null window answers false even if a rectangle was set for it, and rect is not written on
    // false.
    if (window == nullptr || it == rects_.end())
        return false;
    if (rect != nullptr)
        *rect = it->second;
    return true;
}

void ScriptedDesktop::Activate(zkv3d::WindowHandle window) {
    activations_.push_back(window);
    active_ = window;
}

platform::MessageAnswer ScriptedDesktop::ShowMessage(zkv3d::WindowHandle owner,
                                                     const std::string& text,
                                                     const std::string& caption,
                                                     platform::MessageButtons buttons,
                                                     platform::MessageIcon icon,
                                                     platform::MessageAnswer defaultAnswer) {
    // The fallback depends on the buttons; defaultAnswer is logged but does not affect the answer.
    const platform::MessageAnswer answer =
        TakeFront(messageAnswers_).value_or(platform::SafeAnswer(buttons));
    Question& q = Log(QuestionKind::kMessage, owner);
    q.text = text;
    q.caption = caption;
    q.buttons = buttons;
    q.icon = icon;
    q.defaultAnswer = defaultAnswer;
    q.answer = answer;
    return answer;
}

std::string ScriptedDesktop::ChooseOpenFile(zkv3d::WindowHandle owner, const std::string& caption,
                                            const std::string& filters,
                                            const std::string& startPath) {
    Question& q = Log(QuestionKind::kOpenFile, owner);
    q.caption = caption;
    q.filter = filters;
    q.startPath = startPath;
    // An empty queue and a queued empty string look the same to the caller.
    return TakeFront(files_).value_or(std::string());
}

std::string ScriptedDesktop::ChooseFolder(zkv3d::WindowHandle owner, const std::string& prompt,
                                          const std::string& startPath) {
    Question& q = Log(QuestionKind::kFolder, owner);
    q.text = prompt;
    q.startPath = startPath;
    return TakeFront(folders_).value_or(std::string());
}

bool ScriptedDesktop::ChooseFont(zkv3d::WindowHandle owner, platform::FontChoice* font) {
    Question& q = Log(QuestionKind::kFont, owner);
    if (font != nullptr) {
        // The starting font is logged here because the choice overwrites *font below.
        q.text = font->face;
        q.font = *font;
    }
    // The queue holds optionals, so TakeFront returns a nested one; value_or turns both an empty
    // queue and a queued cancel into nullopt. The answer is used up even when font is null.
    const std::optional<platform::FontChoice> choice = TakeFront(fonts_).value_or(std::nullopt);
    if (!choice || font == nullptr)
        return false;
    *font = *choice;
    return true;
}

int ScriptedDesktop::PopupMenu(zkv3d::WindowHandle owner,
                               const std::vector<platform::MenuEntry>& entries,
                               platform::ScreenPoint at) {
    int choice = TakeFront(popupChoices_).value_or(-1);
    // The range is tested before entries is indexed. With three enabled entries, 0 to 2 are kept,
    // while 3 becomes -1.
    const bool choosable = choice >= 0 && static_cast<size_t>(choice) < entries.size() &&
                           !entries[choice].separator && entries[choice].enabled;
    if (!choosable)
        choice = -1;
    Question& q = Log(QuestionKind::kPopup, owner);
    q.entries = entries;
    q.at = at;
    q.result = choice;
    return choice;
}

// The reference points into the vector, so it holds only until another question is logged or the
// log is cleared; callers fill it in at once.
ScriptedDesktop::Question& ScriptedDesktop::Log(QuestionKind kind, zkv3d::WindowHandle owner) {
    Question& q = questions_.emplace_back();
    q.kind = kind;
    q.owner = owner;
    return q;
}

int ScriptedDesktop::RunModal(zkv3d::WindowHandle dialog) {
    // Logged and taken from the queue before the answer runs: questions the dialog asks in
    // turn follow it in the log and take the next answers.
    const size_t index = questions_.size();
    // The index is kept instead of the returned reference, since questions asked by the answer can
    // make the vector move its elements.
    Log(QuestionKind::kModal, dialog);
    const std::optional<ModalAnswer> answer = TakeFront(modals_);
    // An empty queue and a queued empty function both give 0, without a call.
    const int result = answer && *answer ? (*answer)(dialog) : 0;
    if (index < questions_.size())  // the answer may have cleared the log
        questions_[index].result = result;
    return result;
}

}  // namespace xui::testing
