#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include "editor/ActionColumnPane.h"
#include "editor/CommandStates.h"
#include "editor/ItemDrop.h"
#include "editor/ItemPanelPane.h"
#include "editor/LayoutController.h"
#include "editor/MenuDocument.h"
#include "editor/MenuTreePane.h"
#include "editor/TreeDragDrop.h"
#include "ui_CDlgMenuEditor.h"
#include "zkv3d/paths.h"
#include "zkv3d/view.h"

class QTreeWidgetItem;

namespace xui {
class CMenuData;
class CMenuItemData;
}  // namespace xui

namespace xui::editor {

// The menu editor: one modeless tool window over the host's main window. On the left the
// current menu's name and its tree of items (MenuTreePane), in the middle the selected item's
// button properties (ItemPanelPane), on the right its actions (ActionColumnPane); the menu bar
// holds the commands on menus and items. The open menu is a document (MenuDocument) that every
// change goes through; the panes follow it, and the window builds the form, makes the document
// and the panes, wires them and runs the commands. The window is made and destroyed only by
// GetMenuEditor; it is never a Qt child of the host's window, so nothing but the holder ever
// deletes it.
class CDlgMenuEditor : public QMainWindow {
    Q_OBJECT

public:
    // Builds the window; StartUp fills it.
    CDlgMenuEditor();
    ~CDlgMenuEditor() override;
    CDlgMenuEditor(const CDlgMenuEditor&) = delete;
    CDlgMenuEditor& operator=(const CDlgMenuEditor&) = delete;

    // The start-up of a new window: icons, the on-screen menu's file, the lists, the menu to
    // open, the focus timer, the place over the host's window and the first item.
    void StartUp();
    // The window's handle for the desktop and the host.
    zkv3d::WindowHandle Handle();

    // --- the document and the panes ---

    MenuDocument& Document() { return *document_; }
    MenuTreePane& TreePane() { return *tree_; }
    ItemPanelPane& Panel() { return *panel_; }
    ActionColumnPane& ActionColumn() { return *actions_; }
    TreeDragDrop& TreeDrops() { return *drops_; }
    // The layout mode on the 3D view ("在屏幕上布局(&L)").
    LayoutController& Layout() { return *layout_; }

    // --- the menu and its tree ---

    // Makes `menu` (may be null) the current menu and shows it with no item selected.
    void OpenMenu(CMenuData* menu);
    // Opens the library's first menu when no menu is current.
    void OpenFirstMenuIfNone();
    // Clears the panel, then shows the current menu's name and items (the name field read-only
    // without a menu).
    void ShowMenu();
    // The current item, or null.
    CMenuItemData* FindCurrentItem() const;
    // Selects the node of `item` (the selection-change checks apply); the node, or null when
    // the item has none or is null.
    QTreeWidgetItem* SelectItem(const CMenuItemData* item);
    // Selects `node` (null: nothing) as a click would; false when a check refused the change.
    bool SelectNode(QTreeWidgetItem* node);
    // Loads the current item into the panel and the action report.
    void ShowItem();
    // Enables or disables the item panel and the action controls together.
    void EnablePanel(bool on);
    // What the focus timer does every period: the cursor over the 3D view while the editor is
    // active activates the host's window; over the editor while the view's window is active, the
    // editor.
    void FollowFocus();
    // The right-click on the tree at a point of its viewport: the node there is selected, then
    // the "编辑(&E)" menu opens at the cursor.
    void OpenTreeContextMenu(const QPoint& at);

    // --- the button font ---

    // Lets the user choose the font of the composed buttons and stores it; the menu on the 3D
    // view is composed again in it.
    void ChooseFontSettings();

    // --- menu operations (MenuOperations.cpp) ---

    // Writes the current menu into the menu folder and makes it the start-up menu; silent. False
    // with the reason in the menu's errorText.
    bool SaveAsStartupMenu();
    // SaveAsStartupMenu for a save the user started: a failure shows "保存失败:" and the reason.
    bool SaveAsStartupMenuReporting();
    // Writes the current menu into its folder in the menu folder (as SaveAsStartupMenu writes
    // it), without making it the start-up menu; false with the reason in the menu's errorText.
    bool WriteMenu();
    // What "保存(&S)" and the closing questions save: the menu written, and made the start-up
    // menu when a preview is unsaved; a failure shows "保存失败:" and the reason.
    bool SaveChanges();
    // Whether the open menu has changes not yet written, or a preview not yet saved.
    bool HasUnsavedChanges() const;
    // The question asked when the host ends the scene or the plug-in: 是 saves, 否 leaves; asked
    // once for the same changes.
    void AskToSaveAtEnd();
    // Shows the current menu itself on screen (a menu without items clears the screen); false
    // when a check of the panel refused.
    bool Preview();
    // The on-screen menu removes its buttons.
    void ClearScreenMenu();
    // The commands of "文件(&F)" and "工具(&T)" and the button "应用菜单到屏幕".
    void NewMenu();
    void ChooseMenu();
    void DeleteCurrentMenu();
    void SaveMenu();
    void ExportMenu();
    void ImportMenu();
    void InsertExternalMenu();
    void RestoreDefaultMenu();
    void ApplyToScreen();

    // --- item operations (ItemOperations.cpp) ---

    // The commands of "编辑(&E)" on items.
    void AddSubItem();
    void InsertItem();
    void CopyItem();
    void DeleteItem();
    void MoveItem(EditorCommand move);
    // The panel's checks, then its values into the current item; false when a check refused.
    bool ApplyPendingEdits();
    // ApplyPendingEdits when the panel or the report holds something to apply; else nothing.
    bool ApplyEditsIfAny();

