// A small plug-in module for the viewer's ui script lines: its command "UiProbe" shows a window
// with one control of each kind a person drives (labelled fields, a drop-down, radio buttons, a
// tree with a context menu, a list, a table, a menu bar with a shortcut), buttons that ask a
// question, open a modal dialog and the file, folder, font and colour choosers, and a close that
// asks first. Everything it hears is told to the host as "probe ..." command texts, which the
// viewer logs. For the host's clock it counts the ticks it hears: "ProbeTicks" tells the count,
// "ProbeFlyOnTick NAME" asks for the flight to viewpoint NAME on the next tick; as a slow machine
// would, "ProbeStall MS" holds the host's thread for MS milliseconds of real time, and
// "ProbeStallTicks MS" does so on every tick from then on. "ProbeDrag" shows a plain tree whose
// items move by drag and drop inside it, for "ui drag".
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <string>

#include "zkv3d/command_manager.h"
#include "zkv3d/entry.h"
#include "zkv3d/export.h"
#include "zkv3d/listener.h"
#include "zkv3d/message.h"
#include "zkv3d/message_system.h"
#include "zkv3d/service_record.h"

namespace {

// Borrowed from the host: set when the module is initialised and cleared at teardown. It is null
// outside that span, so those who send test it first.
zkv3d::IMessageSystem* g_messages = nullptr;

// Sends one line to the host, so Tell("row 2") goes out as the command text "probe row 2". The
// payload points to a local string, which is enough because delivery is over when Send returns.
// Without a message system the line is dropped.
void Tell(const QString& what) {
    if (g_messages == nullptr)
        return;
    std::string text = "probe " + what.toStdString();
    zkv3d::MessageRecord m;
    m.code = zkv3d::code::kCommandText;
    m.channels = {zkv3d::code::kChannel};
    m.payload = &text;
    g_messages->Send(&m, nullptr);
}

// Climbs from the item to the top and puts each caption in front of those gathered so far, so the
// item 丙 gives "根/乙/丙". A null item gives "-", which stands for no selection.
QString PathOf(QTreeWidgetItem* item) {
    QStringList parts;
    for (; item != nullptr; item = item->parent())
        parts.prepend(item->text(0));
    return parts.isEmpty() ? QStringLiteral("-") : parts.join('/');
}

// Delete on the list removes its current row.
class DeleteKey : public QObject {
public:
    using QObject::QObject;
    // The cast is not checked, so this filter may be installed on a QListWidget only. Other keys,
    // and Delete without a current item, go on to the list as usual.
    bool eventFilter(QObject* watched, QEvent* e) override {
        auto* list = static_cast<QListWidget*>(watched);
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete &&
            list->currentItem() != nullptr) {
            Tell("deleted " + list->currentItem()->text());
            // takeItem takes the row out of the list but leaves the item to the caller, hence the
            // delete. The text is told beforehand, while the item exists; the list may then tell a
            // new current row as well.
            delete list->takeItem(list->currentRow());
            return true;
        }
        return false;
    }
};

