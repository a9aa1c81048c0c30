#pragma once
#include <QDialog>
#include <string>
#include <vector>

#include "ui_CDlgChooseMenu.h"
#include "zkv3d/view.h"

namespace xui {
class CMenuDataListCtrl;
}

// The small modal dialog that lists the names of the library's menus and returns the one the
// user picks. It only reads the library.
class CDlgChooseMenu : public QDialog {
    Q_OBJECT

public:
    // The purpose of loading a menu: the confirm button reads "加载" instead of "确定".
    static constexpr int kPurposeLoad = 2;

    explicit CDlgChooseMenu(QWidget* owner = nullptr);

    // The library whose menus are listed (not owned; null lists nothing). Set before showing.
    void SetLibrary(const xui::CMenuDataListCtrl* library) { library_ = library; }
    // Menus of the menu folder on disk that the library does not hold, listed after its own
    // and marked "(磁盘)"; and the start-up menu's name, marked "(启动菜单)". Set before showing.
    void SetDiskMenus(std::vector<std::string> names) { diskMenus_ = std::move(names); }
    void SetStartupMenu(std::string name) { startupMenu_ = std::move(name); }
    // What the choice is for (1 by default). Set before showing.
    void SetPurpose(int purpose) { purpose_ = purpose; }
    int Purpose() const { return purpose_; }
    // The chosen menu's name once the dialog has closed; empty until then, after the cancel
    // button, and when it was confirmed with no entry selected.
    const std::string& ResultName() const { return resultName_; }

protected:
    // The first showing runs the start-up: the confirm caption and the list of names.
    void showEvent(QShowEvent* event) override;

private:
    void StartUp();
    void Confirm();
    void CancelButton();

    Ui::CDlgChooseMenu ui_;
    const xui::CMenuDataListCtrl* library_ = nullptr;
    int purpose_ = 1;
    std::string resultName_;
    std::vector<std::string> diskMenus_;
    std::string startupMenu_;
    bool started_ = false;
};

namespace xui {
// Runs the dialog modally (through the desktop) over `library`; true, with `name` set, only when
// it was confirmed with a menu selected, so a caller changes nothing otherwise.
bool ChooseMenuName(zkv3d::WindowHandle owner, const CMenuDataListCtrl* library, int purpose,
                    std::string* name, const std::vector<std::string>& diskMenus = {},
                    const std::string& startupMenu = {});
}  // namespace xui
