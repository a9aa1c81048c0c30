// The moves people make in the menu tree: dragging a node onto, before and after another and
// below every node; cut, copy and paste through the clipboard, also of what another program
// put there; the keys of the item commands and renaming in place; a double-click and Return in
// the action column. Each change is one step of the history.
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <QUndoStack>

#include <filesystem>

#include "actions/ActionHooks.h"
#include "editor/ItemClipboard.h"
#include "editor/ItemPanel.h"
#include "editor/MenuTree.h"
#include "menudata/MenuFile.h"
#include "menudata/MenuXml.h"
#include "tests/editor/EditorFixture.h"

namespace xui::testing {
namespace {

namespace fs = std::filesystem;
using editor::DropPlace;

// A double-click as the window system delivers it: press, release, double-click, release.
void DoubleClick(QWidget* widget, const QPoint& at) {
    const QPointF global = widget->mapToGlobal(QPointF(at));
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                    QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        const bool down = type != QEvent::MouseButtonRelease;
        QMouseEvent event(type, QPointF(at), global, Qt::LeftButton,
                          down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }
    QApplication::processEvents();
}

constexpr const char* kTooDeep = "ZKV3DAppXUI: 菜单层次太深,不能再添加下一级菜单项!";

class TreeMovesTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        // The clipboard's pictures go below the root, which goes with the test.
        oldTemp_ = qgetenv("TMPDIR");
        fs::create_directories(root_ / "tmp");
        qputenv("TMPDIR", QByteArray::fromStdString((root_ / "tmp").string()));
        platform::Desktop().SetClipboard({});
        menu_ = MakeMenu("演示",
                         {"甲", "甲/甲一", "甲/甲二", "甲/甲二/深", "乙", "丙", "丁", "丁/唯一"});
        ItemAt(menu_, "甲")->AddAction("移动到视点", "东门");
        ItemAt(menu_, "甲")->tipText = "去东门";
        Editor().OpenMenu(menu_);
        Editor().show();
        QApplication::processEvents();
        desktop_.ClearQuestions();
    }
    void TearDown() override {
        platform::Desktop().SetClipboard({});
        if (oldTemp_.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", oldTemp_);
        EditorTest::TearDown();
    }
    QTreeWidgetItem* Node(const std::string& path) {
        return editor::FindNode(&Tree(), Editor().CurrentMenu()->root.get(),
                                ItemAt(Editor().CurrentMenu(), path));
    }
    // Presses the node at `from` as a drag begins, and lets it go over `to` ("" below every
    // node) at the place given, as the tree's drop indicator shows it.
    void Drag(const std::string& from, const std::string& to, DropPlace place) {
        QTreeWidgetItem* node = Node(from);
        ASSERT_NE(node, nullptr) << from;
        Tree().scrollToItem(node);
        QTest::mousePress(Tree().viewport(), Qt::LeftButton, Qt::NoModifier,
                          Tree().visualItemRect(node).center());
        QTest::mouseRelease(Tree().viewport(), Qt::LeftButton, Qt::NoModifier,
                            Tree().visualItemRect(node).center());
        QPoint at(5, Tree().viewport()->height() - 3);
        if (!to.empty()) {
            ASSERT_NE(Node(to), nullptr) << to;
            // The tree scrolls as the pointer nears its edge.
            Tree().scrollToItem(Node(to));
            const QRect rect = Tree().visualItemRect(Node(to));
            at = place == DropPlace::kBefore  ? QPoint(rect.center().x(), rect.top() + 1)
                 : place == DropPlace::kAfter ? QPoint(rect.center().x(), rect.bottom() - 1)
                                              : rect.center();
            EXPECT_EQ(editor::TreeDragDrop::PlaceIn(rect, at), place);
        }
        Editor().TreeDrops().DropAt(at);
        QApplication::processEvents();
    }
    // A key pressed while the tree has the focus.
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        Tree().setFocus();
        QTest::keyClick(&Tree(), Qt::Key(key), modifiers);
        QApplication::processEvents();
    }
    QUndoStack& Stack() { return Editor().Document().Stack(); }
    // The open editor of a node's name (one closed before may not be gone yet).
    QLineEdit* NameEditor() {
        for (QLineEdit* editor : Tree().findChildren<QLineEdit*>("menuTreeNameEditor")) {
            if (editor->isVisible())
                return editor;
        }
        return nullptr;
    }
    std::string LastStep() { return Stack().text(Stack().index() - 1).toStdString(); }

