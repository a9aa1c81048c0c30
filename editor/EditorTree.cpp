// The editor's side of the menu tree: opening and showing a menu, the current item, selecting
// an item, and what the panels do around a change of the selection.
#include <QLineEdit>
#include <QTreeWidget>

#include "editor/CDlgMenuEditor.h"
#include "editor/MenuTree.h"
#include "menudata/CMenuData.h"
#include "menudata/CMenuDataListCtrl.h"

namespace xui::editor {

void CDlgMenuEditor::OpenMenu(CMenuData* menu) {
    currentMenu = menu;
    // Another menu, or the same one anew: its history starts here.
    history->Fresh();
    ShowMenu();
    SelectItem(nullptr);
}

void CDlgMenuEditor::OpenFirstMenuIfNone() {
    if (currentMenu != nullptr)
        return;
    OpenMenu(GetMenuLibrary()->MenuAt(0));
}

void CDlgMenuEditor::ShowMenu() {
    ClearPanel();
    if (currentMenu != nullptr && currentMenu->root != nullptr) {
        ui.menuName->setReadOnly(false);
        FillTree(ui.menuTree, *currentMenu->root);
        ShowText(ui.menuName, currentMenu->Name());
    } else {
        ui.menuName->setReadOnly(true);
    }
}

void CDlgMenuEditor::ClearPanel() {
    // Emptying the tree moves no selection through the checks: the nodes simply go.
    ui.menuTree->clear();
    for (QLineEdit* field :
         {ui.menuName, ui.itemName, ui.normalPic, ui.hoverPic, ui.downPic, ui.tipText})
        ShowText(field, std::string());
    itemNameValue.clear();
    xValue = 0;
    yValue = 0;
    ShowText(ui.offsetX, "0");
    ShowText(ui.offsetY, "0");
    FillActionReport(nullptr);
}

CMenuItemData* CDlgMenuEditor::FindCurrentItem() const {
    if (currentMenu == nullptr)
        return nullptr;
    return ItemOfNode(ui.menuTree->currentItem());
}

QTreeWidgetItem* CDlgMenuEditor::SelectItem(const CMenuItemData* item) {
    if (item == nullptr || currentMenu == nullptr)
        return nullptr;
    QTreeWidgetItem* node = FindNode(ui.menuTree, currentMenu->root.get(), item);
    if (node != nullptr)
        SelectNode(node);
    return node;
}

bool CDlgMenuEditor::SelectNode(QTreeWidgetItem* node) {
    if (ui.menuTree->currentItem() != node)
        ui.menuTree->setCurrentItem(node);
    return ui.menuTree->currentItem() == node;
}

void CDlgMenuEditor::EnablePanel(bool on) {
    for (QWidget* control : std::initializer_list<QWidget*>{
             ui.itemName,        ui.offsetX,        ui.hAlignLeft,     ui.hAlignCentre,
             ui.hAlignRight,     ui.offsetY,        ui.vAlignTop,      ui.vAlignMiddle,
             ui.vAlignBottom,    ui.normalPic,      ui.hoverPic,       ui.downPic,
             ui.chooseNormalPic, ui.chooseHoverPic, ui.chooseDownPic,  ui.defaultPics,
             ui.widthAuto,       ui.widthFixed,     ui.picWidth,       ui.tipText,
             ui.tipPos,          ui.actionTypeList, ui.addAction,      ui.modifyAction,
             ui.deleteAction,    ui.moveActionUp,   ui.moveActionDown, ui.actionReport})
        control->setEnabled(on);
}

bool CDlgMenuEditor::MayLeaveItem(const QModelIndex&) {
    // The editor moving nodes itself has checked and applied the panel before.
    if (rebuildingTree)
        return true;
    return ApplyPendingEdits();
}

void CDlgMenuEditor::SelectionChanged() {
    rowButtonsHeld = true;
    // An empty selection leaves the panel as it was; its edits then reach no item.
    ShowItem();
}

}  // namespace xui::editor