class ProbeWindow : public QWidget {
public:
    ProbeWindow() {
        setObjectName("probe");
        setWindowTitle("探针窗口");
        auto* outer = new QVBoxLayout(this);
        auto* bar = new QMenuBar(this);
        outer->setMenuBar(bar);
        QMenu* file = bar->addMenu("文件(&F)");
        // Saving keeps the name as it is now and switches the action off, so the same name cannot
        // be saved twice in a row. UpdateSave switches it on again.
        save_ = file->addAction("保存(&S)", this, [this] {
            saved_ = name_->text();
            save_->setEnabled(false);
            Tell("saved " + saved_);
        });
        // The shortcut of a disabled action does nothing, so Ctrl+S works only after UpdateSave
        // has found a name worth saving.
        save_->setShortcut(QKeySequence("Ctrl+S"));
        save_->setEnabled(false);
        file->addSeparator();
        file->addAction("关闭(&C)", this, &QWidget::close);
        // The state is worked out again each time the menu opens, because a name being typed has
        // not yet gone through NameLeft. Nothing counts as saved at first, so opening the menu
        // enables Save even for the untouched 甲.
        connect(file, &QMenu::aboutToShow, this, [this] { UpdateSave(); });

        auto* grid = new QGridLayout;
        outer->addLayout(grid);
        auto* nameLabel = new QLabel("名        称:", this);
        name_ = new QLineEdit("甲", this);
        name_->setObjectName("nameEdit");
        nameLabel->setBuddy(name_);
        grid->addWidget(nameLabel, 0, 0);
        grid->addWidget(name_, 0, 1);
        // Qt sends this signal both on Enter and when the field loses focus, so one edit can
        // arrive here twice; NameLeft tells it once.
        connect(name_, &QLineEdit::editingFinished, this, &ProbeWindow::NameLeft);

        grid->addWidget(new QLabel("备  注:", this), 1, 0);
        auto* note = new QTextEdit(this);
        note->setObjectName("noteEdit");
        // Without this, Tab would type a tab into the note, and the keyboard could not leave it
        // that way for the next control.
        note->setTabChangesFocus(true);
        grid->addWidget(note, 1, 1);

        grid->addWidget(new QLabel("颜色：", this), 2, 0);
        auto* colour = new QComboBox(this);
        colour->setObjectName("colorCombo");
        colour->addItems({"红", "绿", "蓝"});
        grid->addWidget(colour, 2, 1);
        // This signal comes when a person picks an entry, even the one already shown. The first
        // entry, set while filling the list, is therefore not told.
        connect(colour, &QComboBox::textActivated, this,
                [](const QString& t) { Tell("color " + t); });

        auto* align = new QGroupBox("对齐", this);
        auto* alignRow = new QHBoxLayout(align);
        for (const char* caption : {"左", "中", "右"}) {
            auto* r = new QRadioButton(caption, align);
            alignRow->addWidget(r);
            // Radio buttons with one parent exclude each other, so a change toggles two of them,
            // one off and one on. Telling only the one switched on gives a single line for each
            // choice. None is chosen at the start.
            connect(r, &QRadioButton::toggled, this, [r](bool on) {
                if (on)
                    Tell("align " + r->text());
            });
        }
        grid->addWidget(align, 3, 0, 1, 2);

        tree_ = new QTreeWidget(this);
        tree_->setObjectName("probeTree");
        tree_->setHeaderHidden(true);
        auto* root = new QTreeWidgetItem(tree_, {"根"});
        new QTreeWidgetItem(root, {"甲"});
        new QTreeWidgetItem(new QTreeWidgetItem(root, {"乙"}), {"丙"});
        new QTreeWidgetItem(root, {"禁区"});
        tree_->expandAll();
        tree_->setContextMenuPolicy(Qt::CustomContextMenu);
        // Connected after the tree is filled, so building it tells nothing. The item 禁区 is an
        // ordinary one here; it is NodeChanged that refuses it by its caption.
        connect(tree_, &QTreeWidget::currentItemChanged, this, &ProbeWindow::NodeChanged);
        connect(tree_, &QTreeWidget::customContextMenuRequested, this, &ProbeWindow::TreeMenu);
        grid->addWidget(tree_, 4, 0, 1, 2);

        auto* list = new QListWidget(this);
        list->setObjectName("probeList");
        list->addItems({"一", "二", "三"});
        // The list is the filter's parent, so the filter is deleted along with it.
        list->installEventFilter(new DeleteKey(list));
        // Rows are told counting from 1. Qt reports -1 when there is no current row, so a list
        // emptied with Delete ends with "row 0".
        connect(list, &QListWidget::currentRowChanged, this,
                [](int row) { Tell("row " + QString::number(row + 1)); });
        auto* rows = new QHBoxLayout;
        rows->addWidget(list);
        grid->addLayout(rows, 5, 0, 1, 2);

        auto* table = new QTableWidget(2, 2, this);
        table->setObjectName("probeTable");
        table->setHorizontalHeaderLabels({"动作", "参数"});
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        table->setSelectionMode(QAbstractItemView::SingleSelection);
        const char* cells[2][2] = {{"视点", "东门"}, {"图层", "场景.建筑"}};
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 2; ++c)
                table->setItem(r, c, new QTableWidgetItem(cells[r][c]));
        // The lambda takes the first of the signal's four numbers, the new row, and the rest are
        // dropped. Moving between columns of one row also changes the current cell, so the same
        // number can be told again.
        connect(table, &QTableWidget::currentCellChanged, this,
                [](int row) { Tell("action " + QString::number(row + 1)); });
        rows->addWidget(table);