    CMenuData* menu_ = nullptr;
    QByteArray oldTemp_;
};

TEST_F(TreeMovesTest, ADraggedNodeMovesWithItsSubtreeAsOneStep) {
    const std::vector<std::string> before = TreePaths();
    struct Case {
        const char* from;
        const char* to;
        DropPlace place;
        std::vector<std::string> after;
    };
    const Case cases[] = {
        // Onto a node: its last child; a node that had no way back gets one.
        {"乙",
         "丁",
         DropPlace::kOnto,
         {"甲", "甲/甲一", "甲/甲二", "甲/甲二/深", "丙", "丁", "丁/唯一", "丁/乙", "丁/返回上级"}},
        // Between nodes: a sibling there, with the subtree.
        {"甲/甲二",
         "乙",
         DropPlace::kBefore,
         {"甲", "甲/甲一", "甲二", "甲二/深", "乙", "丙", "丁", "丁/唯一"}},
        {"甲",
         "丙",
         DropPlace::kAfter,
         {"乙", "丙", "甲", "甲/甲一", "甲/甲二", "甲/甲二/深", "丁", "丁/唯一"}},
        // Below every node: the last of the top level.
        {"甲",
         "",
         DropPlace::kAfter,
         {"乙", "丙", "丁", "丁/唯一", "甲", "甲/甲一", "甲/甲二", "甲/甲二/深"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        CMenuItemData* dragged = ItemAt(menu_, c.from);
        const int steps = Stack().index();
        Drag(c.from, c.to, c.place);
        EXPECT_EQ(TreePaths(), c.after);
        EXPECT_EQ(Stack().index(), steps + 1);
        EXPECT_EQ(LastStep(), "移动菜单项");
        // The same item moved, actions and all, and it stays the current one.
        EXPECT_EQ(Editor().FindCurrentItem(), dragged);
        EXPECT_EQ(Tree().currentItem(), Editor().TreePane().NodeOf(dragged));
        Editor().Undo();
        EXPECT_EQ(TreePaths(), before);
        EXPECT_EQ(ItemAt(menu_, "甲")->actions.size(), 1u);
    }
    EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(TreeMovesTest, ADropThatMovesNothingOrGoesTooDeepChangesNothing) {
    // A chain below 丁/唯一 down to the deepest level an item may lie at.
    CMenuItemData* deepest = ItemAt(menu_, "丁/唯一");
    std::string deepPath = "丁/唯一";
    while (deepest->level < MaxMenuLevel()) {
        auto child = std::make_unique<CMenuItemData>();
        child->name = "层" + std::to_string(deepest->level + 1);
        deepPath += "/" + child->name;
        CMenuItemData* raw = child.get();
        deepest->AddChild(std::move(child));
        deepest = raw;
    }
    Editor().OpenMenu(menu_);
    // Every node within the view's width.
    Tree().setIndentation(2);
    QApplication::processEvents();
    const std::vector<std::string> before = TreePaths();
    Drag("乙", deepPath, DropPlace::kOnto);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{kTooDeep});
    Drag("甲", "甲/甲二", DropPlace::kOnto);
    Drag("乙", "丙", DropPlace::kBefore);
    EXPECT_EQ(TreePaths(), before);
    EXPECT_EQ(Stack().count(), 0);
    EXPECT_EQ(MessageTexts().size(), 1u);
}

TEST_F(TreeMovesTest, AWayBackNodeIsNotDraggedAndStaysLast) {
    Editor().SelectItem(ItemAt(menu_, "丁/唯一"));
    Form().actionAddSubItem->trigger();
    // 丁/唯一 now holds 新建子项目1 and its way back.
    QTreeWidgetItem* back = Node("丁/唯一/返回上级");
    ASSERT_NE(back, nullptr);
    QTest::mousePress(Tree().viewport(), Qt::LeftButton, Qt::NoModifier,
                      Tree().visualItemRect(back).center());
    QTest::mouseRelease(Tree().viewport(), Qt::LeftButton, Qt::NoModifier,
                        Tree().visualItemRect(back).center());
    EXPECT_FALSE(back->flags() & Qt::ItemIsDragEnabled);
    EXPECT_TRUE(Node("乙")->flags() & Qt::ItemIsDragEnabled);
    // What is dropped after it goes before it.
    Drag("乙", "丁/唯一/返回上级", DropPlace::kAfter);
    EXPECT_EQ(TreePaths(), (std::vector<std::string>{"甲", "甲/甲一", "甲/甲二", "甲/甲二/深", "丙",
                                                     "丁", "丁/唯一", "丁/唯一/新建子项目1",
                                                     "丁/唯一/乙", "丁/唯一/返回上级"}));
}

TEST_F(TreeMovesTest, CopyAndPasteCarryTheSubtreeIntoAnotherMenuAsOneStep) {
    Editor().SelectItem(ItemAt(menu_, "甲"));
    Key(Qt::Key_C, Qt::ControlModifier);
    const platform::ClipboardContent clip =
        platform::Desktop().Clipboard(editor::kMenuItemMimeType);
    EXPECT_FALSE(clip.data.empty());
    EXPECT_NE(clip.text.find("去东门"), std::string::npos);
    // Copying changes nothing.
    EXPECT_EQ(Stack().count(), 0);

    CMenuData* other = MakeMenu("其他", {"子", "丑"});
    Editor().OpenMenu(other);
    Editor().SelectItem(ItemAt(other, "子"));
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(TreePaths(),
              (std::vector<std::string>{"子", "甲", "甲/甲一", "甲/甲二", "甲/甲二/深", "丑"}));
    CMenuItemData* pasted = ItemAt(other, "甲");
    EXPECT_EQ(Editor().FindCurrentItem(), pasted);
    EXPECT_EQ(pasted->tipText, "去东门");
    EXPECT_EQ(pasted->actions, (std::vector<ActionPair>{{"移动到视点", "东门"}}));
    EXPECT_EQ(Stack().count(), 1);
    EXPECT_EQ(LastStep(), "粘贴菜单项");
    // Again: the name is taken, so it is named as a copy is.
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Editor().FindCurrentItem()->name, "甲(副本1)");
    EXPECT_EQ(Editor().FindCurrentItem()->parent, other->root.get());
    Editor().Undo();
    Editor().Undo();
    EXPECT_EQ(TreePaths(), (std::vector<std::string>{"子", "丑"}));

    // Into an empty menu: its first item.
    Editor().OpenMenu(MakeMenu("空", {}));
    Form().actionPaste->trigger();
    EXPECT_EQ(TreePaths(), (std::vector<std::string>{"甲", "甲/甲一", "甲/甲二", "甲/甲二/深"}));
    EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(TreeMovesTest, CutTakesTheItemOutAsOneStepAndPasteBringsItBack) {
    Editor().SelectItem(ItemAt(menu_, "丁"));
    Key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(TreePaths(),
              (std::vector<std::string>{"甲", "甲/甲一", "甲/甲二", "甲/甲二/深", "乙", "丙"}));
    EXPECT_EQ(LastStep(), "剪切菜单项");
    Editor().SelectItem(ItemAt(menu_, "甲/甲一"));
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(TreePaths(), (std::vector<std::string>{"甲", "甲/甲一", "甲/丁", "甲/丁/唯一",
                                                     "甲/甲二", "甲/甲二/深", "乙", "丙"}));
    EXPECT_EQ(Stack().count(), 2);
    Editor().Undo();
    Editor().Undo();
    EXPECT_EQ(TreePaths(), (std::vector<std::string>{"甲", "甲/甲一", "甲/甲二", "甲/甲二/深", "乙",
                                                     "丙", "丁", "丁/唯一"}));
}

TEST_F(TreeMovesTest, WhatAnotherProgramCopiedPastesAndOtherTextIsRefused) {
    // Another process leaves the menu document as text (or as its own MIME data).
    CMenuData source;
    CMenuItemData* item = source.root->children.emplace_back(new CMenuItemData).get();
    item->parent = source.root.get();
    item->name = "外来";
    item->AddAction("返回上级菜单", "无需参数");
    editor::ClipboardItem clip;
    ASSERT_TRUE(editor::ToClipboard(*item, "", "", &clip));
    Editor().SelectItem(ItemAt(menu_, "丙"));
    platform::Desktop().SetClipboard({"", "", clip.text});
    Form().actionPaste->trigger();
    EXPECT_EQ(Editor().FindCurrentItem(), ItemAt(menu_, "外来"));
    EXPECT_EQ(Node("外来"), Tree().topLevelItem(3));
    EXPECT_EQ(ItemAt(menu_, "外来")->actions.size(), 1u);

    const int steps = Stack().count();
    const std::vector<std::string> before = TreePaths();
    for (const char* text : {"", "外来", "<VexaMenu><Version>100</Version></VexaMenu>"}) {
        SCOPED_TRACE(text);
        desktop_.ClearQuestions();
        platform::Desktop().SetClipboard({"", "", text});
        Form().actionPaste->trigger();
        EXPECT_EQ(MessageTexts(),
                  std::vector<std::string>{std::string("ZKV3DAppXUI: ") + editor::kNoItemToPaste});
        EXPECT_EQ(TreePaths(), before);
        EXPECT_EQ(Stack().count(), steps);
    }
}

TEST_F(TreeMovesTest, PicturesOfThePastedItemAreCopiedWhenItsMenuIsSaved) {
    // 甲 uses a picture of its menu's folder, written as menu files write it.
    fs::create_directories(UiFolder() / "演示");
    WritePicture("Data/PublishData/UI/演示/甲.png", 40, 20);
    ItemAt(menu_, "甲")->normalPic = ".\\甲.png";
    Editor().SelectItem(ItemAt(menu_, "甲"));
    Key(Qt::Key_C, Qt::ControlModifier);
    // The source's folder may change before the paste is saved.
    fs::remove_all(UiFolder() / "演示");

    CMenuData* other = MakeMenu("其他", {"子"});
    Editor().OpenMenu(other);
    Editor().SelectItem(ItemAt(other, "子"));
    Key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_NE(ItemAt(other, "甲"), nullptr);
    EXPECT_TRUE(fs::exists(ItemAt(other, "甲")->normalPic)) << ItemAt(other, "甲")->normalPic;
    EXPECT_EQ(ItemAt(other, "甲")->normalPic.rfind((root_ / "tmp").string(), 0), 0u);
    ASSERT_TRUE(Editor().SaveAsStartupMenu()) << other->errorText;
    EXPECT_TRUE(fs::exists(UiFolder() / "其他" / "甲.png"));
    CMenuData saved;
    ASSERT_TRUE(LoadFile(saved, (UiFolder() / "其他" / "其他.mnu").string(), false));
    EXPECT_EQ(saved.root->children[1]->normalPic, ".\\甲.png");
}

TEST_F(TreeMovesTest, TheItemCommandsKeysActWhileTheTreeHasTheFocus) {
    const std::pair<QAction*, const char*> shown[] = {
        {Form().actionInsertItem, "Ins"},         {Form().actionDeleteItem, "Del"},
        {Form().actionRenameItem, "F2"},          {Form().actionCutItem, "Ctrl+X"},
        {Form().actionCopyToClipboard, "Ctrl+C"}, {Form().actionPaste, "Ctrl+V"},
        {Form().actionMoveUp, "Ctrl+Up"},         {Form().actionMoveDown, "Ctrl+Down"},
        {Form().actionMoveTop, "Ctrl+Home"},      {Form().actionMoveBottom, "Ctrl+End"},
    };
    for (const auto& [action, key] : shown)
        EXPECT_EQ(action->shortcut().toString(QKeySequence::PortableText).toStdString(), key)
            << action->objectName().toStdString();

    struct Case {
        const char* current;
        int key;
        Qt::KeyboardModifiers modifiers;
        std::vector<std::string> topLevel;
    };
    const Case cases[] = {
        {"乙", Qt::Key_Down, Qt::ControlModifier, {"甲", "丙", "乙", "丁"}},
        {"乙", Qt::Key_Up, Qt::ControlModifier, {"甲", "乙", "丙", "丁"}},
        {"乙", Qt::Key_End, Qt::ControlModifier, {"甲", "丙", "丁", "乙"}},
        {"乙", Qt::Key_Home, Qt::ControlModifier, {"乙", "甲", "丙", "丁"}},
        {"乙", Qt::Key_Insert, Qt::NoModifier, {"乙", "新建项目1", "甲", "丙", "丁"}},
        {"新建项目1", Qt::Key_Delete, Qt::NoModifier, {"乙", "甲", "丙", "丁"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        Editor().SelectItem(ItemAt(menu_, c.current));
        Key(c.key, c.modifiers);
        std::vector<std::string> top;
        for (int i = 0; i < Tree().topLevelItemCount(); ++i)
            top.push_back(Tree().topLevelItem(i)->text(0).toStdString());
        EXPECT_EQ(top, c.topLevel);
    }
    // A field keeps its own keys.
    Editor().SelectItem(ItemAt(menu_, "丙"));
    Form().itemName->setFocus();
    QTest::keyClick(Form().itemName, Qt::Key_Delete);
    QTest::keyClick(Form().itemName, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_NE(ItemAt(menu_, "丙"), nullptr);
    EXPECT_EQ(Tree().topLevelItem(2)->text(0), "丙");
    EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(TreeMovesTest, F2RenamesTheItemInPlaceWithTheNameFieldsChecks) {
    Editor().SelectItem(ItemAt(menu_, "乙"));
    const auto rename = [&](const char* text) {
        Key(Qt::Key_F2);
        QLineEdit* editor = NameEditor();
        ASSERT_NE(editor, nullptr);
        editor->setText(QString::fromUtf8(text));
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        QApplication::processEvents();
    };
    rename("  北门 ");
    EXPECT_EQ(ItemAt(menu_, "北门"), Editor().FindCurrentItem());
    EXPECT_EQ(Tree().topLevelItem(1)->text(0), "北门");
    EXPECT_EQ(Form().itemName->text(), "北门");
    EXPECT_EQ(LastStep(), "修改菜单项");
    EXPECT_FALSE(Tree().topLevelItem(1)->flags() & Qt::ItemIsEditable);
    // A name a sibling has, or none, is refused as the field refuses it; the name opens again.
    for (const char* refused : {"丙", " "}) {
        SCOPED_TRACE(refused);
        desktop_.ClearQuestions();
        rename(refused);
        const std::string message = std::string(refused) == "丙"
                                        ? editor::ItemNameTakenMessage("丙")
                                        : std::string(editor::kItemNameEmpty);
        EXPECT_EQ(MessageTexts(), std::vector<std::string>{"ZKV3DAppXUI: " + message});
        EXPECT_EQ(Tree().topLevelItem(1)->text(0), "北门");
        EXPECT_EQ(ItemAt(menu_, "北门"), Editor().FindCurrentItem());
        QLineEdit* editor = NameEditor();
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_Escape);
        QApplication::processEvents();
    }
    EXPECT_EQ(Stack().count(), 1);
}

TEST_F(TreeMovesTest, ADoubleClickOnATypeAddsItAndOnARowOrReturnModifiesIt) {
    // The parameters are asked as the editor asks them once initialised.
    const ActionHooks hooks{.editorOwner = &editor::EditorOwnerWindow,
                            .parameterDialog = &editor::EditActionParameter};
    RegisterActionHooks(hooks);
    struct Withdraw {
        const ActionHooks& hooks;
        ~Withdraw() { WithdrawActionHooks(hooks); }
    } withdraw{hooks};
    CMenuItemData* item = ItemAt(menu_, "乙");
    Editor().SelectItem(item);
    QListWidget* types = Form().actionTypeList;
    const QList<QListWidgetItem*> found = types->findItems("返回上级菜单", Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    types->scrollToItem(found[0]);
    DoubleClick(types->viewport(), types->visualItemRect(found[0]).center());
    EXPECT_EQ(item->actions, (std::vector<ActionPair>{{"返回上级菜单", "无需参数"}}));
    EXPECT_EQ(LastStep(), "添加动作");
    // A type without a parameter cannot be modified: the message shows that modify ran.
    QTreeWidget* report = Form().actionReport;
    DoubleClick(report->viewport(), report->visualItemRect(report->topLevelItem(0)).center());
    ASSERT_EQ(MessageTexts().size(), 1u);
    report->setFocus();
    report->setCurrentItem(report->topLevelItem(0));
    QTest::keyClick(report, Qt::Key_Return);
    ASSERT_EQ(MessageTexts().size(), 2u);
    EXPECT_EQ(MessageTexts()[0], MessageTexts()[1]);
    // Return stays in the column: the window stays.
    EXPECT_TRUE(Editor().isVisible());
}

}  // namespace
}  // namespace xui::testing
