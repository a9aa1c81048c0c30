#include "tests/support/ScriptedDesktop.h"

namespace xui::testing {

std::vector<ScriptedDesktop::Question> ScriptedDesktop::Messages() const {
    std::vector<Question> messages;
    for (const Question& q : questions_) {
        if (q.kind == QuestionKind::kMessage)
            messages.push_back(q);
    }
    return messages;
}

std::optional<double> ScriptedDesktop::OpacityOf(zkv3d::WindowHandle window) const {
    const auto it = opacity_.find(window);
    if (it == opacity_.end())
        return std::nullopt;
    return it->second;
}

bool ScriptedDesktop::ClientRectOnScreen(zkv3d::WindowHandle window, platform::ScreenRect* rect) {
    const auto it = rects_.find(window);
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
                                                     platform::MessageIcon icon) {
    using platform::MessageAnswer;
    MessageAnswer answer = MessageAnswer::kOk;
    if (!messageAnswers_.empty()) {
        answer = messageAnswers_.front();
        messageAnswers_.pop_front();
    } else if (buttons == platform::MessageButtons::kYesNo) {
        answer = MessageAnswer::kNo;
    } else if (buttons == platform::MessageButtons::kOkCancel) {
        answer = MessageAnswer::kCancel;
    }
    Question q;
    q.kind = QuestionKind::kMessage;
    q.owner = owner;
    q.text = text;
    q.caption = caption;
    q.buttons = buttons;
    q.icon = icon;
    q.answer = answer;
    questions_.push_back(std::move(q));
    return answer;
}

std::string ScriptedDesktop::ChooseFolder(zkv3d::WindowHandle owner, const std::string& prompt) {
    Question q;
    q.kind = QuestionKind::kFolder;
    q.owner = owner;
    q.text = prompt;
    questions_.push_back(std::move(q));
    if (folders_.empty())
        return {};
    std::string folder = std::move(folders_.front());
    folders_.pop_front();
    return folder;
}

std::string ScriptedDesktop::ChooseOpenFile(zkv3d::WindowHandle owner, const std::string& caption,
                                            const std::string& filter) {
    Question q;
    q.kind = QuestionKind::kOpenFile;
    q.owner = owner;
    q.caption = caption;
    q.filter = filter;
    questions_.push_back(std::move(q));
    if (files_.empty())
        return {};
    std::string file = std::move(files_.front());
    files_.pop_front();
    return file;
}

bool ScriptedDesktop::ChooseFont(zkv3d::WindowHandle owner, platform::FontChoice* font) {
    Question q;
    q.kind = QuestionKind::kFont;
    q.owner = owner;
    if (font != nullptr)
        q.text = font->face;  // the font the chooser started from
    questions_.push_back(std::move(q));
    if (fonts_.empty())
        return false;
    std::optional<platform::FontChoice> choice = std::move(fonts_.front());
    fonts_.pop_front();
    if (!choice)
        return false;
    if (font != nullptr)
        *font = *choice;
    return true;
}

}  // namespace xui::testing
