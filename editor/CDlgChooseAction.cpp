#include "editor/CDlgChooseAction.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTextCursor>
#include <algorithm>

#include "actions/BuiltInTypes.h"
#include "core/HostServices.h"
#include "platform/Desktop.h"
#include "platform/Text.h"
#include "platform/WidgetHandle.h"

namespace {
constexpr const char* kParameterRefused = "动作参数中不能有分号(;)或换行!";

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}
}  // namespace

CDlgChooseAction::CDlgChooseAction(QWidget* owner)
    : QDialog(owner), types_(xui::BuiltInParameterTypes()) {
    ui_.setupUi(this);
    ui_.parameterText->installEventFilter(this);
    // A name is typed as it is meant: no inline completion turns "东" into "东门".
    ui_.parameterNames->setCompleter(nullptr);
    ui_.parameterNames->installEventFilter(this);
    ui_.parameterNames->lineEdit()->installEventFilter(this);
    connect(ui_.confirmButton, &QPushButton::clicked, this, &CDlgChooseAction::Confirm);
    connect(ui_.cancelButton, &QPushButton::clicked, this, &CDlgChooseAction::CancelButton);
    connect(ui_.parameterText, &QPlainTextEdit::textChanged, this, &CDlgChooseAction::FieldChanged);
}

void CDlgChooseAction::showEvent(QShowEvent* event) {
    if (!started_) {
        started_ = true;
        StartUp();
    }
    QDialog::showEvent(event);
}

bool CDlgChooseAction::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == ui_.parameterText || watched == ui_.parameterNames ||
         watched == ui_.parameterNames->lineEdit()) &&
        event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Confirm();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CDlgChooseAction::StartUp() {
    ShowValues();
    if (const xui::ActionParameterType* type = xui::FindParameterType(types_, typeName_)) {
        switch (type->form) {
            case xui::ParameterForm::kText:
                StartText(*type);
                break;
            case xui::ParameterForm::kPipeClasses:
                StartChoices(xui::PipeClassNames());
                break;
            case xui::ParameterForm::kFlyThroughPaths:
                StartChoices(pathNames_);
                break;
            case xui::ParameterForm::kLabelOptions:
                StartLabelOptions();
                break;
        }
    } else {
        // A type the dialog does not know shows as the viewpoint type with an empty list, and
        // its parameter goes back as it came.
        typeName_ = xui::BuiltInTypes().viewPoint.GetDisplayName();
        ui_.parameterChoices->clear();
        ui_.parameterChoices->setEnabled(true);
        ShowOnly(ui_.parameterChoices);
    }
    ShowValues();
    // All of the text selected, so typing replaces the prompt.
    FocusTyping();
    if (!ui_.parameterText->isHidden())
        ui_.parameterText->ensureCursorVisible();
}

void CDlgChooseAction::StartText(const xui::ActionParameterType& type) {
    if (parameter_.empty())
        parameter_ = type.prompt;
    const std::vector<std::string>* names = SceneNamesOf(type.names);
    if (names == nullptr) {
        ShowOnly(ui_.parameterText);
        return;
    }
    // The scene's names to pick from; the prompt shows in the empty field, and a name can still
    // be typed.
    ShowOnly(ui_.parameterNames);
    ui_.parameterNames->clear();
    for (const std::string& name : *names)
        ui_.parameterNames->addItem(Q(name));
    ui_.parameterNames->lineEdit()->setPlaceholderText(Q(type.prompt));
    // A long prompt does not fit the field: the whole of it shows on the pointer.
    ui_.parameterNames->setToolTip(Q(type.prompt));
    const QString shown = parameter_ == type.prompt ? QString() : Q(parameter_);
    const int entry = ui_.parameterNames->findText(shown, Qt::MatchExactly);
    ui_.parameterNames->setCurrentIndex(entry);
    if (entry < 0)
        ui_.parameterNames->setEditText(shown);
}

const std::vector<std::string>* CDlgChooseAction::SceneNamesOf(xui::SceneNameKind kind) const {
    if (!sceneNames_.answered)
        return nullptr;
    switch (kind) {
        case xui::SceneNameKind::kViewpoint:
            return &sceneNames_.viewpoints;
        case xui::SceneNameKind::kLayers:
            return &sceneNames_.layers;
        case xui::SceneNameKind::kNone:
            break;
    }
    return nullptr;
}

std::string CDlgChooseAction::TypedText() const {
    if (!ui_.parameterNames->isHidden())
        return ui_.parameterNames->currentText().toStdString();
    return FieldText();
}

void CDlgChooseAction::FocusTyping() {
    if (!ui_.parameterText->isHidden()) {
        ui_.parameterText->setFocus();
        ui_.parameterText->selectAll();
    } else if (!ui_.parameterNames->isHidden()) {
        ui_.parameterNames->setFocus();
        ui_.parameterNames->lineEdit()->selectAll();
    }
}

