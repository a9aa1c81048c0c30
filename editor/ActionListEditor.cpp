// The commands on the current item's actions: add, modify, delete, the four moves and run, from
// the five buttons and the two context menus of the action column.
#include <QListWidget>
#include <QTreeWidget>

#include <vector>

#include "actions/BuiltInTypes.h"
#include "actions/CCustomCmdCtrl.h"
#include "core/HostServices.h"
#include "editor/ActionCommands.h"
#include "editor/CDlgMenuEditor.h"
#include "editor/EditStep.h"
#include "menudata/ActionPair.h"
#include "menudata/CMenuItemData.h"
#include "menudata/MenuXml.h"
#include "platform/Desktop.h"
#include "platform/Text.h"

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

void Tell(CDlgMenuEditor& editor, const std::string& text, platform::MessageIcon icon) {
    platform::Desktop().ShowMessage(editor.Handle(), text, kApplicationTitle,
                                    platform::MessageButtons::kOk, icon,
                                    platform::MessageAnswer::kOk);
}

bool IsFlyThrough(const std::string& type) {
    return platform::EqualsNoCase(type, BuiltInTypes().flyThrough.GetDisplayName());
}

// The path-roaming type needs a path of the host: false (and the message) without one.
bool HasPathsFor(CDlgMenuEditor& editor, const std::string& type, bool fetchAlways) {
    if (!IsFlyThrough(type))
        return true;
    if (fetchAlways || editor.HostPaths().empty())
        editor.FetchHostPaths();
    if (!editor.HostPaths().empty())
        return true;
    Tell(editor, kNoPaths, platform::MessageIcon::kNone);
    return false;
}

// The registry's parameter request, after telling the user when no type has that name.
bool AskParameter(CDlgMenuEditor& editor, const std::string& type, std::string* parameter) {
    CCustomCmdCtrl* registry = GetActionRegistry();
    if (registry->FindType(type) == nullptr) {
        Tell(editor, kUnknownTypeBefore + type + kUnknownTypeAfter,
             platform::MessageIcon::kWarning);
        return false;
    }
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
        default:
            return "置底动作";
    }
}

struct RowPair {
    std::string type;
    std::string parameter;
};

RowPair PairOf(const QTreeWidgetItem* row) {
    return {row->text(1).toStdString(), row->text(2).toStdString()};
}

// The report shows the item again with the row of `index` focused (none when it is negative),
// so the buttons of the row stay at hand for the next step.
void ShowActions(CDlgMenuEditor& editor, const CMenuItemData& item, int index) {
    editor.FillActionReport(&item);
    QTreeWidget* report = editor.ui.actionReport;
    if (index >= 0 && index < report->topLevelItemCount())
        report->setCurrentItem(report->topLevelItem(index));
    editor.UpdateActionButtons();
}

}  // namespace

QTreeWidgetItem* CDlgMenuEditor::SelectedActionRow() const {
    QTreeWidgetItem* row = ui.actionReport->currentItem();
    if (row == nullptr || row->text(1).isEmpty())
        return nullptr;
    return row;
}

ActionContext CDlgMenuEditor::CurrentActionContext() const {
    ActionContext context;
    context.itemCurrent = FindCurrentItem() != nullptr;
    context.rows = ui.actionReport->topLevelItemCount();
    if (QTreeWidgetItem* row = SelectedActionRow())
        context.row = ui.actionReport->indexOfTopLevelItem(row);
    return context;
}

bool CDlgMenuEditor::FetchHostPaths() {
    hostPaths.clear();
    zkv3d::IFlyThroughPathService* paths = HostRecord().paths;
    if (paths == nullptr || !paths->GetPaths(&hostPaths))
        hostPaths.clear();
    return !hostPaths.empty();
}

