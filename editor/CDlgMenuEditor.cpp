#include "editor/CDlgMenuEditor.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTreeWidget>
#include <QUndoStack>
#include <QUndoView>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <vector>

#include "core/FileFunctions.h"
#include "core/HostServices.h"
#include "core/Singleton.h"
#include "menudata/CMenuData.h"
#include "menudata/CMenuDataListCtrl.h"
#include "onscreen/CVexaMenu.h"
#include "platform/Desktop.h"
#include "platform/QtDesktop.h"
#include "platform/ResourceSwitch.h"
#include "platform/WidgetHandle.h"

namespace xui::editor {
namespace {

SingletonHolder<CDlgMenuEditor> editorHolder;

// The window's size at 96 dots per inch: the client area below the menu bar.
constexpr int kInitialWidth = 704;
constexpr int kInitialHeight = 447;
// The focus-following period.
constexpr int kFocusPeriodMs = 100;
// Opacity of the active and of the inactive window.
constexpr double kActiveOpacity = 255.0 / 255.0;
constexpr double kInactiveOpacity = 150.0 / 255.0;

// The menu started when no library menu matches the on-screen menu.
constexpr const char* kDefaultMenuName = "默认菜单";
constexpr const char* kDefaultItemName = "默认项目";

// The question asked when an unsaved preview would be left behind, and the one when the menu
// has changes not yet written (the menu's name follows in double quotes).
constexpr const char* kAskSave = "是否保存？";
constexpr const char* kAskSaveChanges = "是否保存对菜单\"%1\"的修改？";
constexpr const char* kAskSaveCaption = "Zorvik提示";
// The title's mark of changes not yet written.
constexpr const char* kUnsavedMark = " *";
// How long after a keystroke in a field the focus timer leaves the focus alone.
constexpr qint64 kTypingHoldMs = 2000;
// The undo history's window.
constexpr const char* kHistoryTitle = "撤销历史";
constexpr const char* kHistoryEmpty = "<打开菜单>";

bool Inside(const platform::ScreenRect& rect, const platform::ScreenPoint& point) {
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top &&
           point.y < rect.bottom;
}

}  // namespace

CDlgMenuEditor::CDlgMenuEditor() {
    ui.setupUi(this);
    setWindowFlag(Qt::Tool, true);
    setProperty(platform::kPluginWindowProperty, true);
    resize(kInitialWidth, kInitialHeight + menuBar()->sizeHint().height());

    commands = {ui.actionNewMenu,         ui.actionImportMenu,     ui.actionSave,
                ui.actionExport,          ui.actionChooseMenu,     ui.actionDeleteMenu,
                ui.actionAddSubItem,      ui.actionInsertItem,     ui.actionCopyItem,
                ui.actionDeleteItem,      ui.actionRenameItem,     ui.actionCutItem,
                ui.actionCopyToClipboard, ui.actionPaste,          ui.actionMoveUp,
                ui.actionMoveDown,        ui.actionMoveTop,        ui.actionMoveBottom,
                ui.actionPreview,         ui.actionRestoreDefault, ui.actionInsertExternal,
                ui.actionClearScreen,     ui.actionButtonFont};
    // The status line tells what the last command did; the prompt texts also show as tooltips
    // of the menu entries.
    statusBar()->setObjectName(QStringLiteral("editorStatusBar"));
    statusBar()->setSizeGripEnabled(false);
    resize(kInitialWidth,
           kInitialHeight + menuBar()->sizeHint().height() + statusBar()->sizeHint().height());
    caption_ = windowTitle();
    for (QAction* command : commands)
        command->setToolTip(command->statusTip());
    for (QMenu* menu : {ui.menuFile, ui.menuEdit, ui.menuTools}) {
        menu->setToolTipsVisible(true);
        connect(menu, &QMenu::aboutToShow, this, &CDlgMenuEditor::ApplyCommandStates);
    }

    // The open menu, and the panes that show it and turn the user's input into its changes.
    document_ = std::make_unique<MenuDocument>();
    tree_ = std::make_unique<MenuTreePane>(*document_, ui.menuTree);
    panel_ = std::make_unique<ItemPanelPane>(*document_, ui, this);
    actions_ = std::make_unique<ActionColumnPane>(*document_, ui, this);
    // The tree's selection moves once the panel's edits, if it holds any, have reached their
    // item; otherwise a selection change costs nothing in proportion to the menu.
    tree_->SetLeaveCheck([this] { return ApplyEditsIfAny(); });
    SetUpLayout();
    // The title marks changes not yet written.
    connect(document_.get(), &MenuDocument::cleanChanged, this, &CDlgMenuEditor::UpdateTitle);
    connect(document_.get(), &MenuDocument::menuOpened, this, &CDlgMenuEditor::UpdateTitle);
    // A keystroke in any field of the editor holds the focus where it is for a while.
    for (QLineEdit* field : findChildren<QLineEdit*>())
        connect(field, &QLineEdit::textEdited, this, [this] { lastTyped_.start(); });

    focusTimer.setInterval(kFocusPeriodMs);
    connect(&focusTimer, &QTimer::timeout, this, &CDlgMenuEditor::FollowFocus);
    connect(ui.menuTree, &QTreeWidget::customContextMenuRequested, this,
            &CDlgMenuEditor::OpenTreeContextMenu);
    connect(ui.actionButtonFont, &QAction::triggered, this, &CDlgMenuEditor::ChooseFontSettings);
    SetUpUndo();
    ConnectCommands();
    SetUpTreeCommands();
    WatchOwner();
    // A library menu that ends while the editor shows it is let go first.
    AddMenuDestroyingObserver(this, [this](const CMenuData* dying) { ForgetMenu(dying); });
}

CDlgMenuEditor::~CDlgMenuEditor() {
    // Children die after this body: none of their signals or focus changes may reach the half
    // destroyed editor, and no question is ever asked from here.
    RemoveMenuDestroyingObserver(this);
    focusTimer.stop();
    if (owner != nullptr)
        owner->removeEventFilter(this);
    // The document's and its history's last signals reach no half destroyed window.
    QObject::disconnect(&document_->Stack(), nullptr, this, nullptr);
    QObject::disconnect(document_.get(), nullptr, this, nullptr);
    // The panes go before the document they follow, both before the form's widgets; the layout
    // mode first, which gives the clicks on the 3D view back to the actions.
    layout_.reset();
    drops_.reset();
    actions_.reset();
    panel_.reset();
    tree_.reset();
    document_.reset();
    for (QObject* child : findChildren<QObject*>()) {
        child->removeEventFilter(this);
        QObject::disconnect(child, nullptr, this, nullptr);
    }
}

zkv3d::WindowHandle CDlgMenuEditor::Handle() {
    return platform::HandleOf(this);
}

void CDlgMenuEditor::StartUp() {
    actions_->SetUp();
    // The menu the on-screen menu shows, so that the editor opens it.
    onScreenMenuFile = GetOnScreenMenu()->MenuFile();
    document_->SetPreviewed(false);
    document_->SetUnsavedPreview(false);

    CMenuDataListCtrl* library = GetMenuLibrary();
    CMenuData* found = library->FindMenu(FileTitle(onScreenMenuFile));
    if (found == nullptr) {
        // A library that holds the default menu already keeps it: the editor opens that one,
        // giving it its default item only when it has no item at all.
        found = library->FindMenu(kDefaultMenuName);
        if (found == nullptr)
            found = library->CreateMenu(kDefaultMenuName);
        if (found != nullptr && found->root != nullptr && found->root->children.empty()) {
            auto item = std::make_unique<CMenuItemData>();
            item->name = kDefaultItemName;
            found->root->AddChild(std::move(item));
        }
    }
    OpenMenu(found);

    actions_->SetRowButtonsHeld(false);
    focusTimer.start();
    CentreOverOwner();
    if (ui.menuTree->topLevelItemCount() > 0)
        SelectNode(ui.menuTree->topLevelItem(0));
    else
        EnablePanel(false);
}

// --- the window ---------------------------------------------------------------------------

void CDlgMenuEditor::WatchOwner() {
    owner = platform::WidgetOf(HostMainWindow());
    if (owner == nullptr)
        return;
    // The host's window closing is the last moment to save an unsaved preview; once it is gone
    // the editor only hides (the holder still owns it).
    owner->installEventFilter(this);
    connect(owner, &QObject::destroyed, this, [this] { hide(); });
}

void CDlgMenuEditor::CentreOverOwner() {
    const zkv3d::WindowHandle main = HostMainWindow();
    platform::ScreenRect area;
    if (main == nullptr || !platform::Desktop().ClientRectOnScreen(main, &area))
        return;
    const QSize size = frameGeometry().size();
    const int mainWidth = area.right - area.left;
    move(area.left + (mainWidth - size.width()) / 2, area.bottom - size.height());
}

void CDlgMenuEditor::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The close box stops focus following while the window is hidden; showing it again resumes
    // it (otherwise the editor would never follow the cursor again after its first close).
    if (!focusTimer.isActive())
        focusTimer.start();
    // Kept above the host's window like an owned window.
    if (owner != nullptr && windowHandle() != nullptr && owner->windowHandle() != nullptr &&
        windowHandle()->transientParent() != owner->windowHandle())
        windowHandle()->setTransientParent(owner->windowHandle());
}

