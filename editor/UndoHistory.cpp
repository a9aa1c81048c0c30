// The editor's undo history: its entries, how a step is recorded, and how a state is put back.
#include "editor/UndoHistory.h"

#include <QMenu>
#include <QTreeWidget>

#include "editor/CDlgMenuEditor.h"
#include "editor/MenuTree.h"
#include "menudata/CMenuData.h"
#include "menudata/CMenuDataListCtrl.h"

namespace xui::editor {
namespace {

// One entry: the state before a step and the state after it.
class MenuStep : public QUndoCommand {
public:
    MenuStep(UndoHistory& history, const QString& text, EditorState before, EditorState after)
        : QUndoCommand(text),
          history_(history),
          before_(std::move(before)),
          after_(std::move(after)) {}

    void undo() override { history_.Apply(before_); }
    // The view (expansion and selection) the editor shows over the state after / before the
    // step when it is taken back / done again, so that doing it again / taking it back returns
    // to that very view.
    void KeepView(bool after, const EditorState& now) {
        EditorState& state = after ? after_ : before_;
        state.expanded = now.expanded;
        state.selected = now.selected;
    }
    const EditorState& State(bool after) const { return after ? after_ : before_; }
    void redo() override {
        // The stack does an entry as it is pushed; the step has done it already.
        if (pushed_) {
            pushed_ = false;
            return;
        }
        history_.Apply(after_);
    }

private:
    UndoHistory& history_;
    EditorState before_;
    EditorState after_;
    bool pushed_ = true;
};

}  // namespace

UndoHistory::UndoHistory(CDlgMenuEditor& editor) : editor_(editor) {
    stack_.setUndoLimit(kMostSteps);
}

EditorState UndoHistory::Take() const {
    EditorState state;
    const CMenuData* menu = editor_.CurrentMenu();
    if (menu == nullptr || menu->root == nullptr)
        return state;
    if (last_ != nullptr && SameTree(*menu->root, *last_))
        state.tree = last_;
    else
        state.tree = last_ = CopyTree(*menu->root);
    state.expanded = ExpansionOf(editor_.ui.menuTree);
    state.selected = PositionOf(editor_.ui.menuTree->currentItem());
    return state;
}

bool UndoHistory::Changed(const EditorState& before) const {
    const CMenuData* menu = editor_.CurrentMenu();
    if (menu == nullptr || menu != menu_ || menu->root == nullptr || before.tree == nullptr)
        return false;
    return !SameTree(*menu->root, *before.tree);
}

void UndoHistory::Push(const QString& text, EditorState before) {
    EditorState after = Take();
    stack_.push(new MenuStep(*this, text, std::move(before), std::move(after)));
}

void UndoHistory::BeginStep(std::string_view text) {
    if (depth_++ > 0)
        return;
    EndTyping();
    text_ = QString::fromUtf8(text.data(), qsizetype(text.size()));
    before_.reset();
    menu_ = editor_.CurrentMenu();
    if (!restoring_ && menu_ != nullptr)
        before_ = Take();
}

void UndoHistory::EndStep(bool keep) {
    if (depth_ == 0 || --depth_ > 0)
        return;
    std::optional<EditorState> before = std::move(before_);
    before_.reset();
    if (keep && before && Changed(*before))
        Push(text_, std::move(*before));
}

void UndoHistory::Typing(const void* field, std::string_view text) {
    // Inside a step the typing belongs to it.
    if (restoring_ || depth_ > 0 || field == typingField_)
        return;
    EndTyping();
    menu_ = editor_.CurrentMenu();
    if (menu_ == nullptr)
        return;
    typingField_ = field;
    typingText_ = QString::fromUtf8(text.data(), qsizetype(text.size()));
    typingBefore_ = Take();
}

void UndoHistory::EndTyping() {
    if (typingField_ == nullptr)
        return;
    typingField_ = nullptr;
    std::optional<EditorState> before = std::move(typingBefore_);
    typingBefore_.reset();
    if (before && Changed(*before))
        Push(typingText_, std::move(*before));
}

void UndoHistory::Fresh() {
    stack_.clear();
    typingField_ = nullptr;
    typingBefore_.reset();
    // A step open now began on what is gone: it makes no entry.
    before_.reset();
    last_.reset();
    menu_ = editor_.CurrentMenu();
    // The limit can change only while the stack is empty, as it is now.
    stack_.setUndoLimit(menu_ != nullptr && menu_->root != nullptr
                            ? StepLimitFor(CountItems(*menu_->root))
                            : kMostSteps);
}

void UndoHistory::Undo() {
    EndTyping();
    if (restoring_ || depth_ > 0 || !stack_.canUndo())
        return;
    KeepView(stack_.index() - 1, true);
    stack_.undo();
}

void UndoHistory::Redo() {
    EndTyping();
    if (restoring_ || depth_ > 0 || !stack_.canRedo())
        return;
    KeepView(stack_.index(), false);
    stack_.redo();
}

void UndoHistory::KeepView(int index, bool after) {
    auto* step = static_cast<MenuStep*>(const_cast<QUndoCommand*>(stack_.command(index)));
    const CMenuData* menu = editor_.CurrentMenu();
    if (step == nullptr || menu == nullptr || menu->root == nullptr)
        return;
    const EditorState& state = step->State(after);
    if (state.tree != nullptr && SameTree(*menu->root, *state.tree))
        step->KeepView(after, Take());
}

void UndoHistory::Apply(const EditorState& state) {
    if (restoring_ || state.tree == nullptr)
        return;
    restoring_ = true;
    last_ = state.tree;
    editor_.RestoreState(state);
    restoring_ = false;
}

// --- the editor's side ----------------------------------------------------------------------

void CDlgMenuEditor::SetUpUndo() {
    ui.actionUndo->setShortcut(QKeySequence::Undo);
    ui.actionRedo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    for (QAction* action : {ui.actionUndo, ui.actionRedo}) {
        action->setShortcutContext(Qt::WindowShortcut);
        action->setToolTip(action->statusTip());
    }
    QUndoStack& stack = history->Stack();
    ui.actionUndo->setEnabled(stack.canUndo());
    ui.actionRedo->setEnabled(stack.canRedo());
    connect(&stack, &QUndoStack::canUndoChanged, ui.actionUndo, &QAction::setEnabled);
    connect(&stack, &QUndoStack::canRedoChanged, ui.actionRedo, &QAction::setEnabled);
    connect(ui.actionUndo, &QAction::triggered, this, &CDlgMenuEditor::Undo);
    connect(ui.actionRedo, &QAction::triggered, this, &CDlgMenuEditor::Redo);
    // Opening the menu leaves the field typed in: its typing is a step to take back.
    connect(ui.menuEdit, &QMenu::aboutToShow, this, [this] { history->EndTyping(); });
}

void CDlgMenuEditor::Undo() {
    history->Undo();
}

void CDlgMenuEditor::Redo() {
    history->Redo();
}

void CDlgMenuEditor::RestoreState(const EditorState& state) {
    if (currentMenu == nullptr || state.tree == nullptr)
        return;
    std::unique_ptr<CMenuItemData> root = RestoreTree(*state.tree);
    // The menu's old name may have gone to another menu of the library since; it keeps its
    // name then, as the library's names stay unique.
    const CMenuDataListCtrl* library = GetMenuLibrary(false, true);
    if (root->name != currentMenu->Name() && library != nullptr && library->HasMenu(root->name))
        root->name = currentMenu->Name();

    const bool saved = rebuildingTree;
    rebuildingTree = true;
    // The nodes go before the items they hold.
    ClearPanel();
    currentMenu->root = std::move(root);
    FillTree(ui.menuTree, *currentMenu->root);
    ApplyExpansion(ui.menuTree, state.expanded);
    ShowText(ui.menuName, currentMenu->Name());
    if (QTreeWidgetItem* node = NodeAt(ui.menuTree, state.selected)) {
        SelectNode(node);
        ui.menuTree->scrollToItem(node);
    }
    rebuildingTree = saved;
    EnablePanel(ui.menuTree->topLevelItemCount() > 0);
}

}  // namespace xui::editor
