#pragma once
#include <span>
#include <vector>

#include <QObject>

#include "editor/ActionCommands.h"
#include "editor/MenuDocument.h"
#include "zkv3d/paths.h"

class QPoint;
class QTreeWidgetItem;
class QWidget;

namespace Ui {
class CDlgMenuEditor;
}

namespace xui::editor {

// The action column of the editor: the list of action types, the five action buttons and the
// report of the current item's actions. Its commands (add, modify, delete, the moves, run) go
// to the document as one step each; the report follows the document's current item and the
// changes made elsewhere (undo, redo) to its actions.
class ActionColumnPane : public QObject {
    Q_OBJECT

public:
    // `window`: the editor window, owner of the messages and menus.
    ActionColumnPane(MenuDocument& document, Ui::CDlgMenuEditor& form, QWidget* window,
                     QObject* parent = nullptr);

    // The icons, the type list from the action registry, the report's columns.
    void SetUp();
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
    // The host's fly-through paths as last fetched; the parameter dialog offers their names.
    const std::vector<zkv3d::FlyThroughPathRecord>& HostPaths() const { return hostPaths; }
    QWidget* Window() const { return window_; }
    // The right-clicks on the type list and on the report, at a point of their viewports.
    void OpenTypeListContextMenu(const QPoint& at);
    void OpenReportContextMenu(const QPoint& at);
    // Whether the report holds a row the current item lacks, and those rows added to its actions
    // (rows are only ever added so, never removed).
    bool ReportHoldsOtherActions() const;
    void ApplyReportRows();
    // Enables or disables the column's controls.
    void Enable(bool on);
    // The row buttons wait for a row to be focused after the current item changed.
    bool RowButtonsHeld() const { return rowButtonsHeld; }
    void SetRowButtonsHeld(bool on) { rowButtonsHeld = on; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Runs the command when its rule allows it now.
    void RunIfEnabled(ActionCommand command);
    void AddSelectedType();
    void ModifySelectedAction();
    void DeleteSelectedAction();
    void MoveSelectedAction(ActionCommand move);
    void RunSelectedAction();
    void PopUpActionMenu(std::span<const ActionMenuEntry> menu);
    // The item takes the actions of `changed` as one step; the report shows them with the row
    // of `focus` focused (none when negative).
    void ChangeActions(CMenuItemData* item, const CMenuItemData& changed, const char* text,
                       int focus);
    void ShowActions(const CMenuItemData& item, int focus);

    MenuDocument& document_;
    Ui::CDlgMenuEditor& ui;
    QWidget* window_;
    std::vector<zkv3d::FlyThroughPathRecord> hostPaths;
    bool rowButtonsHeld = false;
    // What the rules last said of add, modify, delete, up and down: enabling the column puts
    // each back as they say.
    bool buttonRule_[5] = {false, false, false, false, false};
    // Set while the column hands a change to the document, which it shows itself.
    bool applying_ = false;
};

}  // namespace xui::editor