void CDlgChooseAction::StartChoices(const std::vector<std::string>& entries) {
    ui_.parameterChoices->setEnabled(true);
    ShowOnly(ui_.parameterChoices);
    ui_.parameterChoices->clear();
    int selected = -1;
    for (size_t i = 0; i < entries.size(); ++i) {
        ui_.parameterChoices->addItem(Q(entries[i]));
        // The last entry that names the parameter wins.
        if (xui::platform::EqualsNoCase(entries[i], parameter_))
            selected = static_cast<int>(i);
    }
    if (entries.empty())
        return;
    if (selected < 0)
        selected = 0;
    ui_.parameterChoices->setCurrentIndex(selected);
    parameter_ = entries[static_cast<size_t>(selected)];
}

void CDlgChooseAction::StartLabelOptions() {
    ShowOnly(ui_.labelOptions);
    ui_.sweepLabels->setChecked(true);
    if (Q(parameter_) == ui_.otherLabels->text())
        ui_.otherLabels->setChecked(true);
}

void CDlgChooseAction::ShowOnly(QWidget* middle) {
    for (QWidget* widget :
         {static_cast<QWidget*>(ui_.parameterText), static_cast<QWidget*>(ui_.parameterNames),
          static_cast<QWidget*>(ui_.parameterChoices), ui_.labelOptions})
        widget->setVisible(widget == middle);
}

void CDlgChooseAction::ShowValues() {
    ui_.typeName->setText(Q(typeName_));
    SetFieldText(parameter_);
}

void CDlgChooseAction::SetFieldText(const std::string& text) {
    settingField_ = true;
    ui_.parameterText->setPlainText(Q(text));
    settingField_ = false;
    shownField_ = ui_.parameterText->toPlainText();
}

std::string CDlgChooseAction::FieldText() const {
    return ui_.parameterText->toPlainText().toStdString();
}

// The first edit of a field that shows the prompt (the dialog was opened without a parameter)
// clears the prompt and keeps only what that edit brought in: typed, pasted or committed by an
// input method, wherever the caret was.
void CDlgChooseAction::FieldChanged() {
    if (settingField_ || openedWithParameter_ || !promptClearingArmed_)
        return;
    promptClearingArmed_ = false;
    const QString edited = ui_.parameterText->toPlainText();
    // What the edit brought in lies between the part before it and the part after it that the
    // shown text and the edited one share.
    const qsizetype shorter = std::min(edited.size(), shownField_.size());
    qsizetype before = 0;
    while (before < shorter && edited[before] == shownField_[before])
        ++before;
    qsizetype after = 0;
    while (after < shorter - before &&
           edited[edited.size() - 1 - after] == shownField_[shownField_.size() - 1 - after])
        ++after;
    SetFieldText(edited.mid(before, edited.size() - before - after).toStdString());
    ui_.parameterText->moveCursor(QTextCursor::End);
}

void CDlgChooseAction::Confirm() {
    const xui::ActionParameterType* type = xui::FindParameterType(types_, typeName_);
    std::string prompt;
    if (type != nullptr) {
        switch (type->form) {
            case xui::ParameterForm::kText:
                prompt = type->prompt;
                break;
            case xui::ParameterForm::kPipeClasses:
            case xui::ParameterForm::kFlyThroughPaths:
                if (ui_.parameterChoices->currentIndex() >= 0)
                    SetFieldText(ui_.parameterChoices->currentText().toStdString());
                break;
            case xui::ParameterForm::kLabelOptions:
                if (ui_.parameterText->isHidden()) {
                    const QRadioButton* chosen =
                        ui_.otherLabels->isChecked() ? ui_.otherLabels : ui_.sweepLabels;
                    SetFieldText(chosen->text().toStdString());
                }
                break;
        }
    }
    const std::string parameter = xui::ConfirmedParameter(TypedText(), prompt);
    if (!Acceptable(type, parameter)) {
        // The dialog stays open so the user can mend the text.
        FocusTyping();
        return;
    }
    parameter_ = parameter;
    accept();
}

bool CDlgChooseAction::Acceptable(const xui::ActionParameterType* type,
                                  const std::string& parameter) {
    using namespace xui::platform;
    const auto tell = [this](const std::string& text) {
        Desktop().ShowMessage(HandleOf(this), text, xui::kApplicationTitle, MessageButtons::kOk,
                              MessageIcon::kWarning, MessageAnswer::kOk);
        return false;
    };
    // A text type's empty field or untouched prompt is no parameter: the dialog says what to type.
    if (type != nullptr && type->form == xui::ParameterForm::kText && parameter.empty())
        return tell(type->missing);
    if (xui::ParameterBreaksActionList(parameter))
        return tell(kParameterRefused);
    if (type == nullptr || ui_.parameterNames->isHidden())
        return true;
    const std::vector<std::string>* known = SceneNamesOf(type->names);
    const std::vector<std::string> unknown =
        known != nullptr ? xui::UnknownSceneNames(type->names, parameter, *known)
                         : std::vector<std::string>{};
    if (unknown.empty())
        return true;
    return Desktop().ShowMessage(HandleOf(this),
                                 xui::UnknownSceneNamesQuestion(type->names, unknown),
                                 xui::kApplicationTitle, MessageButtons::kYesNo,
                                 MessageIcon::kQuestion, MessageAnswer::kNo) == MessageAnswer::kYes;
}

// The cancel button, unlike Escape and the close box, forgets both texts.
void CDlgChooseAction::CancelButton() {
    parameter_.clear();
    typeName_.clear();
    reject();
}
