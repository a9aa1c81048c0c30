// The action column: the type list, the five action buttons and the report; the commands on
// the current item's actions (add, modify, delete, the four moves and run) from the buttons and
// the two context menus.
#include "editor/ActionColumnPane.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QListWidget>
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include <vector>

#include "actions/BuiltInTypes.h"
#include "actions/CCustomCmdCtrl.h"
#include "core/FileFunctions.h"
#include "core/HostServices.h"
#include "editor/ActionCommands.h"
#include "menudata/ActionPair.h"
#include "menudata/CMenuItemData.h"
#include "menudata/MenuXml.h"
#include "platform/Desktop.h"
#include "platform/Text.h"
#include "platform/WidgetHandle.h"
#include "ui_CDlgMenuEditor.h"

// The icons live in the editor's static library: their resources are registered by hand.
static void RegisterEditorResources() {
    // Q_INIT_RESOURCE declares a function at the place where it is used, so it must stand outside
    // all namespaces. That is why this wrapper is not in the anonymous namespace below.
    Q_INIT_RESOURCE(editor);
}

namespace xui::editor {
namespace {

// The flood analysis of another plug-in is added with its fixed parameter, without asking.
constexpr const char* kFloodType = "开始淹没分析";
constexpr const char* kFloodParameter = "淹没分析";

constexpr const char* kNoTypes = "没有可添加的动作!";
constexpr const char* kNoTypeChosen = "请先选择动作类型!";
constexpr const char* kNoPaths = "没有漫游路径!";
constexpr const char* kNotModifiable = "此动作不需要参数,无法修改.";
// A type-list entry is a piece of a display name split at "_", which need not name a type.
constexpr const char* kUnknownTypeBefore = "没有名为\"";
constexpr const char* kUnknownTypeAfter = "\"的动作类型!";
// An item below the deepest level that may hold actions (only a menu file made elsewhere
// brings one) would make its menu impossible to save.
constexpr const char* kTooDeepForActions = "此菜单项层次太深,不能添加动作!";

// The message belongs to the editor window and has a single OK button, so the answer carries
// nothing and is dropped.
void Tell(const ActionColumnPane& pane, const std::string& text, platform::MessageIcon icon) {
    platform::Desktop().ShowMessage(platform::HandleOf(pane.Window()), text, kApplicationTitle,
                                    platform::MessageButtons::kOk, icon,
                                    platform::MessageAnswer::kOk);
}

// Compares with the display name because the type list and the report's rows carry display names;
// case is ignored.
bool IsFlyThrough(const std::string& type) {
    return platform::EqualsNoCase(type, BuiltInTypes().flyThrough.GetDisplayName());
}

// The path-roaming type needs a path of the host: false (and the message) without one.
bool HasPathsFor(ActionColumnPane& editor, const std::string& type, bool fetchAlways) {
    if (!IsFlyThrough(type))
        return true;
    // Adding passes true and asks the host afresh. Modifying passes false and works with the paths
    // of an earlier fetch, asking the host again just when there are none.
    if (fetchAlways || editor.HostPaths().empty())
        editor.FetchHostPaths();
    if (!editor.HostPaths().empty())
        return true;
    Tell(editor, kNoPaths, platform::MessageIcon::kNone);
    return false;
}

// The registry's parameter request, after telling the user when no type has that name.
bool AskParameter(ActionColumnPane& editor, const std::string& type, std::string* parameter) {
    CCustomCmdCtrl* registry = GetActionRegistry();
    // The lookup comes before the request so that a name without a type gets its own message
    // instead of a parameter dialog.
    if (registry->FindType(type) == nullptr) {
        Tell(editor, kUnknownTypeBefore + type + kUnknownTypeAfter,
             platform::MessageIcon::kWarning);
        return false;
    }
    // `parameter` goes in with the present value (empty when adding, the old one when modifying)
    // and comes back with the new one. On false the callers return before they touch the actions.
    return registry->EditActionParameters(type, parameter);
}

// The names of the undo entries of the moves.
const char* MoveStepText(ActionCommand move) {
    switch (move) {
        case ActionCommand::kMoveUp:
            return "上移动作";
        case ActionCommand::kMoveDown:
            return "下移动作";
        case ActionCommand::kMoveTop:
            return "置顶动作";
        // Stands for kMoveBottom. MoveSelectedAction has returned for commands that are not moves
        // before it asks for a text.
        default:
            return "置底动作";
    }
}

// Copies of a row's texts. They outlive the row, which is deleted when the report is rebuilt, and
// they are the key by which an action is found in the item.
struct RowPair {
    std::string type;
    std::string parameter;
};

// Column 0 is the running number, column 1 the type and column 2 the parameter, in the order
// FillActionReport writes them. `row` must not be null.
RowPair PairOf(const QTreeWidgetItem* row) {
    return {row->text(1).toStdString(), row->text(2).toStdString()};
}

}  // namespace

QTreeWidgetItem* ActionColumnPane::SelectedActionRow() const {
    QTreeWidgetItem* row = ui.actionReport->currentItem();
    // The blank row that stands for an empty list can be focused like any other; its empty type
    // column tells it apart.
    if (row == nullptr || row->text(1).isEmpty())
        return nullptr;
    return row;
}

ActionContext ActionColumnPane::CurrentActionContext() const {
    ActionContext context;
    // With the second of three rows focused the context is row 1, rows 3. With the blank row
    // focused it is row -1, rows 1, so the row commands are off.
    context.itemCurrent = document_.Current() != nullptr;
    context.rows = ui.actionReport->topLevelItemCount();
    if (QTreeWidgetItem* row = SelectedActionRow())
        context.row = ui.actionReport->indexOfTopLevelItem(row);
    return context;
}

bool ActionColumnPane::FetchHostPaths() {
    hostPaths.clear();
    zkv3d::IFlyThroughPathService* paths = HostRecord().paths;
    // A failed call may have filled part of the list, so it is emptied again and a failure looks
    // the same as a host without paths.
    if (paths == nullptr || !paths->GetPaths(&hostPaths))
        hostPaths.clear();
    return !hostPaths.empty();
}

// No enabling rule is asked here: the buttons and the menus have done that by being disabled. The
// handlers still check for a current item or row themselves and do nothing without one.
void ActionColumnPane::RunActionCommand(ActionCommand command) {
    switch (command) {
        case ActionCommand::kAdd:
        case ActionCommand::kUseType:
            AddSelectedType();
            break;
        case ActionCommand::kModify:
            ModifySelectedAction();
            break;
        case ActionCommand::kDelete:
            DeleteSelectedAction();
            break;
        case ActionCommand::kMoveUp:
        case ActionCommand::kMoveDown:
        case ActionCommand::kMoveTop:
        case ActionCommand::kMoveBottom:
            MoveSelectedAction(command);
            break;
        case ActionCommand::kRun:
            RunSelectedAction();
            break;
    }
}

void ActionColumnPane::RunIfEnabled(ActionCommand command) {
    // Double-clicks and the Return key can arrive when the command makes no sense, for example on
    // the blank row, so the rule is asked first. It does not look at rowButtonsHeld, which holds
    // back just the buttons.
    if (ActionCommandEnabled(command, CurrentActionContext()))
        RunActionCommand(command);
}

bool ActionColumnPane::eventFilter(QObject* watched, QEvent* event) {
    if (watched != ui.actionReport || event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // Return together with Ctrl, Shift or another modifier is left to the report.
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
        key->modifiers() != Qt::NoModifier)
        return false;
    // Taken here, so the window does not see it.
    RunIfEnabled(ActionCommand::kModify);
    // The key counts as handled even when the rule refused the command, so a Return on the blank
    // row does not reach the window either.
    return true;
}

// The checks run from the cheapest to the one that asks the user, and each leaves before the item
// is touched. A dialog is thus not opened for an action that would be refused afterwards for its
// type or depth.
void ActionColumnPane::AddSelectedType() {
    CMenuItemData* item = document_.Current();
    if (item == nullptr)
        return;
    if (ui.actionTypeList->count() == 0) {
        Tell(*this, kNoTypes, platform::MessageIcon::kNone);
        return;
    }
    // value(0) gives null for an empty selection, where at(0) would fail.
    const QListWidgetItem* entry = ui.actionTypeList->selectedItems().value(0);
    if (entry == nullptr) {
        Tell(*this, kNoTypeChosen, platform::MessageIcon::kInformation);
        return;
    }
    if (!CanHoldActions(*item)) {
        Tell(*this, kTooDeepForActions, platform::MessageIcon::kError);
        return;
    }
    const std::string type = entry->text().toStdString();
    std::string parameter;
    // Here the paths are fetched afresh, before the parameter is asked for, because the parameter
    // dialog offers their names.
    if (!HasPathsFor(*this, type, true))
        return;
    // This branch goes round AskParameter and so round the registry lookup too: the pair is added
    // even when no type of that name is registered.
    if (platform::EqualsNoCase(type, kFloodType))
        parameter = kFloodParameter;
    else if (!AskParameter(*this, type, &parameter))
        return;
    // A pair the item holds already is refused without a word; its row is focused instead.
    CMenuItemData changed;
    // The edit is made on a scratch item that carries just the actions. The real item changes
    // through the document alone, which makes the whole edit one undo step.
    changed.actions = item->actions;
    // A negative result means the pair was refused. If the item holds it at index 2, the list
    // stays as it was and FindAction below gives 2 as the row to focus.
    const int added = changed.AddAction(type, parameter);
    ChangeActions(item, changed, "添加动作",
                  added >= 0 ? added : changed.FindAction(type, parameter));
}

// Changes the parameter of the focused action and keeps its type, which is therefore passed twice
// to ReplaceAction.
void ActionColumnPane::ModifySelectedAction() {
    CMenuItemData* item = document_.Current();
    const QTreeWidgetItem* row = SelectedActionRow();
    if (item == nullptr || row == nullptr)
        return;
    const RowPair old = PairOf(row);
    // The parameter column holds this marker for an action that takes none, so there is nothing to
    // ask for.
    if (old.parameter == kNoParameter) {
        Tell(*this, kNotModifiable, platform::MessageIcon::kError);
        return;
    }
    if (!HasPathsFor(*this, old.type, false))
        return;
    // Starting from the old value lets the request show what is there now.
    std::string parameter = old.parameter;
    if (!AskParameter(*this, old.type, &parameter))
        return;
    // Refused without a word when the new pair is there already.
    CMenuItemData changed;
    changed.actions = item->actions;
    changed.ReplaceAction(old.type, old.type, old.parameter, parameter);
    // After a replacement this is the changed action, and after a refusal for a duplicate it is
    // the one that was there already. If neither is found, the focus goes back to the old pair.
    const int index = changed.FindAction(old.type, parameter);
    ChangeActions(item, changed, "修改动作",
                  index >= 0 ? index : changed.FindAction(old.type, old.parameter));
}

void ActionColumnPane::DeleteSelectedAction() {
    CMenuItemData* item = document_.Current();
    const QTreeWidgetItem* row = SelectedActionRow();
    if (item == nullptr || row == nullptr)
        return;
    const RowPair pair = PairOf(row);
    CMenuItemData changed;
    changed.actions = item->actions;
    // Looked up by its texts and not by the row's index, because the report may hold rows that the
    // item lacks (see ReportHoldsOtherActions). Such a row gives a negative index and nothing is
    // erased.
    const int index = changed.FindAction(pair.type, pair.parameter);
    if (index >= 0)
        changed.actions.erase(changed.actions.begin() + index);
    // With -1 no row is focused afterwards, so the row buttons go off and a repeated delete needs
    // a new choice of row.
    ChangeActions(item, changed, "删除动作", -1);
}

// Works for the four move commands; the move is done on a scratch copy and handed over as one
// step.
void ActionColumnPane::MoveSelectedAction(ActionCommand move) {
    CMenuItemData* item = document_.Current();
    const QTreeWidgetItem* row = SelectedActionRow();
    if (item == nullptr || row == nullptr)
        return;
    const RowPair pair = PairOf(row);
    CMenuItemData changed;
    changed.actions = item->actions;
    switch (move) {
        case ActionCommand::kMoveUp:
            changed.MoveActionUp(pair.type, pair.parameter);
            break;
        case ActionCommand::kMoveDown:
            changed.MoveActionDown(pair.type, pair.parameter);
            break;
        case ActionCommand::kMoveTop:
            changed.MoveActionTop(pair.type, pair.parameter);
            break;
        case ActionCommand::kMoveBottom:
            changed.MoveActionBottom(pair.type, pair.parameter);
            break;
        default:
            // Leaves before ChangeActions, so a command that is not a move makes no undo step.
            return;
    }
    // The focus follows the pair to its new place, so the same move can be repeated at once.
    ChangeActions(item, changed, MoveStepText(move), changed.FindAction(pair.type, pair.parameter));
}

void ActionColumnPane::RunSelectedAction() {
    const QTreeWidgetItem* row = SelectedActionRow();
    if (row == nullptr)
        return;
    // The action runs as shown in its row, whether or not the panel was applied to the item.
    const RowPair pair = PairOf(row);
    // RunActionList takes actions as text; this is a list of one, written as type, comma,
    // parameter.
    GetActionRegistry()->RunActionList(pair.type + "," + pair.parameter);
}

// --- the context menus ----------------------------------------------------------------------

void ActionColumnPane::PopUpActionMenu(std::span<const ActionMenuEntry> menu) {
    const ActionContext context = CurrentActionContext();
    std::vector<platform::MenuEntry> entries;
    // Runs parallel to `entries`, with null for a separator, so that the chosen position leads
    // back to its command. The report's menu gives ten positions: 0 to 2 are add, modify and
    // delete, 3 is a separator, and 4 is move up.
    std::vector<const ActionMenuEntry*> commandOf;
    for (const ActionMenuEntry& entry : menu) {
        // Return on a row modifies it, and the entry says so.
        std::string caption = entry.caption;
        if (entry.command == ActionCommand::kModify)
            caption += "\tReturn";
        entries.push_back({caption, ActionCommandEnabled(entry.command, context), false});
        // The loop variable must stay a reference: the address is used after the loop and has to
        // point into the menu's own table, not at a copy.
        commandOf.push_back(&entry);
        if (entry.separatorAfter) {
            entries.push_back({{}, false, true});
            commandOf.push_back(nullptr);
        }
    }
    platform::IDesktop& desktop = platform::Desktop();
    const int chosen = desktop.PopupMenu(platform::HandleOf(window_), entries, desktop.CursorPos());
    // A negative result means nothing was chosen. The range is tested before either vector is
    // indexed, and separators and disabled entries are turned away too.
    if (chosen < 0 || std::size_t(chosen) >= entries.size() || commandOf[chosen] == nullptr ||
        !entries[chosen].enabled)
        return;
    RunActionCommand(commandOf[chosen]->command);
}

void ActionColumnPane::OpenTypeListContextMenu(const QPoint& at) {
    QListWidget* list = ui.actionTypeList;
    // The point is in viewport coordinates, so it is compared with the viewport's rectangle and
    // not with the list's. An empty list gets no menu.
    if (list->count() == 0 || !list->viewport()->rect().contains(at))
        return;
    // Below the last entry the last one is taken.
    QListWidgetItem* entry = list->itemAt(at);
    if (entry == nullptr)
        entry = list->item(list->count() - 1);
    // Done before the menu opens, because the add command takes its type from the list's
    // selection.
    list->setCurrentItem(entry);
    PopUpActionMenu(TypeListMenuEntries());
}

void ActionColumnPane::OpenReportContextMenu(const QPoint& at) {
    QTreeWidget* report = ui.actionReport;
    if (!report->viewport()->rect().contains(at))
        return;
    QTreeWidgetItem* row = report->itemAt(at);
    // Beside the rows `row` is null and the report is left without a current one, so add is the
    // one entry of the menu that can be enabled.
    report->setCurrentItem(row);
    // Current row and selection are separate in Qt, so the highlight is taken away as well.
    if (row == nullptr)
        report->clearSelection();
    PopUpActionMenu(ReportMenuEntries());
}

// --- the column ----------------------------------------------------------------------------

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
        // The product is cut to whole pixels: a height of 17 gives 20.4 and becomes 20.
        size.setHeight(int(size.height() * 1.2));
        return size;
    }
};

}  // namespace

