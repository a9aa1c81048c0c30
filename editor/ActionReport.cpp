// The action column of the editor: the list of action types, the five action buttons and the
// report of the current item's actions.
#include <QHeaderView>
#include <QListWidget>
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include "actions/CCustomCmdCtrl.h"
#include "core/FileFunctions.h"
#include "editor/ActionCommands.h"
#include "editor/CDlgMenuEditor.h"
#include "menudata/CMenuItemData.h"

// The icons live in the editor's static library: their resources are registered by hand.
static void RegisterEditorResources() {
    // Q_INIT_RESOURCE cannot be used inside a namespace, which is why this function stands outside
    // xui::editor.
    Q_INIT_RESOURCE(editor);
}

namespace xui::editor {
namespace {

// Report columns: caption and width.
constexpr int kNumberWidth = 50;
constexpr int kTypeWidth = 100;
constexpr int kParameterWidth = 150;

// The rows of the type list are 1.2 times their usual height.
class TallRows : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // The product is cut to whole pixels: a height of 17 gives 20.4 and so 20.
        size.setHeight(int(size.height() * 1.2));
        return size;
    }
};

}  // namespace

// Meant to run once per dialog: the command buttons are connected to lambdas, which
// Qt::UniqueConnection cannot tell apart, so a second run would make one click run its command
// twice.
void CDlgMenuEditor::SetUpActionControls() {
    RegisterEditorResources();
    const std::pair<QToolButton*, const char*> buttons[] = {
        {ui.addAction, ":/editor/icons/add.xpm"},
        {ui.modifyAction, ":/editor/icons/modify.xpm"},
        {ui.deleteAction, ":/editor/icons/delete.xpm"},
        {ui.moveActionUp, ":/editor/icons/up.xpm"},
        {ui.moveActionDown, ":/editor/icons/down.xpm"}};
    for (const auto& [button, icon] : buttons) {
        button->setIcon(QIcon(QString::fromLatin1(icon)));
        button->setIconSize(QSize(16, 16));
        button->setAutoRaise(true);
    }

    // Each registered type's display name gives one entry per piece between "_".
    ui.actionTypeList->clear();
    // The view does not own its delegate; the list as parent deletes it.
    ui.actionTypeList->setItemDelegate(new TallRows(ui.actionTypeList));
    for (const std::string& name : GetActionRegistry()->Types()) {
        // A name such as "A_B" fills two rows, so a row number in this list is not an index into
        // the registry's types.
        for (const std::string& piece : SplitText('_', name))
            ui.actionTypeList->addItem(QString::fromStdString(piece));
    }
    if (ui.actionTypeList->count() > 0)
        ui.actionTypeList->setCurrentRow(0);

    QHeaderView* header = ui.actionReport->header();
    header->setSectionsClickable(false);
    header->resizeSection(0, kNumberWidth);
    header->resizeSection(1, kTypeWidth);
    header->resizeSection(2, kParameterWidth);
    // Moving to another report row refreshes the buttons, as which of them apply depends on the
    // row.
    connect(ui.actionReport, &QTreeWidget::currentItemChanged, this,
            &CDlgMenuEditor::UpdateActionButtons, Qt::UniqueConnection);

    const std::pair<QToolButton*, ActionCommand> commands[] = {
        {ui.addAction, ActionCommand::kAdd},
        {ui.modifyAction, ActionCommand::kModify},
        {ui.deleteAction, ActionCommand::kDelete},
        {ui.moveActionUp, ActionCommand::kMoveUp},
        {ui.moveActionDown, ActionCommand::kMoveDown}};
    for (const auto& [button, command] : commands) {
        // The init capture copies the command, so the handler does not depend on the loop's
        // binding after the loop ends.
        connect(button, &QToolButton::clicked, this,
                [this, command = command] { RunActionCommand(command); });
    }
    connect(ui.actionTypeList, &QListWidget::customContextMenuRequested, this,
            &CDlgMenuEditor::OpenTypeListContextMenu, Qt::UniqueConnection);
    connect(ui.actionReport, &QTreeWidget::customContextMenuRequested, this,
            &CDlgMenuEditor::OpenReportContextMenu, Qt::UniqueConnection);
}

// Rebuilds the report from scratch; a null item and an item without actions are shown alike.
void CDlgMenuEditor::FillActionReport(const CMenuItemData* item) {
    QTreeWidget* report = ui.actionReport;
    report->clear();
    if (item != nullptr && !item->actions.empty()) {
        QList<QTreeWidgetItem*> rows;
        int number = 0;
        for (const ActionPair& action : item->actions) {
            // Numbers start at 1, while the row index in ActionContext is tested from 0. The
            // report takes ownership of the rows when they are added below.
            rows.append(new QTreeWidgetItem(QStringList{QString::number(++number),
                                                        QString::fromStdString(action.type),
                                                        QString::fromStdString(action.parameter)}));
        }
        report->addTopLevelItems(rows);
        report->setAlternatingRowColors(true);
    } else {
        // One blank row stands in for an empty list, so a report with one row does not prove that
        // the item has an action.
        report->addTopLevelItem(new QTreeWidgetItem(QStringList{QString(), QString(), QString()}));
        report->setAlternatingRowColors(false);
        // No action is left to work on, so the buttons are brought up to date here without waiting
        // for a change of row.
        UpdateActionButtons();
    }
    report->viewport()->update();
}

void CDlgMenuEditor::UpdateActionButtons() {
    // Taken once, so that all the buttons are judged by the same state.
    const ActionContext context = CurrentActionContext();
    // Adding needs a current menu item but no selected action row.
    ui.addAction->setEnabled(context.itemCurrent);
    // rowButtonsHeld keeps the four row buttons off for a single update, even with a row selected.
    // With row 2 and the flag set, this call disables them and clears the flag; the next call asks
    // ActionCommandEnabled again.
    if (context.row >= 0 && !rowButtonsHeld) {
        ui.modifyAction->setEnabled(ActionCommandEnabled(ActionCommand::kModify, context));
        ui.deleteAction->setEnabled(ActionCommandEnabled(ActionCommand::kDelete, context));
        ui.moveActionUp->setEnabled(ActionCommandEnabled(ActionCommand::kMoveUp, context));
        ui.moveActionDown->setEnabled(ActionCommandEnabled(ActionCommand::kMoveDown, context));
    } else {
        for (QToolButton* button :
             {ui.modifyAction, ui.deleteAction, ui.moveActionUp, ui.moveActionDown})
            button->setEnabled(false);
        // Cleared on this path also when there was no row, so a hold is used up by the first
        // update that follows it.
        rowButtonsHeld = false;
    }
}

}  // namespace xui::editor