void CDlgMenuEditor::hideEvent(QHideEvent* event) {
    QMainWindow::hideEvent(event);
    // A hidden editor lays nothing out: the clicks on the 3D view are the actions' again.
    if (layout_ != nullptr && !isMinimized())
        layout_->SetOn(false);
}

bool CDlgMenuEditor::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate)
        platform::Desktop().SetOpacity(Handle(), kActiveOpacity);
    else if (event->type() == QEvent::WindowDeactivate)
        platform::Desktop().SetOpacity(Handle(), kInactiveOpacity);
    return QMainWindow::event(event);
}

bool CDlgMenuEditor::HasUnsavedChanges() const {
    return CurrentMenu() != nullptr && (!document_->IsClean() || UnsavedPreview());
}

bool CDlgMenuEditor::AskToSave(bool mayStay) {
    // What the panel holds counts as a change of the menu; a check that refuses keeps the
    // window open to put it right.
    if (!ApplyEditsIfAny() && mayStay)
        return false;
    if (!HasUnsavedChanges()) {
        SetUnsavedPreview(false);
        return true;
    }
    // Changes not written are asked about by the menu's name; an unsaved preview alone by the
    // old question. Either way one question, 是 saving what "保存(&S)" saves.
    const std::string text = document_->IsClean()
                                 ? std::string(kAskSave)
                                 : QString::fromUtf8(kAskSaveChanges)
                                       .arg(QString::fromStdString(CurrentMenu()->Name()))
                                       .toStdString();
    const platform::MessageAnswer answer = platform::Desktop().ShowMessage(
        Handle(), text, kAskSaveCaption,
        mayStay ? platform::MessageButtons::kYesNoCancel : platform::MessageButtons::kYesNo,
        platform::MessageIcon::kQuestion, platform::MessageAnswer::kNo);
    if (answer == platform::MessageAnswer::kCancel && mayStay)
        return false;
    if (answer != platform::MessageAnswer::kYes)
        return true;
    if (!ApplyPendingEdits() && mayStay)
        return false;
    // A failed save keeps the window open (nothing is lost), and the question comes again.
    return SaveChanges() || !mayStay;
}

