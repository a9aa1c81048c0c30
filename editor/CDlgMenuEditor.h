#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include "editor/ActionCommands.h"
#include "editor/CommandStates.h"
#include "editor/ItemPanel.h"
#include "editor/NameCounters.h"
#include "editor/UndoHistory.h"
#include "ui_CDlgMenuEditor.h"
#include "zkv3d/paths.h"
#include "zkv3d/view.h"

class QLineEdit;
class QTreeWidgetItem;

namespace xui {
class CMenuData;
class CMenuItemData;
}  // namespace xui

namespace xui::editor {

// The menu editor: one modeless tool window over the host's main window. On the left the
// current menu's name and its tree of items, in the middle the selected item's button
// properties, on the right its actions; the menu bar holds the commands on menus and items.
// The window is made and destroyed only by GetMenuEditor; it is never a Qt child of the host's
// window, so nothing but the holder ever deletes it.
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

    // --- the menu and its tree ---

    // Makes `menu` (may be null) the current menu and shows it with no item selected.
    void OpenMenu(CMenuData* menu);
    // Opens the library's first menu when no menu is current.
    void OpenFirstMenuIfNone();
    // Clears the panel, then shows the current menu's name and items (the name field read-only
    // without a menu).
    void ShowMenu();
    // Empties the tree and the fields; offsets 0; the action report shows no item.
    void ClearPanel();
    // The item of the selected node, or null.
    CMenuItemData* FindCurrentItem() const;
    // Selects the node of `item` (the selection-change checks apply); the node, or null when
    // the item has none or is null.
    QTreeWidgetItem* SelectItem(const CMenuItemData* item);
    // Enables or disables the item panel and the action controls together.
    void EnablePanel(bool on);
    // Selects `node` (null: nothing) as a click would; false when a check refused the change.
    bool SelectNode(QTreeWidgetItem* node);
    // What the focus timer does every period: the cursor over the 3D view while the editor is
    // active activates the host's window; over the editor while the view's window is active, the
    // editor.
    void FollowFocus();
    // The right-click on the tree at a point of its viewport: the node there is selected, then
    // the "编辑(&E)" menu opens at the cursor.
    void OpenTreeContextMenu(const QPoint& at);

    // --- the item panel ---

    // Loads the current item into the panel; nothing without one.
    void ShowItem();
    // Copies a group of panel values into the current item; nothing without one.
    void CommitItem(CommitGroup group);
    // The checks; each returns pass (true) or fail.
    bool ValidateMenuName();
    bool ValidateItemName(bool quiet);
    bool NormalizeX();
    bool NormalizeY();
    bool RefreshWidth();
    // The five checks in order, not quiet, up to the first failure.
    bool ValidateAll();
    // Enables and checks the width radio buttons by the pictures in use.
    void UpdateWidthMode();
    // The blank panel after the current menu went away.
    void ResetPanelDefaults();

    // --- the action report ---

    // Rebuilds the report for an item, or one blank row for none.
    void FillActionReport(const CMenuItemData* item);
    // Enables the five action buttons by the current item and the focused row.
    void UpdateActionButtons();
    // The focused row of the report when it names an action (the blank row names none), or null.
    QTreeWidgetItem* SelectedActionRow() const;
    // The current item and the focused row, as the action commands' rules see them.
    ActionContext CurrentActionContext() const;
    // Runs a command on the current item's actions, as its button or menu entry does.
    void RunActionCommand(ActionCommand command);
    // Asks the host for its fly-through paths again; true when it has at least one.
    bool FetchHostPaths();
    // The right-clicks on the type list and on the report, at a point of their viewports.
    void OpenTypeListContextMenu(const QPoint& at);
    void OpenReportContextMenu(const QPoint& at);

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

    // --- undo and redo (UndoHistory.cpp, EditStep.h) ---

    // The open menu's history.
    UndoHistory& History() { return *history; }
    // Takes back the last step / does it again ("撤销(&Z)", "重做(&Y)").
    void Undo();
    void Redo();
    // Puts a state of the history back: the menu's tree, the nodes' expansion, the selection
    // and the panel showing the selected item.
    void RestoreState(const EditorState& state);