ActionColumnPane::ActionColumnPane(MenuDocument& document, Ui::CDlgMenuEditor& form,
                                   QWidget* window, QObject* parent)
    : QObject(parent), document_(document), ui(form), window_(window) {
    connect(&document_, &MenuDocument::menuOpened, this, [this] { FillActionReport(nullptr); });
    connect(&document_, &MenuDocument::currentItemChanged, this, [this](CMenuItemData* item) {
        // Set before the report is refilled, so that the update after it keeps the row buttons off
        // until a row of the new item is focused; UpdateActionButtons releases it.
        rowButtonsHeld = true;
        if (item == nullptr)
            return;
        FillActionReport(item);
        UpdateActionButtons();
    });
    connect(&document_, &MenuDocument::actionsChanged, this, [this](CMenuItemData* item) {
        // A change made by this column is skipped, since ChangeActions shows it itself with the
        // right row focused and this call would lose that focus. Changes to an item that is not
        // current do not concern the report.
        if (!applying_ && item == document_.Current())
            ShowActions(*item, -1);
    });
    // A double-click on a type adds it; on an action's row (or Return on it) modifies it.
    connect(ui.actionTypeList, &QListWidget::itemDoubleClicked, this,
            [this] { RunIfEnabled(ActionCommand::kUseType); });
    connect(ui.actionReport, &QTreeWidget::itemDoubleClicked, this,
            [this] { RunIfEnabled(ActionCommand::kModify); });
    ui.actionReport->installEventFilter(this);
}