void CDlgMenuEditor::AskToSaveAtEnd() {
    if (!ApplyEditsIfAny())
        return;
    // Asked once for the same changes: the host's window closing, the scene and the plug-in
    // ending come one after the other.
    if (!HasUnsavedChanges() ||
        (endAnsweredMenu_ == CurrentMenu() && endAnsweredIndex_ == document_->Stack().index()))
        return;
    AskToSave(false);
    endAnsweredMenu_ = CurrentMenu();
    endAnsweredIndex_ = HasUnsavedChanges() ? document_->Stack().index() : -1;
}

void CDlgMenuEditor::UpdateTitle() {
    const bool unsaved = CurrentMenu() != nullptr && !document_->IsClean();
    setWindowTitle(unsaved ? caption_ + QString::fromUtf8(kUnsavedMark) : caption_);
}

bool CDlgMenuEditor::FocusHeld() const {
    if (lastTyped_.isValid() && lastTyped_.elapsed() < kTypingHoldMs)
        return true;
    // A popup menu, a message box, a chooser or a dialog of the editor counts as the editor.
    return QApplication::activePopupWidget() != nullptr ||
           QApplication::activeModalWidget() != nullptr;
}

void CDlgMenuEditor::Report(const QString& text) {
    statusBar()->showMessage(text);
}

QString CDlgMenuEditor::StatusText() const {
    return const_cast<CDlgMenuEditor*>(this)->statusBar()->currentMessage();
}

void CDlgMenuEditor::closeEvent(QCloseEvent* event) {
    if (!AskToSave(true)) {
        event->ignore();
        return;
    }
    focusTimer.stop();
    // The window only hides; the editor and its state stay for the next show.
    event->accept();
}