        auto* buttons = new QHBoxLayout;
        outer->addLayout(buttons);
        // Adds a button to the row at the bottom and returns it, which lets the last one be
        // disabled in the same statement. The window is the context of each connection, so a slot
        // cannot run once the window is gone.
        auto button = [&](const char* caption, auto&& slot) {
            auto* b = new QPushButton(caption, this);
            buttons->addWidget(b);
            connect(b, &QPushButton::clicked, this, slot);
            return b;
        };
        button("询问...", [this] {
            auto answer = QMessageBox::question(this, "Zorvik提示", "继续吗?");
            Tell(answer == QMessageBox::Yes ? "asked Yes" : "asked No");
        });
        button("对话框(&D)...", [this] { Dialog(); });
        // The option keeps Qt's own dialog instead of the desktop's, so the chooser is made of
        // widgets in this process. Cancelling returns an empty name, which is told as "none".
        button("选择文件...", [this] {
            QString f = QFileDialog::getOpenFileName(this, "选择文件", QString(), QString(),
                                                     nullptr, QFileDialog::DontUseNativeDialog);
            Tell("file " + (f.isEmpty() ? QStringLiteral("none") : f));
        });
        button("选择文件夹...", [this] {
            // Options given here replace the default, which is ShowDirsOnly, so that one has to be
            // named again.
            QString f = QFileDialog::getExistingDirectory(
                this, "选择文件夹", QString(),
                QFileDialog::DontUseNativeDialog | QFileDialog::ShowDirsOnly);
            Tell("folder " + (f.isEmpty() ? QStringLiteral("none") : f));
        });
        button("选择字体...", [this] { ChooseFont(); });
        // Tells a line only if its slot runs in spite of the button being disabled; a click on it
        // should leave no trace in the log.
        button("禁用", [] { Tell("disabled button ran"); })->setEnabled(false);
    }

    // The controls go after this object's own part: it must not hear them go (the name field
    // losing focus, the tree losing its items).
    ~ProbeWindow() override {
        // The search goes down through the whole tree of children, so it also reaches the radio
        // buttons inside the group box. Connections to lambdas are cut too where this window is
        // their context.
        for (QObject* child : findChildren<QObject*>())
            child->disconnect(this);
    }

protected:
    // Anything but Yes keeps the window open, and No is the default button. After Yes the window
    // is hidden but not deleted, so g_window stays valid and the next "UiProbe" shows the same
    // window with its contents.
    void closeEvent(QCloseEvent* e) override {
        if (QMessageBox::question(this, "Zorvik提示", "是否关闭？",
                                  QMessageBox::Yes | QMessageBox::No,
                                  QMessageBox::No) != QMessageBox::Yes)
            return e->ignore();
        Tell("closed");
        e->accept();
    }