void ActionColumnPane::SetUp() {
    // Must come before the icons below are loaded, as their paths do not resolve until the
    // resources are registered.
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
    // Set before the height is measured below, since sizeHintForRow asks the delegate. A view does
    // not own its delegate, so the list is given as its parent.
    ui.actionTypeList->setItemDelegate(new TallRows(ui.actionTypeList));
    for (const std::string& name : GetActionRegistry()->Types()) {
        for (const std::string& piece : SplitText('_', name))
            ui.actionTypeList->addItem(QString::fromStdString(piece));
    }
    if (ui.actionTypeList->count() > 0) {
        // With the first type chosen, the add button works without a click in the list.
        ui.actionTypeList->setCurrentRow(0);
        // Every type shows at once, without scrolling: the list is as tall as its rows.
        const int height = ui.actionTypeList->sizeHintForRow(0) * ui.actionTypeList->count() +
                           2 * ui.actionTypeList->frameWidth();
        // Rows are taken to be as tall as the first: five rows of 24 pixels in a frame of 1 make
        // 122.
        ui.actionTypeList->setFixedHeight(height);
    }

    QHeaderView* header = ui.actionReport->header();
    header->setSectionsClickable(false);
    header->resizeSection(0, kNumberWidth);
    header->resizeSection(1, kTypeWidth);
    header->resizeSection(2, kParameterWidth);
    // The parameters take what is left (however narrow): no column reaches past the report's
    // right edge, so the report never scrolls sideways; a long parameter is elided.
    header->setMinimumSectionSize(24);
    header->setStretchLastSection(true);
    ui.actionReport->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // This also fires while the report is refilled, so UpdateActionButtons has to cope with a
    // report that is just being emptied.
    connect(ui.actionReport, &QTreeWidget::currentItemChanged, this,
            &ActionColumnPane::UpdateActionButtons, Qt::UniqueConnection);

    const std::pair<QToolButton*, ActionCommand> commands[] = {
        {ui.addAction, ActionCommand::kAdd},
        {ui.modifyAction, ActionCommand::kModify},
        {ui.deleteAction, ActionCommand::kDelete},
        {ui.moveActionUp, ActionCommand::kMoveUp},
        {ui.moveActionDown, ActionCommand::kMoveDown}};
    for (const auto& [button, command] : commands) {
        // The command is copied into the lambda because the array ends with SetUp. Qt cannot
        // recognise a lambda connected twice, so SetUp has to run once per pane; a second run
        // would make a click carry out its command twice.
        connect(button, &QToolButton::clicked, this,
                [this, command = command] { RunActionCommand(command); });
    }
    // Qt sends this signal when the widget's context menu policy is CustomContextMenu; for a
    // scrolling view the point is relative to the viewport.
    connect(ui.actionTypeList, &QListWidget::customContextMenuRequested, this,
            &ActionColumnPane::OpenTypeListContextMenu, Qt::UniqueConnection);

    connect(ui.actionReport, &QTreeWidget::customContextMenuRequested, this,
            &ActionColumnPane::OpenReportContextMenu, Qt::UniqueConnection);
}