void CDlgMenuEditor::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Escape:
            // Hidden as by the close box, but the timer runs on and nothing is asked.
            hide();
            event->accept();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Return in a field applies it as leaving it does; the window stays.
            if (QWidget* focus = QApplication::focusWidget();
                focus != nullptr && isAncestorOf(focus))
                panel_->ApplyField(focus);
            event->accept();
            return;
        default:
            QMainWindow::keyPressEvent(event);
    }
}

bool CDlgMenuEditor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == owner && event->type() == QEvent::Close)
        AskToSaveAtEnd();
    return QMainWindow::eventFilter(watched, event);
}

void CDlgMenuEditor::FollowFocus() {
    const zkv3d::WindowHandle main = HostMainWindow();
    if (main == nullptr || FocusHeld())
        return;
    platform::IDesktop& desktop = platform::Desktop();
    zkv3d::WindowHandle view = nullptr;
    if (HostRecord().view == nullptr || !HostRecord().view->ViewWindow(&view))
        view = nullptr;
    // The view of a Qt host lies inside a top-level window, which is the one that is active.
    zkv3d::WindowHandle viewWindow = view;
    if (QWidget* viewWidget = platform::WidgetOf(view))
        viewWindow = platform::HandleOf(viewWidget->window());

    const zkv3d::WindowHandle self = Handle();
    const zkv3d::WindowHandle under = desktop.WindowUnderCursor();
    const zkv3d::WindowHandle active = desktop.ActiveWindow();
    platform::ScreenRect viewArea;
    const bool overView = view != nullptr && under != self &&
                          desktop.ClientRectOnScreen(view, &viewArea) &&
                          Inside(viewArea, desktop.CursorPos());
    if (overView && active == self)
        desktop.Activate(main);
    else if (under == self && view != nullptr && (active == view || active == viewWindow))
        desktop.Activate(self);
}

void CDlgMenuEditor::PrepareDestroy() {
    focusTimer.stop();
    if (owner != nullptr)
        owner->removeEventFilter(this);
    hide();
}

void CDlgMenuEditor::ForgetMenu(const CMenuData* dying) {
    if (dying == nullptr || dying != CurrentMenu())
        return;
    document_->Open(nullptr);
    EnablePanel(false);
}

// --- the menu, its tree and the panel ----------------------------------------------------

void CDlgMenuEditor::OpenMenu(CMenuData* menu) {
    // Another menu, or the same one anew: its history starts here.
    document_->Open(menu);
}

void CDlgMenuEditor::OpenFirstMenuIfNone() {
    if (CurrentMenu() != nullptr)
        return;
    OpenMenu(GetMenuLibrary()->MenuAt(0));
}

void CDlgMenuEditor::ShowMenu() {
    panel_->ShowMenu();
    actions_->FillActionReport(nullptr);
    tree_->ShowMenu();
}

CMenuItemData* CDlgMenuEditor::FindCurrentItem() const {
    return document_->Current();
}

QTreeWidgetItem* CDlgMenuEditor::SelectItem(const CMenuItemData* item) {
    return tree_->SelectItem(item);
}

bool CDlgMenuEditor::SelectNode(QTreeWidgetItem* node) {
    return tree_->SelectNode(node);
}

void CDlgMenuEditor::ShowItem() {
    CMenuItemData* item = FindCurrentItem();
    if (item == nullptr)
        return;
    actions_->FillActionReport(item);
    panel_->ShowItem();
    actions_->UpdateActionButtons();
}

void CDlgMenuEditor::EnablePanel(bool on) {
    panel_->Enable(on);
    actions_->Enable(on);
}

void CDlgMenuEditor::ApplyEnablingRules() {
    panel_->UpdateWidthMode();
    actions_->UpdateActionButtons();
}

// --- undo and redo --------------------------------------------------------------------------

