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
    const int count = library_ != nullptr ? library_->MenuCount() : 0;
    for (int i = 0; i < count; ++i) {
        if (const xui::CMenuData* menu = library_->MenuAt(i))
            ui_.menuList->addItem(QString::fromStdString(menu->Name()));
    }
    if (ui_.menuList->count() > 0)
        ui_.menuList->setCurrentRow(0);
}

void CDlgChooseMenu::Confirm() {
    resultName_.clear();
    const QList<QListWidgetItem*> selected = ui_.menuList->selectedItems();
    if (!selected.isEmpty())
        resultName_ = selected.front()->text().toStdString();
    accept();
}

// The cancel button forgets the choice; Escape and the close box leave it as it was.
void CDlgChooseMenu::CancelButton() {
    resultName_.clear();
    reject();
}

namespace xui {

bool ChooseMenuName(zkv3d::WindowHandle owner, const CMenuDataListCtrl* library, int purpose,
                    std::string* name) {
    CDlgChooseMenu dialog(platform::WidgetOf(owner));
    dialog.SetLibrary(library);
    dialog.SetPurpose(purpose);
    if (platform::Desktop().RunModal(platform::HandleOf(&dialog)) != 1 ||
        dialog.ResultName().empty())
        return false;
    if (name != nullptr)
        *name = dialog.ResultName();
    return true;
}

}  // namespace xui
