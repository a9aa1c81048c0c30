// The editor's operations on whole menus: new, choose, delete, save, export, import, inserting a
// menu file as a submenu, and the menu on the 3D view (preview, restore, clear).
#include <algorithm>
#include <memory>
#include <vector>

#include <QAction>
#include <QPushButton>
#include <QTreeWidget>

#include "core/FileFunctions.h"
#include "core/HostServices.h"
#include "core/Settings.h"
#include "editor/CDlgChooseMenu.h"
#include "editor/CDlgMenuEditor.h"
#include "editor/NewItemPlace.h"
#include "menudata/CMenuData.h"
#include "menudata/CMenuDataListCtrl.h"
#include "menudata/MenuFile.h"
#include "menudata/MenuXml.h"
#include "onscreen/CVexaMenu.h"
#include "platform/Desktop.h"
#include "platform/FileErrors.h"
#include "platform/Files.h"
#include "platform/ResourceSwitch.h"

namespace xui::editor {
namespace {

using platform::MessageAnswer;
using platform::MessageButtons;
using platform::MessageIcon;

// The start-up menu's settings, in the host's settings file.
constexpr const char* kUiSection = "UI";
constexpr const char* kShowMenuKey = "ShowSysUI";
constexpr const char* kStartupMenuKey = "DefaultUIMenuFolder";

// The menu file chooser of import and insert.
constexpr const char* kOpenCaption = "打开";
constexpr const char* kMenuFilter = "mnu 文件(*.mnu)";
constexpr const char* kMenuExtension = "mnu";

// Messages and questions.
constexpr const char* kAskDelete = "删除后无法恢复,确定删除?";
constexpr const char* kAskOverwrite = "已经存在同名菜单,是否覆盖?";
constexpr const char* kOnlyMnuImport = "只能导入mnu文件!";
constexpr const char* kOnlyMnuInsert = "只能插入mnu菜单文件!";
constexpr const char* kImportFailed = "导入失败:";
constexpr const char* kExportFailed = "导出失败:";
constexpr const char* kInsertFailed = "插入失败:";
constexpr const char* kSaveFailed = "保存失败:";
// A start-up menu written whose settings could not be: the file's name follows.
constexpr const char* kStartupNotStored = "启动菜单无法保存到配置文件:";

// The status line.
constexpr const char* kSavedStatus = "已保存 %1";
constexpr const char* kSavedStartupStatus = "已保存 %1,已设为启动菜单";
constexpr const char* kNowStartupStatus = "%1 已设为启动菜单";
constexpr const char* kNewMenuStatus = "已新建菜单 %1";
constexpr const char* kDeletedMenuStatus = "已删除菜单 %1";
constexpr const char* kExportedStatus = "已导出 %1 到 %2";
constexpr const char* kPreviewStatus = "已将 %1 应用到屏幕";
constexpr const char* kPreviewEmptyStatus = "菜单没有菜单项,已清除屏幕菜单";
constexpr const char* kRestoredStatus = "已恢复默认菜单";
constexpr const char* kClearedStatus = "已清除屏幕菜单";
constexpr const char* kInsertedExternalStatus = "已插入外部菜单 %1";
constexpr const char* kCancelledStatus = "已取消";
constexpr const char* kNoMenuStatus = "没有打开的菜单,未保存";
constexpr const char* kRefusedStatus = "未执行:请先改正菜单项参数";
constexpr const char* kSaveFailedStatus = "保存失败";

MessageAnswer Tell(CDlgMenuEditor& editor, const std::string& text, MessageIcon icon,
                   MessageButtons buttons = MessageButtons::kOk,
                   MessageAnswer defaultAnswer = MessageAnswer::kOk) {
    return platform::Desktop().ShowMessage(editor.Handle(), text, kApplicationTitle, buttons, icon,
                                           defaultAnswer);
}

// The text after the file name's last "." (case kept); empty without one.
std::string ExtensionOf(const std::string& path) {
    const std::string name = FileName(path);
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

bool HasItems(const CMenuData& menu) {
    if (menu.root == nullptr)
        return false;
    for (const auto& child : menu.root->children) {
        if (child != nullptr)
            return true;
    }
    return false;
}

// The file the user picks for import or insert, starting in the menu folder, where the
// menus are; empty when cancelled.
std::string ChooseMenuFile(CDlgMenuEditor& editor) {
    std::string start;
    if (!MenuFolder(&start) || !platform::IsFolder(start))
        start.clear();
    return platform::Desktop().ChooseOpenFile(editor.Handle(), kOpenCaption, kMenuFilter, start);
}

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// Deletes the menu's folder in the menu folder: only the entry named exactly after the menu
// right inside the menu folder, and a link there only as a link. A name that names no single
// folder ("..", "a/b") deletes nothing, so no other menu and nothing outside is touched.
void DeleteMenuFolder(const std::string& name) {
    std::string menuFolder;
    if (!IsMenuName(name) || !MenuFolder(&menuFolder))
        return;
    const std::string folder = menuFolder + "/" + name;
    if (platform::IsLink(folder))
        platform::RemoveFile(folder);
    else if (platform::IsFolder(folder))
        DeleteFolder(folder);
}

// The menus saved in the menu folder (a folder NAME holding NAME.mnu) that the library does not
// hold, by name.
std::vector<std::string> MenusOnDiskOnly(const CMenuDataListCtrl& library) {
    std::vector<std::string> names;
    std::string folder;
    if (!MenuFolder(&folder) || !platform::ListFolder(folder, &names))
        return {};
    std::erase_if(names, [&](const std::string& name) {
        return !IsMenuName(name) || library.HasMenu(name) ||
               !platform::IsReadableFile(folder + "/" + name + "/" + name + "." + kMenuExtension);
    });
    std::sort(names.begin(), names.end());
    return names;
}

std::string StartupMenuName() {
    SetSettingsFile(kHostSettingsFile);
    return ReadSetting(kUiSection, kStartupMenuKey, "", false);
}

}  // namespace

void CDlgMenuEditor::ConnectCommands() {
    const std::pair<QAction*, void (CDlgMenuEditor::*)()> commands[] = {
        {ui.actionNewMenu, &CDlgMenuEditor::NewMenu},
        {ui.actionImportMenu, &CDlgMenuEditor::ImportMenu},
        {ui.actionSave, &CDlgMenuEditor::SaveMenu},
        {ui.actionExport, &CDlgMenuEditor::ExportMenu},
        {ui.actionChooseMenu, &CDlgMenuEditor::ChooseMenu},
        {ui.actionDeleteMenu, &CDlgMenuEditor::DeleteCurrentMenu},
        {ui.actionAddSubItem, &CDlgMenuEditor::AddSubItem},
        {ui.actionInsertItem, &CDlgMenuEditor::InsertItem},
        {ui.actionCopyItem, &CDlgMenuEditor::CopyItem},
        {ui.actionDeleteItem, &CDlgMenuEditor::DeleteItem},
        {ui.actionRestoreDefault, &CDlgMenuEditor::RestoreDefaultMenu},
        {ui.actionInsertExternal, &CDlgMenuEditor::InsertExternalMenu},
        {ui.actionClearScreen, &CDlgMenuEditor::ClearScreenMenu},
    };
    for (const auto& [action, run] : commands)
        connect(action, &QAction::triggered, this, [this, run = run] { (this->*run)(); });
    const std::pair<QAction*, EditorCommand> moves[] = {
        {ui.actionMoveUp, EditorCommand::kMoveUp},
        {ui.actionMoveDown, EditorCommand::kMoveDown},
        {ui.actionMoveTop, EditorCommand::kMoveTop},
        {ui.actionMoveBottom, EditorCommand::kMoveBottom}};
    for (const auto& [action, move] : moves)
        connect(action, &QAction::triggered, this, [this, move = move] { MoveItem(move); });
    connect(ui.actionPreview, &QAction::triggered, this, [this] { Preview(); });
    connect(ui.applyToScreen, &QPushButton::clicked, this, &CDlgMenuEditor::ApplyToScreen);
}

// --- the menu on the 3D view ----------------------------------------------------------------

bool CDlgMenuEditor::Preview() {
    CMenuData* menu = CurrentMenu();
    if (menu == nullptr || !HasItems(*menu)) {
        ClearScreenMenu();
        Report(QString::fromUtf8(kPreviewEmptyStatus));
        return true;
    }
    if (!ApplyPendingEdits()) {
        Report(QString::fromUtf8(kRefusedStatus));
        return false;
    }
    // The screen shows the menu itself; later edits reach it with the next preview, or at once
    // in the layout mode, which keeps showing the current item's level.
    GetOnScreenMenu()->ShowOnScreen(menu);
    SetPreviewed(true);
    SetUnsavedPreview(true);
    layout_->ShowCurrentLevel();
    Report(QString::fromUtf8(kPreviewStatus).arg(Q(menu->Name())));
    return true;
}

void CDlgMenuEditor::ApplyToScreen() {
    if (Preview())
        panel_->RefreshWidth();
}

void CDlgMenuEditor::ClearScreenMenu() {
    layout_->SetOn(false);
    GetOnScreenMenu()->ClearScreen();
    Report(QString::fromUtf8(kClearedStatus));
}

void CDlgMenuEditor::RestoreDefaultMenu() {
    if (!Previewed())
        return;
    // The screen shows another menu: its clicks are its actions'.
    layout_->SetOn(false);
    // A menu file that can no longer be read leaves no preview behind either.
    if (onScreenMenuFile.empty() || !GetOnScreenMenu()->LoadStartupMenu(onScreenMenuFile))
        ClearScreenMenu();
    SetPreviewed(false);
    Report(QString::fromUtf8(kRestoredStatus));
}

// --- writing ---------------------------------------------------------------------------------

bool CDlgMenuEditor::WriteMenu() {
    CMenuData* currentMenu = CurrentMenu();
    if (currentMenu == nullptr)
        return false;
    std::string folder;
    if (!MenuFolder(&folder)) {
        currentMenu->errorText = kErrCannotCreate;
        return false;
    }
    EnsureFolder(folder);
    // The menu's folder is replaced without asking, whole or not at all.
    if (!SaveToFolder(*currentMenu, folder, true))
        return false;
    // What is on disk now is where the history starts.
    document_->Fresh();
    return true;
}

bool CDlgMenuEditor::SaveAsStartupMenu() {
    CMenuData* currentMenu = CurrentMenu();
    if (currentMenu == nullptr || !WriteMenu())
        return false;
    SetSettingsFile(kHostSettingsFile);
    // Both keys in one replacement of the file, under its lock.
    if (!WriteSettings(kUiSection, {{kShowMenuKey, "1"}, {kStartupMenuKey, currentMenu->Name()}})) {
        currentMenu->errorText = std::string(kStartupNotStored) + FileName(kHostSettingsFile) +
                                 " (" + platform::FileErrorText(SettingsWriteError()) + ")";
        return false;
    }
    return true;
}

bool CDlgMenuEditor::SaveAsStartupMenuReporting() {
    // Without a menu there is nothing to write, and nothing left unsaved.
    if (CurrentMenu() == nullptr)
        return true;
    if (SaveAsStartupMenu()) {
        Report(QString::fromUtf8(kNowStartupStatus).arg(Q(CurrentMenu()->Name())));
        return true;
    }
    Tell(*this, kSaveFailed + CurrentMenu()->errorText, MessageIcon::kError);
    Report(QString::fromUtf8(kSaveFailedStatus) + QStringLiteral(": ") +
           Q(CurrentMenu()->errorText));
    return false;
}

bool CDlgMenuEditor::SaveChanges() {
    CMenuData* menu = CurrentMenu();
    if (menu == nullptr)
        return true;
    // Only a preview makes the menu the start-up menu; otherwise it is written where it lives.
    const bool startup = UnsavedPreview();
    const bool saved = startup ? SaveAsStartupMenu() : WriteMenu();
    if (!saved) {
        Tell(*this, kSaveFailed + menu->errorText, MessageIcon::kError);
        Report(QString::fromUtf8(kSaveFailedStatus) + QStringLiteral(": ") + Q(menu->errorText));
        return false;
    }
    // A failed save leaves the preview unsaved, so closing asks again.
    if (startup)
        SetUnsavedPreview(false);
    Report(QString::fromUtf8(startup ? kSavedStartupStatus : kSavedStatus).arg(Q(menu->Name())));
    return true;
}

void CDlgMenuEditor::SaveMenu() {
    if (CurrentMenu() == nullptr) {
        Report(QString::fromUtf8(kNoMenuStatus));
        return;
    }
    if (!ApplyPendingEdits()) {
        Report(QString::fromUtf8(kRefusedStatus));
        return;
    }
    SaveChanges();
}

void CDlgMenuEditor::ExportMenu() {
    CMenuData* currentMenu = CurrentMenu();
    if (!ApplyPendingEdits() || currentMenu == nullptr)
        return;
    const std::string folder = ChooseFolder(Handle());
    if (folder.empty()) {
        Report(QString::fromUtf8(kCancelledStatus));
        return;
    }
    // An existing folder of the menu's name there is replaced only when the user agrees.
    if (!SaveToFolder(*currentMenu, folder, false)) {
        Tell(*this, kExportFailed + currentMenu->errorText, MessageIcon::kError);
        Report(QString::fromUtf8(kExportFailed) + Q(currentMenu->errorText));
        return;
    }
    if (SaveAsStartupMenuReporting())
        Report(QString::fromUtf8(kExportedStatus).arg(Q(currentMenu->Name()), Q(folder)) +
               QStringLiteral(",") +
               QString::fromUtf8(kNowStartupStatus).arg(Q(currentMenu->Name())));
}

// --- changing the open menu ------------------------------------------------------------------

void CDlgMenuEditor::NewMenu() {
    if (!ApplyPendingEdits())
        return;
    CMenuDataListCtrl* library = GetMenuLibrary();
    const std::string name =
        NextFreeName(&document_->Counters().newMenu, kNewMenuPrefix,
                     [&](const std::string& n) { return library->HasMenu(n); });
    CMenuData* menu = library->CreateMenu(name);
    if (menu == nullptr)
        return;
    OpenMenu(menu);
    // No item yet: the panel waits for the first one.
    EnablePanel(false);
    ClearScreenMenu();
    Report(QString::fromUtf8(kNewMenuStatus).arg(Q(name)));
}

void CDlgMenuEditor::ChooseMenu() {
    if (!ApplyPendingEdits())
        return;
    CMenuDataListCtrl* library = GetMenuLibrary();
    std::string name;
    {
        CResourceSwitch resources;
        // Confirmed without a name, the dialog changes nothing.
        if (!ChooseMenuName(Handle(), library, CDlgChooseMenu::kPurposeLoad, &name,
                            MenusOnDiskOnly(*library), StartupMenuName())) {
            Report(QString::fromUtf8(kCancelledStatus));
            return;
        }
    }
    CMenuData* menu = library->FindMenu(name);
    if (menu == nullptr) {
        // A menu of the menu folder the library did not hold: read now, then held.
        std::string folder;
        auto read = std::make_unique<CMenuData>();
        if (!IsMenuName(name) || !MenuFolder(&folder) ||
            !LoadFile(*read, folder + "/" + name + "/" + name + "." + kMenuExtension, true)) {
            Tell(*this, kImportFailed + read->errorText, MessageIcon::kError);
            Report(QString::fromUtf8(kImportFailed) + Q(read->errorText));
            return;
        }
        read->root->name = name;
        menu = read.get();
        if (!library->AddMenu(read))
            return;
    }
    OpenMenu(menu);
    EnablePanel(ui.menuTree->topLevelItemCount() > 0);
    Preview();
    SaveAsStartupMenuReporting();
}

void CDlgMenuEditor::DeleteCurrentMenu() {
    CMenuData* currentMenu = CurrentMenu();
    if (currentMenu == nullptr)
        return;
    // The folder to delete is that of the name the menu had, before a name typed into the
    // panel applies.
    const std::string folderName = currentMenu->Name();
    if (!ApplyPendingEdits())
        return;
    if (Tell(*this, kAskDelete, MessageIcon::kWarning, MessageButtons::kYesNo,
             MessageAnswer::kNo) != MessageAnswer::kYes)
        return;
    // The library tells the editor and the screen before the menu ends (ForgetMenu).
    GetMenuLibrary()->RemoveMenu(currentMenu->Name());
    document_->Open(nullptr);
    panel_->ResetPanelDefaults();
    DeleteMenuFolder(folderName);
    ClearScreenMenu();
    EnablePanel(false);
    Report(QString::fromUtf8(kDeletedMenuStatus).arg(Q(folderName)));
}

void CDlgMenuEditor::ImportMenu() {
    if (!ApplyPendingEdits())
        return;
    const std::string file = ChooseMenuFile(*this);
    if (file.empty())
        return;
    if (ExtensionOf(file) != kMenuExtension) {
        Tell(*this, kOnlyMnuImport, MessageIcon::kInformation);
        return;
    }
    // The menu is named after the file, and its folder after the menu: a title like ".." (of
    // "...mnu") would name the menu folder's parent.
    const std::string title = FileTitle(file);
    if (!IsMenuName(title)) {
        Tell(*this, std::string(kImportFailed) + kErrBadFolderName + title, MessageIcon::kError);
        return;
    }
    auto menu = std::make_unique<CMenuData>();
    if (!LoadFile(*menu, file, true)) {
        Tell(*this, kImportFailed + menu->errorText, MessageIcon::kError);
        return;
    }
    menu->root->name = title;
    CMenuDataListCtrl* library = GetMenuLibrary();
    if (library->HasMenu(title)) {
        if (Tell(*this, kAskOverwrite, MessageIcon::kQuestion, MessageButtons::kYesNo,
                 MessageAnswer::kNo) != MessageAnswer::kYes)
            return;
        // The editor and the screen let go of the old menu as it ends.
        library->RemoveMenu(title);
    }
    CMenuData* imported = menu.get();
    if (!library->AddMenu(menu))
        return;
    OpenMenu(imported);
    Preview();
    SaveAsStartupMenuReporting();
    if (ui.menuTree->topLevelItemCount() > 0)
        SelectNode(ui.menuTree->topLevelItem(0));
    EnablePanel(true);
}

void CDlgMenuEditor::InsertExternalMenu() {
    CMenuData* currentMenu = CurrentMenu();
    if (currentMenu == nullptr || currentMenu->root == nullptr || !ApplyPendingEdits())
        return;
    const std::string file = ChooseMenuFile(*this);
    if (file.empty())
        return;
    if (ExtensionOf(file) != kMenuExtension) {
        Tell(*this, kOnlyMnuInsert, MessageIcon::kInformation);
        return;
    }
    // The file is read apart; only a menu that was read becomes the new item's subtree.
    CMenuData scratch;
    if (!LoadFile(scratch, file, true)) {
        Tell(*this, kInsertFailed + scratch.errorText, MessageIcon::kError);
        return;
    }
    CMenuItemData* current = FindCurrentItem();
    CMenuItemData* parent = current != nullptr && current->parent != nullptr
                                ? current->parent
                                : currentMenu->root.get();
    const auto taken = [&](const std::string& n) { return currentMenu->ChildHasName(parent, n); };
    // The new item is inserted as "插入菜单项(&I)" inserts one, whose counter moves on too.
    NextFreeName(&document_->Counters().newItem, kNewItemPrefix, taken);
    auto item = std::make_unique<CMenuItemData>();
    item->name = NextFreeName(&document_->Counters().link, kLinkPrefix, taken);
    for (auto& child : scratch.root->children) {
        if (child != nullptr)
            item->AddChild(std::move(child));
    }
    // The way back goes below the level's last button.
    if (item->EnsureReturnChild())
        PlaceNewItem(item->children.back().get(), *item, int(item->children.size()) - 1);
    if (!FitsBelow(*parent, *item)) {
        Tell(*this, std::string(kInsertFailed) + kErrTooDeep, MessageIcon::kError);
        return;
    }
    {
        StepScope step(*document_, "插入外部菜单");
        // Right after the current item; at the end of the top level without one.
        const int row =
            current != nullptr ? current->IndexInParent() + 1 : int(parent->children.size());
        PlaceNewItem(item.get(), *parent, row);
        CMenuItemData* inserted =
            document_->InsertItem(parent, row, std::move(item), QStringLiteral("插入外部菜单"));
        currentMenu->RenumberAll();
        SelectItem(inserted);
        EnablePanel(true);
    }
    Preview();
    if (SaveAsStartupMenuReporting())
        Report(QString::fromUtf8(kInsertedExternalStatus).arg(Q(FileName(file))) +
               QStringLiteral(",") +
               QString::fromUtf8(kNowStartupStatus).arg(Q(currentMenu->Name())));
}

}  // namespace xui::editor