void CDlgMenuEditor::SetUpUndo() {
    ui.actionUndo->setShortcut(QKeySequence::Undo);
    ui.actionRedo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    for (QAction* action : {ui.actionUndo, ui.actionRedo}) {
        action->setShortcutContext(Qt::WindowShortcut);
        action->setToolTip(action->statusTip());
    }
    QUndoStack& stack = document_->Stack();
    ui.actionUndo->setEnabled(stack.canUndo());
    ui.actionRedo->setEnabled(stack.canRedo());
    connect(&stack, &QUndoStack::canUndoChanged, ui.actionUndo, &QAction::setEnabled);
    connect(&stack, &QUndoStack::canRedoChanged, ui.actionRedo, &QAction::setEnabled);
    connect(ui.actionUndo, &QAction::triggered, this, &CDlgMenuEditor::Undo);
    connect(ui.actionRedo, &QAction::triggered, this, &CDlgMenuEditor::Redo);
    // The entries say what they take back and do again, named as the menu opens (not at every
    // step: a step costs what its change costs).
    UpdateUndoTexts();
    // "撤销历史(&H)...": the history as a list, after "重做(&Y)".
    auto* history = new QAction(QStringLiteral("撤销历史(&H)..."), this);
    history->setObjectName(QStringLiteral("actionUndoHistory"));
    history->setStatusTip(QStringLiteral("显示撤销历史,单击一步回到那一步"));
    history->setToolTip(history->statusTip());
    const QList<QAction*> entries = ui.menuEdit->actions();
    const qsizetype redoAt = entries.indexOf(ui.actionRedo);
    ui.menuEdit->insertAction(
        redoAt >= 0 && redoAt + 1 < entries.size() ? entries[redoAt + 1] : nullptr, history);
    connect(history, &QAction::triggered, this, &CDlgMenuEditor::ShowUndoHistory);
    // Opening the menu leaves the field typed in: its typing is a step to take back.
    connect(ui.menuEdit, &QMenu::aboutToShow, this, [this] {
        document_->EndTyping();
        UpdateUndoTexts();
    });
}

void CDlgMenuEditor::Undo() {
    // An open typing step is what goes back.
    document_->EndTyping();
    if (!document_->Stack().canUndo()) {
        Report(QStringLiteral("没有可撤销的操作"));
        return;
    }
    const QString step = document_->Stack().undoText();
    document_->Undo();
    ShowRestored();
    Report(QStringLiteral("已撤销 %1").arg(step));
}

void CDlgMenuEditor::ShowRestored() {
    // The panel drops what it held and shows the item as the step left it, or none.
    if (FindCurrentItem() != nullptr) {
        ShowItem();
    } else {
        panel_->ShowNoItem();
        actions_->FillActionReport(nullptr);
    }
    tree_->ScrollToCurrent();
    EnablePanel(ui.menuTree->topLevelItemCount() > 0);
}

void CDlgMenuEditor::UpdateUndoTexts() {
    // "撤销 NAME(&Z)": the step's name before the mnemonic; the shortcuts stay.
    const QUndoStack& stack = document_->Stack();
    const auto named = [](const char* verb, const QString& step, const char* mnemonic) {
        QString text = QString::fromUtf8(verb);
        if (!step.isEmpty())
            text += QLatin1Char(' ') + step;
        return text + QString::fromUtf8(mnemonic);
    };
    ui.actionUndo->setText(named("撤销", stack.canUndo() ? stack.undoText() : QString(), "(&Z)"));
    ui.actionRedo->setText(named("重做", stack.canRedo() ? stack.redoText() : QString(), "(&Y)"));
}

void CDlgMenuEditor::GoToStep(int index) {
    document_->EndTyping();
    const QUndoStack& stack = document_->Stack();
    index = std::clamp(index, 0, stack.count());
    // One entry at a time, each as "撤销"/"重做" takes it, so the panes follow every step.
    while (stack.index() > index && stack.canUndo())
        document_->Undo();
    while (stack.index() < index && stack.canRedo())
        document_->Redo();
    ShowRestored();
}

void CDlgMenuEditor::ShowUndoHistory() {
    document_->EndTyping();
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("undoHistory"));
    dialog.setWindowTitle(QString::fromUtf8(kHistoryTitle));
    auto* layout = new QVBoxLayout(&dialog);
    auto* view = new QUndoView(&document_->Stack(), &dialog);
    view->setObjectName(QStringLiteral("undoHistoryList"));
    view->setEmptyLabel(QString::fromUtf8(kHistoryEmpty));
    layout->addWidget(view);
    dialog.resize(320, 360);
    // A click goes back to that step through the document, as the undo entries do; the view's
    // own selection never moves the history by itself.
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setFocusPolicy(Qt::NoFocus);
    connect(view, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& index) { GoToStep(index.row()); });
    dialog.exec();
}

void CDlgMenuEditor::Redo() {
    document_->EndTyping();
    if (!document_->Stack().canRedo()) {
        Report(QStringLiteral("没有可重做的操作"));
        return;
    }
    const QString step = document_->Stack().redoText();
    document_->Redo();
    ShowRestored();
    Report(QStringLiteral("已重做 %1").arg(step));
}