    // --- the clipboard, dropping and renaming in the tree (TreeOperations.cpp) ---

    // "剪切(&X)", "复制到剪贴板(&O)", "粘贴(&V)": the current item with its subtree, actions and
    // pictures to the clipboard (cut also takes it out, one step); paste puts the clipboard's
    // item after the current one (as one step), named apart from its siblings. Copy answers
    // whether the item reached the clipboard.
    void CutItem();
    bool CopyItemToClipboard();
    void PasteItem();
    // `dragged` dropped in the tree at `place` of `target` (null: below every node).
    void DropItem(CMenuItemData* dragged, CMenuItemData* target, DropPlace place);
    // "重命名(&M)": the current item's name edited in place in the tree.
    void RenameInPlace();
    // A name typed in place for `item`, checked as the name field checks it; one step.
    void RenameItem(CMenuItemData* item, const QString& text);

    // --- undo and redo ---

    // Takes back the last step / does it again ("撤销(&Z)", "重做(&Y)"); the panel then shows
    // the current item as the step left it.
    void Undo();
    void Redo();

    // --- commands ---

    // Enables every command of the menu bar by its rule.
    void ApplyCommandStates();
    // The enabling rules of the panel and the action buttons, as after a selection; every
    // command ends with them.
    void ApplyEnablingRules();
    // The status line: what the last command did, or why it did nothing.
    void Report(const QString& text);
    QString StatusText() const;
    // "编辑 → 撤销历史...": the history as a list; a click goes back to that step.
    void ShowUndoHistory();
    // Puts the history back to the state after `index` entries (0: before the first).
    void GoToStep(int index);
    // The menu entry of a command.
    QAction* CommandAction(EditorCommand command) const;

    // --- state ---

    CMenuData* CurrentMenu() const { return document_->Menu(); }
    const std::string& OnScreenMenuFile() const { return onScreenMenuFile; }
    bool Previewed() const { return document_->Previewed(); }
    void SetPreviewed(bool on) { document_->SetPreviewed(on); }
    bool UnsavedPreview() const { return document_->UnsavedPreview(); }
    void SetUnsavedPreview(bool on) { document_->SetUnsavedPreview(on); }
    bool RowButtonsHeld() const { return actions_->RowButtonsHeld(); }
    bool FocusTimerRunning() const { return focusTimer.isActive(); }
    // The host's fly-through paths as last fetched; the parameter dialog offers their names.
    const std::vector<zkv3d::FlyThroughPathRecord>& HostPaths() const {
        return actions_->HostPaths();
    }
    // The library is about to destroy `dying`: when it is the current menu the editor shows
    // no menu.
    void ForgetMenu(const CMenuData* dying);
    // Hides the window and stops the timer before the holder destroys it; asks nothing.
    void PrepareDestroy();

    Ui::CDlgMenuEditor ui;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Connects the commands of the menu bar and the button "应用菜单到屏幕".
    void ConnectCommands();
    // Makes the layout mode's controller and ties it to its entry and to the tree.
    void SetUpLayout();
    void SetUpUndo();
    // What the window shows after an entry was taken back or done again.
    void ShowRestored();
    // The item operations' common end: the new node is selected, the panel enabled.
    void SelectNew(QTreeWidgetItem* node);
    // "删除菜单项(&D)" and cut: the current item goes as the step `text`.
    void RemoveCurrentItem(const char* text);
    // The message that an item would lie deeper than a menu file holds.
    void TellTooDeep();
    // Connects cut, copy, paste and renaming, the tree's drops and the keys of the item commands.
    void SetUpTreeCommands();
    void WatchOwner();
    void CentreOverOwner();
    // The closing question while the menu has unsaved changes or a preview is unsaved; false
    // when the window should stay open (only when `mayStay`: 取消, a check of the panel that
    // refused, a save that failed).
    bool AskToSave(bool mayStay);
    // The title: the window's caption, with " *" while the menu has changes not yet written.
    void UpdateTitle();
    // The undo and redo entries named after the steps they take back and do again.
    void UpdateUndoTexts();
    // Whether the focus timer leaves the focus alone: a field was typed into within the last
    // two seconds, or a popup, dialog or chooser of the editor is open.
    bool FocusHeld() const;

    std::string onScreenMenuFile;
    // The open menu first: the panes follow it and go before it.
    std::unique_ptr<MenuDocument> document_;
    std::unique_ptr<MenuTreePane> tree_;
    std::unique_ptr<ItemPanelPane> panel_;
    std::unique_ptr<ActionColumnPane> actions_;
    std::unique_ptr<TreeDragDrop> drops_;
    std::unique_ptr<LayoutController> layout_;

    QTimer focusTimer;
    // When a field of the editor was last typed into.
    QElapsedTimer lastTyped_;
    // The history entry the end-of-scene question was last answered 否 at (-1: none), so the
    // same changes are asked about once.
    const void* endAnsweredMenu_ = nullptr;
    int endAnsweredIndex_ = -1;
    QString caption_;
    std::array<QAction*, kEditorCommandCount> commands{};
    QPointer<QWidget> owner;
};

// The one editor of the process. peek: the editor or null, nothing made; destroy: the window is
// hidden and destroyed, null returned; neither: made (and started) when absent. Without a Qt
// Widgets application there is no editor: null, nothing made.
CDlgMenuEditor* GetMenuEditor(bool destroy = false, bool peek = false);

}  // namespace xui::editor