private:
    // An empty name cannot be saved, nor one equal to the last saved. After saving 乙, typing 丙
    // enables the action, and going back to 乙 disables it again.
    void UpdateSave() { save_->setEnabled(!name_->text().isEmpty() && name_->text() != saved_); }

    void NameLeft() {
        // An empty name is refused with a message, and the last accepted one is put back. Setting
        // the text from code does not send editingFinished, so this does not call the method
        // again.
        if (name_->text().isEmpty()) {
            QMessageBox::warning(this, "探针", "名称不能为空!");
            name_->setText(lastName_);
            return;
        }
        // Enter followed by leaving the field comes here twice with one name. The second time it
        // equals the last one, so nothing is told.
        if (name_->text() == lastName_)
            return;
        lastName_ = name_->text();
        UpdateSave();
        Tell("name " + lastName_);
    }

    // Changing the current item back comes through here again. Refusing 禁区 with 甲 selected before
    // thus tells "node 根/甲" for the return but nothing for the refused item. If nothing was
    // current before, the return tells "node -".
    void NodeChanged(QTreeWidgetItem* now, QTreeWidgetItem* before) {
        if (now != nullptr && now->text(0) == "禁区") {
            QMessageBox::information(this, "探针", "不能选择禁区");
            // The selection goes back once the tree has finished changing it.
            QTimer::singleShot(0, this, [this, before] { tree_->setCurrentItem(before); });
            return;
        }
        Tell("node " + PathOf(now));
    }

    void TreeMenu(const QPoint&) {
        QMenu menu("编辑(&E)", this);
        QAction* add = menu.addAction("添加子项(&A)");
        QAction* remove = menu.addAction("删除(&D)...");
        remove->setEnabled(tree_->currentItem() != nullptr);
        // exec holds this method until the menu closes, so the menu can live on the stack. It
        // opens at the mouse pointer, and the position passed in is not used. Closing it without a
        // choice returns null.
        QAction* chosen = menu.exec(QCursor::pos());
        // The choice is told before the tree changes, so the lines about the selection that a
        // removal causes come after it. The caption is told as written, with its & sign.
        Tell("menu " + (chosen != nullptr ? chosen->text() : QStringLiteral("none")));
        if (chosen == add) {
            // The new item goes under the current one, or to the top level if nothing is current.
            // Scrolling to it also opens its parent, so it can be seen.
            QTreeWidgetItem* parent = tree_->currentItem();
            auto* item = parent ? new QTreeWidgetItem(parent, {"新项"})
                                : new QTreeWidgetItem(tree_, {"新项"});
            tree_->scrollToItem(item);
        } else if (chosen == remove && tree_->currentItem() != nullptr) {
            // Deleting an item takes its children along and removes it from the tree. The current
            // item then changes, which NodeChanged tells.
            delete tree_->currentItem();
        }
    }

    void Dialog() {
        QDialog dialog(this);
        dialog.setObjectName("probeDialog");
        dialog.setWindowTitle("探针对话框");
        auto* form = new QFormLayout(&dialog);
        auto* value = new QLineEdit(&dialog);
        form->addRow("值:", value);
        auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
        form->addRow(box);
        connect(box, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        connect(box, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        // exec returns once the dialog is accepted or rejected, and closing it by its frame counts
        // as rejected. The dialog is on the stack and still exists here, so its field can be read
        // afterwards.
        if (dialog.exec() == QDialog::Accepted)
            Tell("dialog accepted " + value->text());
        else
            Tell("dialog rejected");
    }

    void ChooseFont() {
        bool ok = false;
        QFont font = QFontDialog::getFont(&ok, QFont("WenQuanYi Micro Hei", 9), this, "选择字体",
                                          QFontDialog::DontUseNativeDialog);
        // Cancelling the font ends the matter, and the colour is not asked for. Cancelling the
        // colour instead gives an invalid one, so the line still names the font and ends in
        // "none".
        if (!ok)
            return Tell("font none");
        QColor colour =
            QColorDialog::getColor(Qt::black, this, "选择颜色", QColorDialog::DontUseNativeDialog);
        Tell(QString("font %1 %2 %3 %4")
                 .arg(font.family())
                 .arg(font.pointSize())
                 .arg(font.bold() ? "bold" : "regular")
                 .arg(colour.isValid() ? colour.name() : QStringLiteral("none")));
    }

    QLineEdit* name_;
    // Starts as the text the field is created with, so leaving the field untouched tells nothing.
    // The two must be changed together.
    QString lastName_ = "甲";
    QString saved_;
    QAction* save_;
    QTreeWidget* tree_;
};

// Null until the first "UiProbe", then the one window used for all later ones, until teardown
// deletes it.
ProbeWindow* g_window = nullptr;

// A plain QTreeWidget that moves its items by drag and drop inside itself, as Qt does it.
class DragProbe : public QWidget {
public:
    DragProbe() {
        setObjectName("dragProbe");
        setWindowTitle("拖放探针");
        auto* layout = new QVBoxLayout(this);
        auto* tree = new QTreeWidget(this);
        tree->setObjectName("dragTree");
        tree->setHeaderHidden(true);
        // A drop moves the item within this tree; items are neither copied nor taken from
        // elsewhere. Nothing is told about it, as this window has no connections of its own.
        tree->setDragDropMode(QAbstractItemView::InternalMove);
        auto* root = new QTreeWidgetItem(tree, {"根"});
        new QTreeWidgetItem(root, {"甲"});
        new QTreeWidgetItem(new QTreeWidgetItem(root, {"乙"}), {"丙"});
        new QTreeWidgetItem(root, {"丁"});
        // A node that takes no drop onto it: a drop there goes beside it.
        (new QTreeWidgetItem(root, {"戊"}))
            ->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
        // And one that cannot be dragged at all.
        (new QTreeWidgetItem(root, {"己"}))->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        tree->expandAll();
        layout->addWidget(tree);
        resize(240, 260);
    }
};
DragProbe* g_drag = nullptr;

// Counts the host's ticks; on a tick it sends the flight asked for since the last one.
class TickProbe : public IListenerEvent {
public:
    // The id is fixed, unlike the new ones the host's tests make. The registration points to this
    // object, which is a global and so stays in place while the module is loaded.
    TickProbe() {
        registration.id = {
            0x7e1c4b2a, 0x51d3, 0x4c6e, {0x9a, 0x10, 0x2b, 0x6f, 0x83, 0x5d, 0xe4, 0x07}};
        registration.channels = {zkv3d::code::kChannel};
        registration.listener = this;
    }
    bool OnEvent(zkv3d::MessageRecord* message) override {
        // Other messages on the channel come here as well, among them those this module sends.
        // They are answered and otherwise left alone.
        if (message == nullptr || message->code != zkv3d::code::kTick)
            return true;
        ++ticks;
        // Holds the thread that delivers the tick, and does so before the flight is asked for, so
        // a stalled tick also delays that request.
        if (stallMs > 0)
            QThread::msleep(stallMs);
        if (!flyTo.empty() && g_messages != nullptr) {
            // The name is taken out and the member cleared before the send. Each request is then
            // sent once, and a handler that runs inside Send finds no request waiting; a
            // moved-from string is not sure to be empty by itself.
            std::string name = std::move(flyTo);
            flyTo.clear();
            zkv3d::MessageRecord m;
            m.code = zkv3d::code::kFlyToViewpoint;
            m.channels = {zkv3d::code::kChannel};
            m.payload = &name;
            g_messages->Send(&m, nullptr);
        }
        return true;
    }
    bool OnReference(void*) override { return true; }

    zkv3d::ListenerRegistration registration;
    long ticks = 0;
    // Holds one name at most: a second "ProbeFlyOnTick" before the next tick replaces the first.
    std::string flyTo;
    // Zero means no stall, so "ProbeStallTicks 0", or the command without a number, ends the
    // stalling.
    unsigned long stallMs = 0;
};

TickProbe g_ticks;

void TellTicks(const CZK3DViewCommandManager::Arguments*) {
    Tell("ticks " + QString::number(g_ticks.ticks));
}

// Reads the first argument and ignores the others. Missing arguments and text that is not a number
// both give 0, so "250" gives 250 and "abc" gives no wait at all.
unsigned long Milliseconds(const CZK3DViewCommandManager::Arguments* arguments) {
    return arguments != nullptr && !arguments->empty()
               ? QString::fromStdString(arguments->front()).toULong()
               : 0;
}

// Sleeps in the caller's thread, so the host does not go on until the time is over.
void Stall(const CZK3DViewCommandManager::Arguments* arguments) {
    QThread::msleep(Milliseconds(arguments));
}

void StallTicks(const CZK3DViewCommandManager::Arguments* arguments) {
    g_ticks.stallMs = Milliseconds(arguments);
}

// Just notes the name; OnEvent sends it on the next tick. Without an argument a request noted
// earlier stays as it is.
void FlyOnTick(const CZK3DViewCommandManager::Arguments* arguments) {
    if (arguments != nullptr && !arguments->empty())
        g_ticks.flyTo = arguments->front();
}

// The window is made on first use, not when the module is loaded. If it is already open, it is
// brought to the front.
void ShowProbe(const CZK3DViewCommandManager::Arguments*) {
    if (g_window == nullptr)
        g_window = new ProbeWindow;
    g_window->show();
    g_window->raise();
}

void ShowDragProbe(const CZK3DViewCommandManager::Arguments*) {
    if (g_drag == nullptr)
        g_drag = new DragProbe;
    g_drag->show();
    g_drag->raise();
}

}  // namespace