// --- commands -------------------------------------------------------------------------------

QAction* CDlgMenuEditor::CommandAction(EditorCommand command) const {
    return commands[static_cast<std::size_t>(command)];
}

void CDlgMenuEditor::ApplyCommandStates() {
    const CMenuDataListCtrl* library = GetMenuLibrary(false, true);
    const CommandContext context =
        ContextOf(CurrentMenu(), FindCurrentItem(), library != nullptr ? library->MenuCount() : 0,
                  Previewed());
    const auto states = CommandStates(context);
    for (std::size_t i = 0; i < kEditorCommandCount; ++i)
        commands[i]->setEnabled(states[i]);
    // The undo entries name their steps; the history has something to show once a step was
    // taken.
    UpdateUndoTexts();
    if (auto* history = findChild<QAction*>(QStringLiteral("actionUndoHistory")))
        history->setEnabled(document_->Stack().count() > 0);
    // The layout mode shows what a preview shows; once on, it can always be turned off.
    ui.actionLayoutMode->setEnabled(layout_->On() || states[std::size_t(EditorCommand::kPreview)]);
}

void CDlgMenuEditor::SetUpLayout() {
    layout_ = std::make_unique<LayoutController>(*document_);
    ui.actionLayoutMode->setToolTip(ui.actionLayoutMode->statusTip());
    // A press on a button selects its item as a click in the tree does, the panel's checks
    // first.
    layout_->SetSelector([this](CMenuItemData* item) {
        SelectItem(item);
        return FindCurrentItem() == item;
    });
    layout_->SetPreviewer([this] {
        CVexaMenu* screen = nullptr;
        return Preview() && (screen = GetOnScreenMenu(false, true)) != nullptr &&
               screen->Showing() && screen->Menu() == CurrentMenu();
    });
    connect(ui.actionLayoutMode, &QAction::toggled, this, [this](bool on) {
        if (!layout_->SetOn(on) || layout_->On() != on) {
            const QSignalBlocker quiet(ui.actionLayoutMode);
            ui.actionLayoutMode->setChecked(layout_->On());
        }
    });
    connect(layout_.get(), &LayoutController::modeChanged, this, [this](bool on) {
        const QSignalBlocker quiet(ui.actionLayoutMode);
        ui.actionLayoutMode->setChecked(on);
    });
}

void CDlgMenuEditor::OpenTreeContextMenu(const QPoint& at) {
    // The click leaves the field typed in.
    document_->EndTyping();
    SelectNode(ui.menuTree->itemAt(at));
    ApplyCommandStates();
    // The menu opens through the desktop, which answers the entry chosen.
    const QList<QAction*> actions = ui.menuEdit->actions();
    std::vector<platform::MenuEntry> entries;
    entries.reserve(std::size_t(actions.size()));
    for (QAction* action : actions) {
        // Each entry shows its key, as in the menu bar.
        QString text = action->text();
        if (!action->shortcut().isEmpty())
            text += QLatin1Char('\t') + action->shortcut().toString(QKeySequence::PortableText);
        entries.push_back({text.toStdString(), action->isEnabled(), action->isSeparator()});
    }
    platform::IDesktop& desktop = platform::Desktop();
    const int chosen = desktop.PopupMenu(Handle(), entries, desktop.CursorPos());
    if (chosen < 0 || chosen >= actions.size())
        return;
    QAction* action = actions[chosen];
    if (!action->isSeparator() && action->isEnabled())
        action->trigger();
}

// --- the one editor -------------------------------------------------------------------------

CDlgMenuEditor* GetMenuEditor(bool destroy, bool peek) {
    if (peek)
        return editorHolder.Access(false, true);
    // A window needs a Qt Widgets application; in a host without one there is no editor.
    if (!destroy && !platform::QtWidgetsAvailable())
        return nullptr;
    CResourceSwitch resources;
    const bool absent = editorHolder.Access(false, true) == nullptr;
    CDlgMenuEditor* editor =
        editorHolder.Access(destroy, false, [](CDlgMenuEditor& dying) { dying.PrepareDestroy(); });
    // Started once the holder holds it, so what the start-up reaches finds this editor.
    if (!destroy && absent && editor != nullptr)
        editor->StartUp();
    return editor;
}

}  // namespace xui::editor
