// The editor's operations on the items of the open menu: adding a sub-item, inserting, copying
// and deleting an item, and the four moves. The tree's nodes follow the items, keeping their
// subtrees and expansion; each operation is one step of the menu's history.
#include <QTreeWidget>

#include "core/HostServices.h"
#include "editor/CDlgMenuEditor.h"
#include "editor/NewItemPlace.h"
#include "menudata/CMenuData.h"
#include "menudata/MenuXml.h"
#include "platform/Desktop.h"

namespace xui::editor {
namespace {

// An item would lie deeper than a menu file can hold and be read back.
constexpr const char* kTooDeepToAdd = "菜单层次太深,不能再添加下一级菜单项!";
constexpr const char* kRefusedStatus = "未执行:请先改正菜单项参数";

// The items of a subtree, itself included.
int CountItems(const CMenuItemData& item) {
    int count = 1;
    for (const auto& child : item.children) {
        if (child != nullptr)
            count += CountItems(*child);
    }
    return count;
}

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

void CDlgMenuEditor::TellTooDeep() {
    platform::Desktop().ShowMessage(Handle(), kTooDeepToAdd, kApplicationTitle,
                                    platform::MessageButtons::kOk, platform::MessageIcon::kWarning,
                                    platform::MessageAnswer::kOk);
    Report(QString::fromUtf8(kTooDeepToAdd));
}

bool CDlgMenuEditor::ApplyPendingEdits() {
    StepScope step(*document_, "修改菜单项");
    if (!panel_->ApplyPendingEdits()) {
        Report(QString::fromUtf8(kRefusedStatus));
        return false;
    }
    actions_->ApplyReportRows();
    return true;
}

bool CDlgMenuEditor::ApplyEditsIfAny() {
    // Without an edit in the panel or a row of the report to add, nothing is applied, so a
    // selection change costs nothing in proportion to the menu.
    if (!panel_->HoldsEdit() && !actions_->ReportHoldsOtherActions())
        return true;
    return ApplyPendingEdits();
}

void CDlgMenuEditor::SelectNew(QTreeWidgetItem* node) {
    SelectNode(node);
    ui.menuTree->scrollToItem(node);
    if (ui.menuTree->topLevelItemCount() > 0)
        EnablePanel(true);
}

void CDlgMenuEditor::AddSubItem() {
    if (CurrentMenu() == nullptr)
        NewMenu();
    CMenuData* menu = CurrentMenu();
    if (menu == nullptr || menu->root == nullptr || !ApplyPendingEdits())
        return;
    CMenuItemData* current = FindCurrentItem();
    CMenuItemData* parent = current != nullptr ? current : menu->root.get();
    if (!CanAddLevelBelow(*parent)) {
        TellTooDeep();
        return;
    }
    StepScope step(*document_, "添加子菜单项");
    auto item = std::make_unique<CMenuItemData>();
    item->name = NextFreeName(&document_->Counters().newSubItem, kNewSubItemPrefix,
                              [&](const std::string& n) { return menu->ChildHasName(parent, n); });
    const QString text = QStringLiteral("添加子菜单项");
    const int row = int(parent->children.size());
    PlaceNewItem(item.get(), *parent, row);
    CMenuItemData* added = document_->InsertItem(parent, row, std::move(item), text);
    // The first sub-item also gives its parent the way back, below the level's last button.
    if (current != nullptr) {
        CMenuItemData* back = document_->EnsureReturnChild(current, text);
        ItemPlace place;
        if (back != nullptr && PlaceOfNewItem(*current, back->IndexInParent(), &place)) {
            ItemFields fields = FieldsOf(*back);
            fields.x = place.x;
            fields.y = place.y;
            fields.hAlign = place.hAlign;
            fields.vAlign = place.vAlign;
            document_->SetFields(back, fields, text);
        }
    }
    SelectNew(tree_->NodeOf(added));
    Report(QStringLiteral("已添加子菜单项 %1").arg(Q(added->name)));
}

void CDlgMenuEditor::InsertItem() {
    if (CurrentMenu() == nullptr)
        NewMenu();
    CMenuData* menu = CurrentMenu();
    if (menu == nullptr || menu->root == nullptr || !ApplyPendingEdits())
        return;
    CMenuItemData* current = FindCurrentItem();
    CMenuItemData* parent =
        current != nullptr && current->parent != nullptr ? current->parent : menu->root.get();
    if (!CanAddLevelBelow(*parent)) {
        TellTooDeep();
        return;
    }
    StepScope step(*document_, "插入菜单项");
    auto item = std::make_unique<CMenuItemData>();
    item->name = NextFreeName(&document_->Counters().newItem, kNewItemPrefix,
                              [&](const std::string& n) { return menu->ChildHasName(parent, n); });
    // Right after the current item; at the end of the top level without one.
    const int row =
        current != nullptr ? current->IndexInParent() + 1 : int(parent->children.size());
    PlaceNewItem(item.get(), *parent, row);
    CMenuItemData* inserted =
        document_->InsertItem(parent, row, std::move(item), QStringLiteral("插入菜单项"));
    SelectNew(tree_->NodeOf(inserted));
    Report(QStringLiteral("已插入 %1").arg(Q(inserted->name)));
}

void CDlgMenuEditor::CopyItem() {
    if (FindCurrentItem() == nullptr || !ApplyPendingEdits())
        return;
    CMenuData* menu = CurrentMenu();
    CMenuItemData* current = FindCurrentItem();
    if (menu == nullptr || current == nullptr)
        return;
    CMenuItemData* parent = current->parent != nullptr ? current->parent : menu->root.get();
    auto copy = std::make_unique<CMenuItemData>();
    copy->DeepCopy(current, false);
    copy->name = CopyName(current->name,
                          [&](const std::string& n) { return menu->ChildHasName(parent, n); });
    if (!FitsBelow(*parent, *copy)) {
        TellTooDeep();
        return;
    }
    StepScope step(*document_, "复制菜单项");
    // The copy's nodes open and close as the original's do.
    CMenuItemData* copied =
        document_->InsertItem(parent, current->IndexInParent() + 1, std::move(copy),
                              QStringLiteral("复制菜单项"), tree_->ExpansionBelow(*current));
    menu->RenumberAll();
    SelectNew(tree_->NodeOf(copied));
    Report(QStringLiteral("已复制 %1 个菜单项").arg(CountItems(*copied)));
}

void CDlgMenuEditor::DeleteItem() {
    RemoveCurrentItem("删除菜单项");
}

void CDlgMenuEditor::RemoveCurrentItem(const char* text) {
    CMenuData* menu = CurrentMenu();
    if (menu == nullptr || menu->root == nullptr)
        return;
    CMenuItemData* item = FindCurrentItem();
    if (item == nullptr || tree_->NodeOf(item) == nullptr)
        return;
    // The panel's edits belong to the item that goes: they go with it. The tree then selects a
    // neighbour, which the panel shows.
    const QString name = Q(item->name);
    const int count = CountItems(*item);
    document_->RemoveItem(item, QString::fromUtf8(text));
    Report(QStringLiteral("已删除 %1 (%2 个菜单项)").arg(name).arg(count));
    if (ui.menuTree->topLevelItemCount() == 0) {
        EnablePanel(false);
        actions_->FillActionReport(nullptr);
    }
}

void CDlgMenuEditor::MoveItem(EditorCommand move) {
    CMenuItemData* item = FindCurrentItem();
    if (item == nullptr || !ApplyPendingEdits())
        return;
    item = FindCurrentItem();
    if (item == nullptr || item->parent == nullptr)
        return;
    const int from = item->IndexInParent();
    const int last = int(item->parent->children.size()) - 1;
    int to = from;
    switch (move) {
        case EditorCommand::kMoveUp:
            to = from - 1;
            break;
        case EditorCommand::kMoveDown:
            to = from + 1;
            break;
        case EditorCommand::kMoveTop:
            to = 0;
            break;
        case EditorCommand::kMoveBottom:
            to = last;
            break;
        default:
            break;
    }
    if (to < 0 || to > last || to == from) {
        Report(QStringLiteral("%1 已在那里,未移动").arg(Q(item->name)));
        return;
    }
    if (document_->MoveItem(item, item->parent, to, QStringLiteral("移动菜单项"))) {
        ui.menuTree->scrollToItem(tree_->NodeOf(item));
        Report(QStringLiteral("已移动 %1 到第 %2 位").arg(Q(item->name)).arg(to + 1));
    }
}

}  // namespace xui::editor
