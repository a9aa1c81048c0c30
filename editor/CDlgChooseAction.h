#pragma once
#include <QDialog>
#include <string>
#include <vector>

#include "editor/ActionParameterTypes.h"
#include "ui_CDlgChooseAction.h"
#include "zkv3d/scene_names.h"

// The modal dialog in which the parameter of one action is typed or chosen. Its middle adapts
// to the action type: a text field with a prompt, a list of choices (pipe classes, fly-through
// paths) or the two label options. The opener sets the type and the parameter, runs the dialog
// and reads the parameter back.
class CDlgChooseAction : public QDialog {
    Q_OBJECT

public:
    explicit CDlgChooseAction(QWidget* owner = nullptr);

    // The type's display name and the parameter to start from. Set before showing.
    void SetTypeName(std::string typeName) { typeName_ = std::move(typeName); }
    void SetParameter(std::string parameter) { parameter_ = std::move(parameter); }
    // Set when the opener passes a parameter that is not empty: the field is then never cleared
    // by the first edit.
    void SetOpenedWithParameter(bool opened) { openedWithParameter_ = opened; }
    // The names of the host's fly-through paths, offered for the fly-through type.
    void SetFlyThroughPathNames(std::vector<std::string> names) { pathNames_ = std::move(names); }
    // The scene's names as the host answered: when it did, the viewpoint and layer types offer
    // them in an editable drop-down and ask before they take a name the scene does not have.
    void SetSceneNames(zkv3d::SceneNamesQuery names) { sceneNames_ = std::move(names); }

    // After OK: the confirmed parameter. After the cancel button: empty. After Escape or the
    // close box: the parameter as the start-up left it (the passed text, the prompt or the
    // entry chosen at start-up).
    const std::string& Parameter() const { return parameter_; }
    // The type name (empty after the cancel button; the viewpoint type's for an unknown type).
    const std::string& TypeName() const { return typeName_; }

protected:
    // The first showing runs the start-up.
    void showEvent(QShowEvent* event) override;
    // Enter in the multi-line parameter field confirms, as in the rest of the dialog.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void StartUp();
    void StartText(const xui::ActionParameterType& type);
    // The scene's names of the type's kind; null when the host told none.
    const std::vector<std::string>* SceneNamesOf(xui::SceneNameKind kind) const;
    // The text the person typed or picked: the drop-down of names or the parameter field.
    std::string TypedText() const;
    // The text field or drop-down gets the focus with its text selected, to be mended.
    void FocusTyping();
    // True when `parameter` may be taken: false (after a message, or the person's "否") when
    // the dialog stays open.
    bool Acceptable(const xui::ActionParameterType* type, const std::string& parameter);
    void StartChoices(const std::vector<std::string>& entries);
    void StartLabelOptions();
    // Shows one of the three middles and hides the other two.
    void ShowOnly(QWidget* middle);
    // The type name and the parameter into their fields.
    void ShowValues();
    void SetFieldText(const std::string& text);
    std::string FieldText() const;

    void Confirm();
    void CancelButton();
    void FieldChanged();

    Ui::CDlgChooseAction ui_;
    std::vector<xui::ActionParameterType> types_;
    std::vector<std::string> pathNames_;
    zkv3d::SceneNamesQuery sceneNames_;
    std::string typeName_;
    std::string parameter_;
    bool openedWithParameter_ = false;
    bool promptClearingArmed_ = true;
    bool settingField_ = false;  // the program, not the user, is changing the field
    QString shownField_;         // the field's text as the program last set it
    bool started_ = false;
};