extern "C" ZKV3D_EXPORT bool ZKV3DAPPEntryPoint(zkv3d::EntryRequest* request) {
    // What the reference points to depends on the code: a number to fill in for the version, the
    // host's services for the start. The teardown does not read it.
    switch (request->code) {
        case zkv3d::kEntryVersion:
            *static_cast<uint32_t*>(request->reference) = 1;
            return true;
        case zkv3d::kEntryInitialise: {
            auto* record = static_cast<zkv3d::HostServiceRecord*>(request->reference);
            // Without the services nothing has been registered yet, so the start can be refused
            // here with nothing to undo.
            if (record == nullptr)
                return false;
            // Stored before the commands and the listener are registered, since their handlers
            // send through it.
            g_messages = record->messages;
            CZK3DViewCommandManager::GetInstance()->RegisterCommand("UiProbe", &ShowProbe);
            CZK3DViewCommandManager::GetInstance()->RegisterCommand("ProbeTicks", &TellTicks);
            CZK3DViewCommandManager::GetInstance()->RegisterCommand("ProbeFlyOnTick", &FlyOnTick);
            CZK3DViewCommandManager::GetInstance()->RegisterCommand("ProbeStall", &Stall);
            CZK3DViewCommandManager::GetInstance()->RegisterCommand("ProbeStallTicks", &StallTicks);
            CZK3DViewCommandManager::GetInstance()->RegisterCommand("ProbeDrag", &ShowDragProbe);
            if (g_messages != nullptr)
                g_messages->AddListener(&g_ticks.registration);
            return true;
        }
        case zkv3d::kEntryTeardown:
            // The listener goes first, so no tick arrives while the rest is taken down. The
            // message system is cleared last, as it is needed for the removal.
            if (g_messages != nullptr)
                g_messages->RemoveListener(&g_ticks.registration);
            // Deleting null does nothing, so a window that was never shown needs no test. Both
            // pointers are cleared, so a later start would make new windows.
            delete g_window;
            g_window = nullptr;
            delete g_drag;
            g_drag = nullptr;
            g_messages = nullptr;
            return true;
        // Codes this module does not know are answered with true and have no effect.
        default:
            return true;
    }
}