void ActionColumnPane::Enable(bool on) {
    ui.actionTypeList->setEnabled(on);
    ui.actionReport->setEnabled(on);
    // The buttons come back as their rules last left them, not all on.
    QToolButton* const buttons[] = {ui.addAction, ui.modifyAction, ui.deleteAction, ui.moveActionUp,
                                    ui.moveActionDown};
    // The buttons stand in the order of buttonRule_. If the rules last allowed add alone,
    // switching the column off and on again brings back add alone.
    for (std::size_t i = 0; i < std::size(buttons); ++i)
        buttons[i]->setEnabled(on && buttonRule_[i]);
}

void ActionColumnPane::FillActionReport(const CMenuItemData* item) {
    QTreeWidget* report = ui.actionReport;
    // Deletes the rows, so a QTreeWidgetItem pointer taken earlier must not be used after this. If
    // a row was current, the change of the current row also runs UpdateActionButtons.
    report->clear();
    if (item != nullptr && !item->actions.empty()) {
        QList<QTreeWidgetItem*> rows;
        int number = 0;
        for (const ActionPair& action : item->actions) {
            // Numbers shown to the user start at 1, while row indexes start at 0. The rows are
            // made without a parent and belong to the report once added.
            rows.append(new QTreeWidgetItem(QStringList{QString::number(++number),
                                                        QString::fromStdString(action.type),
                                                        QString::fromStdString(action.parameter)}));
        }
        report->addTopLevelItems(rows);
        report->setAlternatingRowColors(true);
    } else {
        report->addTopLevelItem(new QTreeWidgetItem(QStringList{QString(), QString(), QString()}));
        report->setAlternatingRowColors(false);
        // With real rows the callers update the buttons after this call; the blank row does it
        // here, which covers an opened menu, where nothing else follows.
        UpdateActionButtons();
    }
    report->viewport()->update();
}

