// The editor's commands on items through the clipboard and the tree itself: cut, copy and paste,
// an item dropped in the tree, renaming in place; and the keys of the item commands. Each change
// is one step of the menu's history.
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

#include "core/FileFunctions.h"
#include "core/HostServices.h"
#include "editor/CDlgMenuEditor.h"
#include "editor/ItemClipboard.h"
#include "editor/ItemPanel.h"
#include "menudata/CMenuData.h"
#include "menudata/MenuXml.h"
#include "platform/Desktop.h"
#include "platform/Text.h"

namespace xui::editor {
namespace {

constexpr const char* kCutText = "剪切菜单项";
constexpr const char* kPasteText = "粘贴菜单项";
constexpr const char* kMoveText = "移动菜单项";
constexpr const char* kRenameText = "修改菜单项";
constexpr const char* kCopyFailed = "复制失败:";

// A folder of its own for the pictures of one copy: what was copied keeps its pictures however
// the menus change, also for another process that pastes it later.
std::string NewPictureStash() {
    static int copies = 0;
    const QString name = QStringLiteral("%1-%2-%3")
                             .arg(QCoreApplication::applicationPid())
                             .arg(QDateTime::currentMSecsSinceEpoch())
                             .arg(++copies);
    return (QDir::tempPath() + QStringLiteral("/zkv3dappxui-clipboard/") + name).toStdString();
}

// Runs a function whenever a key is about to be tried as a shortcut of the watched widget.
class BeforeShortcut : public QObject {
public:
    BeforeShortcut(QObject* parent, std::function<void()> run)
        : QObject(parent), run_(std::move(run)) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride && run_)
            run_();
        return false;
    }

private:
    std::function<void()> run_;
};

void ShowMessage(CDlgMenuEditor& editor, const std::string& text, platform::MessageIcon icon) {
    platform::Desktop().ShowMessage(editor.Handle(), text, kApplicationTitle,
                                    platform::MessageButtons::kOk, icon,
                                    platform::MessageAnswer::kOk);
}

}  // namespace

void CDlgMenuEditor::SetUpTreeCommands() {
    connect(ui.actionCutItem, &QAction::triggered, this, &CDlgMenuEditor::CutItem);
    connect(ui.actionCopyToClipboard, &QAction::triggered, this, [this] { CopyItemToClipboard(); });
    connect(ui.actionPaste, &QAction::triggered, this, &CDlgMenuEditor::PasteItem);
    connect(ui.actionRenameItem, &QAction::triggered, this, &CDlgMenuEditor::RenameInPlace);
    connect(tree_.get(), &MenuTreePane::nameEdited, this, &CDlgMenuEditor::RenameItem);
    drops_ = std::make_unique<TreeDragDrop>(
        ui.menuTree, [this](CMenuItemData* dragged, CMenuItemData* target, DropPlace place) {
            DropItem(dragged, target, place);
        });

    // The keys act on the tree's items while the tree has the focus (a field keeps its own
    // Delete, Ctrl+C and Ctrl+Home); each entry shows its key.
    const std::pair<QAction*, QKeySequence> keys[] = {
        {ui.actionInsertItem, QKeySequence(Qt::Key_Insert)},
        {ui.actionDeleteItem, QKeySequence(Qt::Key_Delete)},
        {ui.actionRenameItem, QKeySequence(Qt::Key_F2)},
        {ui.actionCutItem, QKeySequence(Qt::CTRL | Qt::Key_X)},
        {ui.actionCopyToClipboard, QKeySequence(Qt::CTRL | Qt::Key_C)},
        {ui.actionPaste, QKeySequence(Qt::CTRL | Qt::Key_V)},
        {ui.actionMoveUp, QKeySequence(Qt::CTRL | Qt::Key_Up)},
        {ui.actionMoveDown, QKeySequence(Qt::CTRL | Qt::Key_Down)},
        {ui.actionMoveTop, QKeySequence(Qt::CTRL | Qt::Key_Home)},
        {ui.actionMoveBottom, QKeySequence(Qt::CTRL | Qt::Key_End)},
    };
    for (const auto& [action, key] : keys) {
        action->setShortcut(key);
        action->setShortcutContext(Qt::WidgetShortcut);
        ui.menuTree->addAction(action);
    }
    // A key acts only while its entry is enabled: the rules apply as the key is asked for, as
    // when a menu opens.
    ui.menuTree->installEventFilter(
        new BeforeShortcut(ui.menuTree, [this] { ApplyCommandStates(); }));
}

// --- the clipboard --------------------------------------------------------------------------