    // --- commands ---

    // Enables every command of the menu bar by its rule.
    void ApplyCommandStates();
    // The menu entry of a command.
    QAction* CommandAction(EditorCommand command) const;

    // --- state ---

    CMenuData* CurrentMenu() const { return currentMenu; }
    const std::string& OnScreenMenuFile() const { return onScreenMenuFile; }
    bool Previewed() const { return previewed; }
    void SetPreviewed(bool on) { previewed = on; }
    bool UnsavedPreview() const { return unsavedPreview; }
    void SetUnsavedPreview(bool on) { unsavedPreview = on; }
    bool RowButtonsHeld() const { return rowButtonsHeld; }
    bool FocusTimerRunning() const { return focusTimer.isActive(); }
    // The host's fly-through paths as last fetched; the parameter dialog offers their names.
    const std::vector<zkv3d::FlyThroughPathRecord>& HostPaths() const { return hostPaths; }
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
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ConnectControls();
    // Connects the commands of the menu bar and the button "应用菜单到屏幕".
    void ConnectCommands();
    void SetUpUndo();
    // The item operations' common end: the new node is selected, the panel enabled.
    void SelectNew(QTreeWidgetItem* node);
    void SetUpActionControls();
    void WatchOwner();
    void CentreOverOwner();
    // The closing question while a preview is unsaved; false when the window should stay open
    // (only when `mayStay`) for a check of the panel that refused.
    bool AskToSave(bool mayStay);
    // The tree's check before the selection moves to `next`, and its work after.
    bool MayLeaveItem(const QModelIndex& next);
    void SelectionChanged();
    // A field of the panel lost the focus.
    void FieldLeft(QObject* field);
    void PictureEdited(CommitGroup group);
    void ChoosePicture(CommitGroup group);
    void UseDefaultPictures();
    void WidthAutoClicked();
    void WidthFixedClicked();
    void AlignmentToggled();
    QLineEdit* PictureField(CommitGroup group);
    // Writes a text into a field without its change applying anything.
    void ShowText(QLineEdit* field, const std::string& text);
    void ShowItemSize(const CMenuItemData& item);
    // The action commands (ActionListEditor.cpp).
    void AddSelectedType();
    void ModifySelectedAction();
    void DeleteSelectedAction();
    void MoveSelectedAction(ActionCommand move);
    void RunSelectedAction();
    void PopUpActionMenu(std::span<const ActionMenuEntry> menu);

    CMenuData* currentMenu = nullptr;  // a library menu; not owned
    std::string onScreenMenuFile;
    bool previewed = false;
    bool unsavedPreview = false;
    bool rowButtonsHeld = false;
    std::vector<zkv3d::FlyThroughPathRecord> hostPaths;

    // Panel values kept between the fields and the item: the trimmed item name, the offsets and
    // the width as last parsed or loaded.
    std::string itemNameValue;
    int32_t xValue = 0;
    int32_t yValue = 0;
    int32_t widthValue = 0;

    // Set while the editor itself writes the controls, so their change signals apply nothing.
    bool loadingPanel = false;
    // Set while a check shows its message, so the focus moving to the message box checks
    // nothing.
    bool checking = false;

    // Set while the editor rebuilds or reorders the tree's nodes itself: a selection moving then
    // checks and applies nothing.
    bool rebuildingTree = false;
    NameCounters counters;
    std::unique_ptr<UndoHistory> history = std::make_unique<UndoHistory>(*this);

    QTimer focusTimer;
    std::array<QAction*, kEditorCommandCount> commands{};
    QPointer<QWidget> owner;
};

// The one editor of the process. peek: the editor or null, nothing made; destroy: the window is
// hidden and destroyed, null returned; neither: made (and started) when absent. Without a Qt
// Widgets application there is no editor: null, nothing made.
CDlgMenuEditor* GetMenuEditor(bool destroy = false, bool peek = false);

}  // namespace xui::editor