void ActionColumnPane::UpdateActionButtons() {
    const ActionContext context = CurrentActionContext();
    // Slot 0 is add, which needs an item but no focused row.
    buttonRule_[0] = context.itemCurrent;
    const bool rowRules = context.row >= 0 && !rowButtonsHeld;
    // In the order of slots 1 to 4 of buttonRule_. With the first of three rows focused, modify,
    // delete and down come on and up stays off.
    const ActionCommand rowCommands[] = {ActionCommand::kModify, ActionCommand::kDelete,
                                         ActionCommand::kMoveUp, ActionCommand::kMoveDown};
    for (std::size_t i = 0; i < std::size(rowCommands); ++i)
        buttonRule_[i + 1] = rowRules && ActionCommandEnabled(rowCommands[i], context);
    // The hold ends with the first pass that leaves the row buttons off, so the next focused row
    // switches them on.
    if (!rowRules)
        rowButtonsHeld = false;
    QToolButton* const buttons[] = {ui.addAction, ui.modifyAction, ui.deleteAction, ui.moveActionUp,
                                    ui.moveActionDown};
    for (std::size_t i = 0; i < std::size(buttons); ++i)
        buttons[i]->setEnabled(buttonRule_[i]);
}

void ActionColumnPane::ShowActions(const CMenuItemData& item, int index) {
    // The report shows the item again with the row of `index` focused (none when negative), so
    // the buttons of the row stay at hand for the next step.
    FillActionReport(&item);
    QTreeWidget* report = ui.actionReport;
    // Focusing a row sends currentItemChanged and so updates the buttons; an index outside the
    // report focuses nothing.
    if (index >= 0 && index < report->topLevelItemCount())
        report->setCurrentItem(report->topLevelItem(index));
    // Covers the case without a focused row, where no signal need have come.
    UpdateActionButtons();
}

