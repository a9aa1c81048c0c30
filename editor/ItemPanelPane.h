#pragma once
#include <cstdint>
#include <string>

#include <QObject>

#include "editor/ItemPanel.h"
#include "editor/MenuDocument.h"

class QLabel;
class QLineEdit;
class QWidget;

namespace Ui {
class CDlgMenuEditor;
}

namespace xui::editor {

// The item panel of the editor: the menu's name and the current item's button properties. It
// shows what the document holds, checks what the user types, and hands each edit to the
// document as one step (typing into a field one step when the field is left). It follows the
// document's current item and the changes made elsewhere (undo, redo) to the item it shows.
class ItemPanelPane : public QObject {
    Q_OBJECT

public:
    // `window`: the editor window, owner of the messages and whose visibility counts.
    ItemPanelPane(MenuDocument& document, Ui::CDlgMenuEditor& form, QWidget* window,
                  QObject* parent = nullptr);

    // The fields emptied, then the menu's name (read-only without a menu); offsets 0.
    void ShowMenu();
    // The item's fields emptied, offsets 0, as when no item is shown.
    void ShowNoItem();
    // Loads the current item into the panel; nothing without one.
    void ShowItem();
    // Copies a group of panel values into the current item, as one step of the document (the
    // actions are the action column's).
    void CommitItem(CommitGroup group);
    // The checks; each returns pass (true) or fail.
    bool ValidateMenuName();
    bool ValidateItemName(bool quiet);
    bool NormalizeX();
    bool NormalizeY();
    bool RefreshWidth();
    // The five checks in order, not quiet, up to the first failure.
    bool ValidateAll();
    // The checks, then the panel's values into the current item; false when a check refused.
    bool ApplyPendingEdits();
    // Whether the panel holds an edit: a field typed into or changed since the item was shown.
    bool HoldsEdit() const { return edited_; }
    // Enables and checks the width radio buttons by the pictures in use.
    void UpdateWidthMode();
    // The blank panel after the current menu went away.
    void ResetPanelDefaults();
    // Enables or disables the panel's controls; enabled, the width mode's rule applies.
    void Enable(bool on);
    // Applies a field of the panel as leaving it does (Return in it).
    void ApplyField(QObject* field) { FieldLeft(field); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A field of the panel lost the focus.
    void FieldLeft(QObject* field);
    void Edited();
    void PictureEdited(CommitGroup group);
    void ChoosePicture(CommitGroup group);
    // Where a picture chooser starts for a field showing `shown`.
    std::string PictureStart(const std::string& shown) const;
    void UseDefaultPictures();
    void WidthAutoClicked();
    void WidthFixedClicked();
    void AlignmentToggled();
    QLineEdit* PictureField(CommitGroup group);
    // The current item's fields with a group of panel values written in.
    void WriteGroup(CommitGroup group, ItemFields* fields);
    // A typed change of `field` reaching the item as part of its typing step.
    void Typed(QLineEdit* field, CommitGroup group, const char* text);
    // Writes a text into a field without its change applying anything.
    void ShowText(QLineEdit* field, const std::string& text);
    void ShowItemSize(const CMenuItemData& item);
    // The note beside the width field: shown while a fixed width is too narrow for the caption.
    void ShowWidthNote(const CMenuItemData& item);
    void ShowError(const std::string& text);
    // A change of the document to the item shown, made elsewhere.
    void ItemChanged(CMenuItemData* item);

    MenuDocument& document_;
    Ui::CDlgMenuEditor& ui;
    QWidget* window_;

    // Panel values kept between the fields and the item: the trimmed item name, the offsets and
    // the width as last parsed or loaded.
    std::string itemNameValue;
    int32_t xValue = 0;
    int32_t yValue = 0;
    int32_t widthValue = 0;

    // Set while the panel itself writes the controls, so their change signals apply nothing.
    bool loadingPanel = false;
    // Set while a check shows its message, so the focus moving to the message box checks
    // nothing.
    bool checking = false;
    // Set while the panel hands a change to the document, which it need not show again.
    bool applying_ = false;
    // A field was typed into or changed since the item was shown.
    bool edited_ = false;
    QLabel* widthNote_ = nullptr;
};

}  // namespace xui::editor