void CDlgMenuEditor::RunActionCommand(ActionCommand command) {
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

void CDlgMenuEditor::AddSelectedType() {
    CMenuItemData* item = FindCurrentItem();
    if (item == nullptr)
        return;
    if (ui.actionTypeList->count() == 0) {
        Tell(*this, kNoTypes, platform::MessageIcon::kNone);
        return;
    }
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
    if (!HasPathsFor(*this, type, true))
        return;
    if (platform::EqualsNoCase(type, kFloodType))
        parameter = kFloodParameter;
    else if (!AskParameter(*this, type, &parameter))
        return;
    // A pair the item holds already is refused without a word; its row is focused instead.
    EditStep step(*this, "添加动作");
    const int added = item->AddAction(type, parameter);
    ShowActions(*this, *item, added >= 0 ? added : item->FindAction(type, parameter));
}

void CDlgMenuEditor::ModifySelectedAction() {
    CMenuItemData* item = FindCurrentItem();
    const QTreeWidgetItem* row = SelectedActionRow();
    if (item == nullptr || row == nullptr)
        return;
    const RowPair old = PairOf(row);
    if (old.parameter == kNoParameter) {
        Tell(*this, kNotModifiable, platform::MessageIcon::kError);
        return;
    }
    if (!HasPathsFor(*this, old.type, false))
        return;
    std::string parameter = old.parameter;
    if (!AskParameter(*this, old.type, &parameter))
        return;
    // Refused without a word when the new pair is there already.
    EditStep step(*this, "修改动作");
    item->ReplaceAction(old.type, old.type, old.parameter, parameter);
    const int index = item->FindAction(old.type, parameter);
    ShowActions(*this, *item, index >= 0 ? index : item->FindAction(old.type, old.parameter));
}

void CDlgMenuEditor::DeleteSelectedAction() {
    CMenuItemData* item = FindCurrentItem();
    const QTreeWidgetItem* row = SelectedActionRow();
    if (item == nullptr || row == nullptr)
        return;
    const RowPair pair = PairOf(row);
    EditStep step(*this, "删除动作");
    const int index = item->FindAction(pair.type, pair.parameter);
    if (index >= 0)
        item->actions.erase(item->actions.begin() + index);
    ShowActions(*this, *item, -1);
}

void CDlgMenuEditor::MoveSelectedAction(ActionCommand move) {
    CMenuItemData* item = FindCurrentItem();
    const QTreeWidgetItem* row = SelectedActionRow();
    if (item == nullptr || row == nullptr)
        return;
    const RowPair pair = PairOf(row);
    EditStep step(*this, MoveStepText(move));
    switch (move) {
        case ActionCommand::kMoveUp:
            item->MoveActionUp(pair.type, pair.parameter);
            break;
        case ActionCommand::kMoveDown:
            item->MoveActionDown(pair.type, pair.parameter);
            break;
        case ActionCommand::kMoveTop:
            item->MoveActionTop(pair.type, pair.parameter);
            break;
        case ActionCommand::kMoveBottom:
            item->MoveActionBottom(pair.type, pair.parameter);
            break;
        default:
            return;
    }
    ShowActions(*this, *item, item->FindAction(pair.type, pair.parameter));
}

void CDlgMenuEditor::RunSelectedAction() {
    const QTreeWidgetItem* row = SelectedActionRow();
    if (row == nullptr)
        return;
    // The action runs as shown in its row, whether or not the panel was applied to the item.
    const RowPair pair = PairOf(row);
    GetActionRegistry()->RunActionList(pair.type + "," + pair.parameter);
}

// --- the context menus ----------------------------------------------------------------------

void CDlgMenuEditor::PopUpActionMenu(std::span<const ActionMenuEntry> menu) {
    const ActionContext context = CurrentActionContext();
    std::vector<platform::MenuEntry> entries;
    std::vector<const ActionMenuEntry*> commandOf;
    for (const ActionMenuEntry& entry : menu) {
        entries.push_back({entry.caption, ActionCommandEnabled(entry.command, context), false});
        commandOf.push_back(&entry);
        if (entry.separatorAfter) {
            entries.push_back({{}, false, true});
            commandOf.push_back(nullptr);
        }
    }
    platform::IDesktop& desktop = platform::Desktop();
    const int chosen = desktop.PopupMenu(Handle(), entries, desktop.CursorPos());
    if (chosen < 0 || std::size_t(chosen) >= entries.size() || commandOf[chosen] == nullptr ||
        !entries[chosen].enabled)
        return;
    RunActionCommand(commandOf[chosen]->command);
}

void CDlgMenuEditor::OpenTypeListContextMenu(const QPoint& at) {
    QListWidget* list = ui.actionTypeList;
    if (list->count() == 0 || !list->viewport()->rect().contains(at))
        return;
    // Below the last entry the last one is taken.
    QListWidgetItem* entry = list->itemAt(at);
    if (entry == nullptr)
        entry = list->item(list->count() - 1);
    list->setCurrentItem(entry);
    PopUpActionMenu(TypeListMenuEntries());
}

void CDlgMenuEditor::OpenReportContextMenu(const QPoint& at) {
    QTreeWidget* report = ui.actionReport;
    if (!report->viewport()->rect().contains(at))
        return;
    QTreeWidgetItem* row = report->itemAt(at);
    report->setCurrentItem(row);
    if (row == nullptr)
        report->clearSelection();
    PopUpActionMenu(ReportMenuEntries());
}

}  // namespace xui::editor