bool CDlgMenuEditor::CopyItemToClipboard() {
    if (FindCurrentItem() == nullptr || !ApplyPendingEdits())
        return false;
    CMenuData* menu = CurrentMenu();
    CMenuItemData* item = FindCurrentItem();
    if (menu == nullptr || item == nullptr)
        return false;
    // Pictures written as ".\a.png" lie in the menu's own folder.
    std::string menuFolder;
    if (MenuFolder(&menuFolder))
        menuFolder += "/" + menu->Name();
    ClipboardItem clip;
    std::string error;
    if (!ToClipboard(*item, menuFolder, NewPictureStash(), &clip, &error)) {
        ShowMessage(*this, kCopyFailed + error, platform::MessageIcon::kError);
        return false;
    }
    platform::Desktop().SetClipboard({kMenuItemMimeType, clip.document, clip.text});
    return true;
}

void CDlgMenuEditor::CutItem() {
    if (!CopyItemToClipboard())
        return;
    RemoveCurrentItem(kCutText);
}

void CDlgMenuEditor::PasteItem() {
    if (CurrentMenu() == nullptr)
        NewMenu();
    CMenuData* menu = CurrentMenu();
    if (menu == nullptr || menu->root == nullptr || !ApplyPendingEdits())
        return;
    const platform::ClipboardContent clip = platform::Desktop().Clipboard(kMenuItemMimeType);
    std::unique_ptr<CMenuItemData> item = FromClipboard(clip.data, clip.text);
    if (item == nullptr) {
        ShowMessage(*this, kNoItemToPaste, platform::MessageIcon::kWarning);
        return;
    }
    CMenuItemData* current = FindCurrentItem();
    CMenuItemData* parent =
        current != nullptr && current->parent != nullptr ? current->parent : menu->root.get();
    if (!FitsBelow(*parent, *item)) {
        TellTooDeep();
        return;
    }
    // Its own name where that is free, else the name a copy gets.
    const auto taken = [&](const std::string& n) { return menu->ChildHasName(parent, n); };
    if (platform::Trim(item->name).empty() || taken(item->name))
        item->name = CopyName(item->name, taken);
    // Right after the current item; at the end of the top level without one.
    const int row =
        current != nullptr ? current->IndexInParent() + 1 : int(parent->children.size());
    StepScope step(*document_, kPasteText);
    CMenuItemData* pasted =
        document_->InsertItem(parent, row, std::move(item), QString::fromUtf8(kPasteText));
    menu->RenumberAll();
    SelectNew(tree_->NodeOf(pasted));
}

// --- the tree -------------------------------------------------------------------------------

void CDlgMenuEditor::DropItem(CMenuItemData* dragged, CMenuItemData* target, DropPlace place) {
    CMenuData* menu = CurrentMenu();
    if (menu == nullptr || menu->root == nullptr || !document_->InMenu(dragged) ||
        (target != nullptr && !document_->InMenu(target)) || !ApplyPendingEdits())
        return;
    const DropPlan plan = PlanDrop(*menu->root, dragged, target, place);
    if (plan.outcome == DropPlan::Outcome::kTooDeep) {
        TellTooDeep();
        return;
    }
    if (plan.outcome != DropPlan::Outcome::kMove)
        return;
    const QString text = QString::fromUtf8(kMoveText);
    StepScope step(*document_, kMoveText);
    document_->MoveItem(dragged, plan.parent, plan.row, text);
    // An item that becomes a sub-menu gets its way back, as by "添加子菜单项(&A)".
    if (plan.addWayBack)
        document_->EnsureReturnChild(plan.parent, text);
    ui.menuTree->scrollToItem(tree_->NodeOf(dragged));
}

void CDlgMenuEditor::RenameInPlace() {
    if (FindCurrentItem() == nullptr || !ApplyPendingEdits())
        return;
    ui.menuTree->setFocus();
    tree_->EditName();
}

void CDlgMenuEditor::RenameItem(CMenuItemData* item, const QString& text) {
    if (!document_->InMenu(item) || item == document_->Root())
        return;
    const std::string name = platform::Trim(text.toStdString());
    std::string refusal;
    if (name.empty())
        refusal = kItemNameEmpty;
    else if (item->SiblingHasName(name))
        refusal = ItemNameTakenMessage(name);
    if (!refusal.empty()) {
        ShowMessage(*this, refusal, platform::MessageIcon::kError);
        // The name is open again to be put right, as the field keeps the focus.
        if (item == FindCurrentItem())
            tree_->EditName();
        return;
    }
    ItemFields fields = FieldsOf(*item);
    fields.name = name;
    document_->SetFields(item, fields, QString::fromUtf8(kRenameText));
}

}  // namespace xui::editor