void ActionColumnPane::ChangeActions(CMenuItemData* item, const CMenuItemData& changed,
                                     const char* text, int focus) {
    // Holds off the actionsChanged handler while the document takes the change, or the report
    // would be rebuilt twice.
    applying_ = true;
    document_.SetActions(item, changed.actions, QString::fromUtf8(text));
    applying_ = false;
    // Shown from the item and not from `changed`, so the report has what the document took. The
    // item pointer must still be valid after SetActions.
    ShowActions(*item, focus);
}

bool ActionColumnPane::ReportHoldsOtherActions() const {
    const CMenuItemData* item = document_.Current();
    if (item == nullptr)
        return false;
    for (int i = 0; i < ui.actionReport->topLevelItemCount(); ++i) {
        const RowPair pair = PairOf(ui.actionReport->topLevelItem(i));
        // The blank row and rows without a parameter do not count as actions. An action of the
        // item that no row shows is not looked for.
        if (!pair.type.empty() && !pair.parameter.empty() &&
            item->FindAction(pair.type, pair.parameter) < 0)
            return true;
    }
    return false;
}

void ActionColumnPane::ApplyReportRows() {
    CMenuItemData* item = document_.Current();
    if (item == nullptr)
        return;
    CMenuItemData changed;
    changed.actions = item->actions;
    for (int i = 0; i < ui.actionReport->topLevelItemCount(); ++i) {
        const RowPair pair = PairOf(ui.actionReport->topLevelItem(i));
        // Rows the item holds already can be offered again, since AddAction refuses a pair that is
        // there. An item with A and B and a report with A and C end up as A, B and C.
        if (!pair.type.empty() && !pair.parameter.empty())
            changed.AddAction(pair.type, pair.parameter);
    }
    // Here the flag keeps the report as it stands, focus included: its rows are the source of the
    // change and need no refill.
    applying_ = true;
    document_.SetActions(item, changed.actions, QStringLiteral("修改菜单项"));
    applying_ = false;
}

}  // namespace xui::editor
