/*
 * Fills a list with menu names from the library and then from disk, and hands back the one
 * confirmed. ChooseMenuName passes in every input before it runs the dialog, because the list is
 * built once, at the first showing. Names travel as item data beside the visible text, so Confirm
 * gets the bare name whatever marks the row shows.
 */
#include "editor/CDlgChooseMenu.h"

#include "menudata/CMenuDataListCtrl.h"
#include "platform/Desktop.h"
#include "platform/WidgetHandle.h"

CDlgChooseMenu::CDlgChooseMenu(QWidget* owner) : QDialog(owner) {
    ui_.setupUi(this);
    connect(ui_.confirmButton, &QPushButton::clicked, this, &CDlgChooseMenu::Confirm);
    connect(ui_.cancelButton, &QPushButton::clicked, this, &CDlgChooseMenu::CancelButton);
}

void CDlgChooseMenu::showEvent(QShowEvent* event) {
    if (!started_) {
        started_ = true;
        StartUp();
    }
    QDialog::showEvent(event);
}

void CDlgChooseMenu::StartUp() {
    ui_.confirmButton->setText(purpose_ == kPurposeLoad ? QStringLiteral("加载")
                                                        : QStringLiteral("确定"));
    ui_.menuList->clear();
    // Each entry holds the menu's name; its text adds where the menu is and whether it starts.
    const auto add = [this](const std::string& name, bool onDisk) {
        QString text = QString::fromStdString(name);
        if (onDisk)
            text += QStringLiteral(" (磁盘)");
        // Both marks can follow one name: a disk menu "A" that is also the start-up menu reads "A
        // (磁盘) (启动菜单)". With no start-up name set, no row is marked, not even one whose name is
        // empty.
        if (!startupMenu_.empty() && name == startupMenu_)
            text += QStringLiteral(" (启动菜单)");
        auto* entry = new QListWidgetItem(text, ui_.menuList);
        entry->setData(Qt::UserRole, QString::fromStdString(name));
    };
    const int count = library_ != nullptr ? library_->MenuCount() : 0;
    for (int i = 0; i < count; ++i) {
        // Null slots are skipped, so a row number need not equal the library index.
        if (const xui::CMenuData* menu = library_->MenuAt(i))
            add(menu->Name(), false);
    }
    for (const std::string& name : diskMenus_)
        add(name, true);
    if (ui_.menuList->count() > 0)
        ui_.menuList->setCurrentRow(0);
}

void CDlgChooseMenu::Confirm() {
    // Cleared first, so confirming with nothing selected yields an empty name.
    resultName_.clear();
    const QList<QListWidgetItem*> selected = ui_.menuList->selectedItems();
    if (!selected.isEmpty())
        resultName_ = selected.front()->data(Qt::UserRole).toString().toStdString();
    accept();
}

// The cancel button forgets the choice; Escape and the close box leave it as it was.
void CDlgChooseMenu::CancelButton() {
    resultName_.clear();
    reject();
}

namespace xui {

bool ChooseMenuName(zkv3d::WindowHandle owner, const CMenuDataListCtrl* library, int purpose,
                    std::string* name, const std::vector<std::string>& diskMenus,
                    const std::string& startupMenu) {
    CDlgChooseMenu dialog(platform::WidgetOf(owner));
    dialog.SetLibrary(library);
    dialog.SetDiskMenus(diskMenus);
    dialog.SetStartupMenu(startupMenu);
    dialog.SetPurpose(purpose);
    // Confirm accepts even without a selection, so acceptance (1, QDialog::Accepted) alone does
    // not prove a choice.
    if (platform::Desktop().RunModal(platform::HandleOf(&dialog)) != 1 ||
        dialog.ResultName().empty())
        return false;
    if (name != nullptr)
        *name = dialog.ResultName();
    return true;
}

}  // namespace xui
