// The menu document without any window: every kind of step done, taken back and done again
// puts the menu back exactly (the same item objects, levels, fields and actions); the signals
// say exactly what changed; typing and merging steps; groups; the current item and the
// expansion of touched nodes put back; the clean state.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "editor/MenuDocument.h"
#include "menudata/CMenuData.h"
#include "menudata/CMenuDataListCtrl.h"

namespace xui::testing {
namespace {

using editor::ItemFields;
using editor::MenuDocument;

// Every item with its level, fields, actions and its address (the same objects must come
// back), in pre-order.
std::string Describe(const CMenuItemData& root, bool addresses = true) {
    // The text is a snapshot for comparing before and after. With addresses on, a step that
    // rebuilt an equal copy of an item instead of putting the same object back would give a
    // different text.
    std::string text;
    std::function<void(const CMenuItemData&, int)> walk = [&](const CMenuItemData& i, int depth) {
        text += std::string(std::size_t(depth) * 2, ' ') + i.name + " L" + std::to_string(i.level) +
                " x" + std::to_string(i.x) + " y" + std::to_string(i.y) + " tip " + i.tipText;
        for (const ActionPair& a : i.actions)
            text += " {" + a.type + "," + a.parameter + "}";
        if (addresses)
            text += " @" + std::to_string(reinterpret_cast<std::uintptr_t>(&i));
        // An item must lie one level below its parent. The mark makes a broken link between the
        // two differ from a sound snapshot, even where the printed level alone would be easy to
        // overlook.
        if (i.parent != nullptr && i.level != i.parent->level + 1)
            text += " LEVEL-MISMATCH";
        text += "\n";
        for (const auto& child : i.children) {
            // The owning list and the back pointer must agree, since a move has to update both.
            if (child->parent != &i)
                text += "PARENT-MISMATCH\n";
            walk(*child, depth + 1);
        }
    };
    walk(root, 0);
    return text;
}

// The expansion the document asks for and puts back, kept per item as a tree view would.
class FakeView : public editor::DocumentView {
public:
    // One entry per item, the item itself first and then its descendants in pre-order. An item the
    // view has never heard of counts as closed.
    std::vector<bool> ExpansionBelow(const CMenuItemData& item) const override {
        std::vector<bool> open;
        std::function<void(const CMenuItemData&)> walk = [&](const CMenuItemData& i) {
            const auto found = expanded.find(&i);
            open.push_back(found != expanded.end() && found->second);
            for (const auto& child : i.children)
                walk(*child);
        };
        walk(item);
        return open;
    }
    // Walks in the same pre-order as ExpansionBelow, which is what ties an entry to its item, so
    // the subtree must have the same shape as when the list was taken. A list that is too short
    // leaves the remaining items as they are.
    void RestoreExpansion(const CMenuItemData& item, const std::vector<bool>& open) override {
        std::size_t at = 0;
        std::function<void(const CMenuItemData&)> walk = [&](const CMenuItemData& i) {
            if (at < open.size())
                expanded[&i] = open[at++];
            for (const auto& child : i.children)
                walk(*child);
        };
        walk(item);
    }
    // Keyed by address, so an entry fits an item again after a removal is undone only if the very
    // same object comes back.
    std::map<const CMenuItemData*, bool> expanded;
};

// Gives each test a small menu three levels deep, a view and a document, with the document's
// signals kept as text. The document is declared after the menu and the view it is given pointers
// to, so it is destroyed before them.
class DocumentTest : public ::testing::Test {
protected:
    // Parents stand before their children in the list because Add looks the parent up by path.
    // Record comes last, so that nothing emitted while the menu is opened ends up in the signals a
    // test sees.
    void SetUp() override {
        menu_.root->name = "演示";
        for (const char* path : {"甲", "甲/甲一", "甲/甲二", "乙", "丙", "丙/丙一", "丙/丙一/深"})
            Add(path);
        At("乙")->AddAction("视点定位", "东门");
        document_.SetView(&view_);
        document_.Open(&menu_);
        Record();
    }
    void TearDown() override { GetMenuLibrary(true); }

    // Splits at the last slash: "丙/丙一/深" adds 深 below the item found at "丙/丙一", and a path without
    // a slash goes below the root. The parent must already exist, since the pointer is used
    // unchecked.
    CMenuItemData* Add(const std::string& path) {
        const std::size_t cut = path.rfind('/');
        CMenuItemData* parent =
            cut == std::string::npos ? menu_.root.get() : At(path.substr(0, cut));
        auto item = std::make_unique<CMenuItemData>();
        item->name = cut == std::string::npos ? path : path.substr(cut + 1);
        CMenuItemData* raw = item.get();
        parent->AddChild(std::move(item));
        return raw;
    }
    // Follows the path one name at a time and returns null as soon as a name is missing. Among
    // siblings of the same name the last one wins, since the search does not stop at the first
    // match. Tests call it again after a change, because a path can then lead to another item or
    // to none.
    CMenuItemData* At(const std::string& path) {
        CMenuItemData* item = menu_.root.get();
        std::size_t from = 0;
        for (;;) {
            const std::size_t cut = path.find('/', from);
            // On the last name cut is npos, so the length is larger than what remains and substr
            // takes the rest of the path.
            const std::string name = path.substr(from, cut - from);
            CMenuItemData* next = nullptr;
            for (const auto& child : item->children) {
                if (child->name == name)
                    next = child.get();
            }
            if (next == nullptr || cut == std::string::npos)
                return next;
            item = next;
            from = cut + 1;
        }
    }
    // Every signal of the document, as text, in order.
    void Record() {
        // A null item is written as "-". The root is written by its own name, so a change at the
        // top level reads as below 演示.
        const auto name = [](const CMenuItemData* item) {
            return item == nullptr ? std::string("-") : item->name;
        };
        QObject::connect(
            &document_, &MenuDocument::itemChanged,
            [this, name](CMenuItemData* item, editor::ItemFieldSet fields) {
                signals_.push_back("changed " + name(item) + " " + std::to_string(fields));
            });
        QObject::connect(&document_, &MenuDocument::itemsInserted,
                         [this, name](CMenuItemData* parent, int row, int count) {
                             signals_.push_back("inserted " + name(parent) + " " +
                                                std::to_string(row) + " " + std::to_string(count));
                         });
        QObject::connect(
            &document_, &MenuDocument::itemsAboutToBeRemoved,
            [this, name](CMenuItemData* parent, int row, int) {
                signals_.push_back("removing " + name(parent) + " " + std::to_string(row));
            });
        QObject::connect(
            &document_, &MenuDocument::itemsRemoved,
            [this, name](CMenuItemData* parent, int row, int) {
                signals_.push_back("removed " + name(parent) + " " + std::to_string(row));
            });
        QObject::connect(&document_, &MenuDocument::itemMoved,
                         [this, name](CMenuItemData* item, CMenuItemData* from, int fromRow,
                                      CMenuItemData* to, int toRow) {
                             signals_.push_back("moved " + name(item) + " " + name(from) + ":" +
                                                std::to_string(fromRow) + " " + name(to) + ":" +
                                                std::to_string(toRow));
                         });
        QObject::connect(
            &document_, &MenuDocument::actionsChanged,
            [this, name](CMenuItemData* item) { signals_.push_back("actions " + name(item)); });
        QObject::connect(&document_, &MenuDocument::currentItemChanged,
                         [this, name](CMenuItemData* item, CMenuItemData*) {
                             signals_.push_back("current " + name(item));
                         });
        QObject::connect(&document_, &MenuDocument::menuRenamed,
                         [this](const std::string& n) { signals_.push_back("renamed " + n); });
    }
    // Hands over the signals and leaves the list empty, so each call sees just what came since the
    // one before.
    std::vector<std::string> Take() { return std::exchange(signals_, {}); }
    // Counts the undone entries that can still be redone as well, so an undo by itself does not
    // lower it.
    int Steps() const { return document_.Stack().count(); }

    CMenuData menu_;
    FakeView view_;
    MenuDocument document_;
    std::vector<std::string> signals_;
};

// Runs each kind of change through done, undone, redone and undone again, comparing snapshots that
// include the addresses. The cases share one menu, so each relies on the one before having put the
// tree back.
TEST_F(DocumentTest, EveryKindOfStepIsOneEntryThatUndoAndRedoPutBackExactly) {
    struct Case {
        const char* what;
        const char* text;
        std::function<bool()> change;
        std::vector<std::string> signalsDone;
    };
    // The changes are lambdas, so At looks up its items when the case runs and not when the table
    // is built. The first case passes all the fields, yet the signal names just the two that
    // differ. In the group the new child takes row 0 and the return child follows at row 1, and
    // the entry bears the text of BeginStep rather than the inner "内".
    const Case cases[] = {
        {"fields",
         "修改菜单项",
         [this] {
             ItemFields fields = editor::FieldsOf(*At("乙"));
             fields.x = 5;
             fields.tipText = "提示";
             return document_.SetFields(At("乙"), fields, "修改菜单项");
         },
         {"changed 乙 " + std::to_string(editor::kFieldX | editor::kFieldTipText)}},
        {"rename",
         "修改菜单名称",
         [this] { return document_.RenameMenu("新名"); },
         {"renamed 新名"}},
        {"insert",
         "插入菜单项",
         [this] {
             auto item = std::make_unique<CMenuItemData>();
             item->name = "新";
             return document_.InsertItem(At("甲"), 1, std::move(item), "插入菜单项") != nullptr;
         },
         {"inserted 甲 1 1"}},
        {"remove a subtree",
         "删除菜单项",
         [this] { return document_.RemoveItem(At("丙"), "删除菜单项"); },
         {"removing 演示 2", "removed 演示 2"}},
        {"move among siblings",
         "移动菜单项",
         [this] { return document_.MoveItem(At("丙"), menu_.root.get(), 0, "移动菜单项"); },
         {"moved 丙 演示:2 演示:0"}},
        {"move below another parent, levels following",
         "移动菜单项",
         [this] { return document_.MoveItem(At("丙/丙一"), At("甲/甲一"), 0, "移动菜单项"); },
         {"moved 丙一 丙:0 甲一:0"}},
        {"actions",
         "添加动作",
         [this] {
             std::vector<ActionPair> actions = At("乙")->actions;
             actions.push_back({"图层控制", "道路"});
             return document_.SetActions(At("乙"), actions, "添加动作");
         },
         {"actions 乙"}},
        {"a group of several",
         "添加子菜单项",
         [this] {
             document_.BeginStep("添加子菜单项");
             auto item = std::make_unique<CMenuItemData>();
             item->name = "子";
             CMenuItemData* added = document_.InsertItem(At("乙"), 0, std::move(item), "内");
             document_.EnsureReturnChild(At("乙"), "内");
             document_.EndStep();
             return added != nullptr;
         },
         {"inserted 乙 0 1", "inserted 乙 1 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Opening the menu again starts an empty history, which is why one entry is expected in
        // each case. The signals from opening and selecting are thrown away before the change.
        document_.Open(&menu_);
        document_.SetCurrent(At("乙"));
        Take();
        const std::string before = Describe(*menu_.root);
        ASSERT_TRUE(c.change());
        EXPECT_EQ(Take(), c.signalsDone);
        const std::string after = Describe(*menu_.root);
        ASSERT_NE(after, before);
        ASSERT_EQ(Steps(), 1);
        EXPECT_EQ(document_.Stack().text(0).toStdString(), c.text);

        document_.Undo();
        EXPECT_EQ(Describe(*menu_.root), before);
        document_.Redo();
        EXPECT_EQ(Describe(*menu_.root), after);
        // The second undo shows that redo left a state which can be taken back again, and it
        // restores the menu for the next case.
        document_.Undo();
        EXPECT_EQ(Describe(*menu_.root), before);
        EXPECT_EQ(Steps(), 1);
    }
}

// Covers both changes equal to what is there, such as moving 乙 to row 1 where it already stands,
// and changes that are refused: moving 丙 below its own child, which would make a cycle, and
// removing the root. None may leave an entry or a signal.
TEST_F(DocumentTest, ChangesThatChangeNothingMakeNoEntry) {
    EXPECT_FALSE(document_.SetFields(At("乙"), editor::FieldsOf(*At("乙")), "无"));
    EXPECT_FALSE(document_.RenameMenu("演示"));
    EXPECT_FALSE(document_.MoveItem(At("乙"), menu_.root.get(), 1, "无"));
    EXPECT_FALSE(document_.MoveItem(At("丙"), At("丙/丙一"), 0, "无"));
    EXPECT_FALSE(document_.SetActions(At("乙"), At("乙")->actions, "无"));
    EXPECT_FALSE(document_.RemoveItem(menu_.root.get(), "无"));
    // Called on the item itself, past the document, so the document's own call finds a return
    // child in place and answers null.
    At("丙")->EnsureReturnChild();
    EXPECT_EQ(document_.EnsureReturnChild(At("丙"), "返回"), nullptr);
    document_.Fresh();
    document_.BeginStep("空");
    document_.EndStep();
    EXPECT_EQ(Steps(), 0);
    EXPECT_TRUE(Take().empty());
}

// A step remembers two selections: the item current when it began, which undo selects, and the
// item current when undo was called, which redo selects. Here these are 乙 and 甲二.
TEST_F(DocumentTest, UndoSelectsWhereTheStepBeganAndRedoReturnsToWhereUndoLeft) {
    document_.SetCurrent(At("乙"));
    ASSERT_TRUE(document_.RemoveItem(At("乙"), "删除菜单项"));
    EXPECT_EQ(document_.Current(), nullptr);
    document_.SetCurrent(At("甲/甲二"));
    document_.Undo();
    EXPECT_EQ(document_.Current(), At("乙"));
    document_.Redo();
    EXPECT_EQ(document_.Current(), At("甲/甲二"));
    // An item that is gone is selected as none.
    document_.Undo();
    document_.SetCurrent(At("乙"));
    document_.Redo();
    // This time undo is called with nothing current, so redo goes back to no current item although
    // 乙 was selected in between.
    document_.SetCurrent(nullptr);
    document_.Undo();
    document_.SetCurrent(At("乙"));
    document_.Redo();
    EXPECT_EQ(document_.Current(), nullptr);
}

// The raw pointers stay usable after the removal because the document keeps the subtree alive for
// undo. The current item lies deep inside it, so the selection becomes none and must return to
// that same object.
TEST_F(DocumentTest, ARemovedSubtreeIsKeptAsTheSameObjectsWithItsExpansion) {
    CMenuItemData* bing = At("丙");
    CMenuItemData* deep = At("丙/丙一/深");
    view_.expanded[bing] = true;
    view_.expanded[At("丙/丙一")] = false;
    document_.SetCurrent(deep);
    ASSERT_TRUE(document_.RemoveItem(bing, "删除菜单项"));
    EXPECT_EQ(document_.Current(), nullptr);
    EXPECT_FALSE(document_.InMenu(deep));
    // Emptied so that the expansion seen after undo can come only from what the document saved at
    // the removal.
    view_.expanded.clear();
    document_.Undo();
    EXPECT_EQ(At("丙"), bing);
    EXPECT_EQ(At("丙/丙一/深"), deep);
    EXPECT_TRUE(document_.InMenu(deep));
    EXPECT_EQ(document_.Current(), deep);
    EXPECT_TRUE(view_.expanded[bing]);
    EXPECT_FALSE(view_.expanded[At("丙/丙一")]);
    // An insert taken back keeps the expansion it had for when it is done again.
    auto item = std::make_unique<CMenuItemData>();
    item->name = "新";
    item->AddChild(std::make_unique<CMenuItemData>());
    // The list is in pre-order: the new item is open and its child closed.
    CMenuItemData* added =
        document_.InsertItem(menu_.root.get(), 0, std::move(item), "插入", {true, false});
    EXPECT_TRUE(view_.expanded[added]);
    // Closed after the insert, so redo has to bring back the state at the time of the undo and not
    // the open one passed to InsertItem.
    view_.expanded[added] = false;
    document_.Undo();
    view_.expanded.clear();
    document_.Redo();
    EXPECT_FALSE(view_.expanded[added]);
    EXPECT_EQ(view_.expanded.count(added), 1u);
}

// Typing changes the item at once, but its entry is made only when the typing ends. Until then it
// stays pending, and a run that ends where it began leaves no entry.
TEST_F(DocumentTest, TypingIsOneEntryWhenItEndsAndTypingBackIsNone) {
    CMenuItemData* yi = At("乙");
    // Only the addresses serve, as keys that tell one input field from another; the values are
    // never read here.
    const int tip = 0;
    const int pic = 0;
    ItemFields fields = editor::FieldsOf(*yi);
    for (const char* text : {"一", "一二", "一二三"}) {
        fields.tipText = text;
        document_.TypeFields(&tip, yi, fields, "修改提示内容");
    }
    EXPECT_EQ(yi->tipText, "一二三");
    EXPECT_EQ(Steps(), 0);
    EXPECT_TRUE(document_.Typing());
    // Another field ends it.
    fields.normalPic = "常态.png";
    // The new key closes the pending tip text as the first entry, while the picture is itself
    // pending until EndTyping makes it the second.
    document_.TypeFields(&pic, yi, fields, "修改图片");
    EXPECT_EQ(Steps(), 1);
    document_.EndTyping();
    EXPECT_EQ(Steps(), 2);
    EXPECT_EQ(document_.Stack().text(0).toStdString(), "修改提示内容");
    EXPECT_EQ(document_.Stack().text(1).toStdString(), "修改图片");
    // Undo while typing takes back the typing.
    fields.hoverPic = "悬停.png";
    document_.TypeFields(&pic, yi, fields, "修改图片");
    // The pending typing first becomes the third entry and is then undone, so the count is 3 while
    // only two steps remain done. The earlier picture name belongs to the second entry and stays.
    document_.Undo();
    EXPECT_EQ(yi->hoverPic, "");
    EXPECT_EQ(yi->normalPic, "常态.png");
    EXPECT_EQ(Steps(), 3);
    // Typing back what was there is no entry.
    document_.Undo();
    document_.Undo();
    // Read again because the undos changed the item; the old copy would put the picture name back.
    fields = editor::FieldsOf(*yi);
    fields.tipText = "改";
    document_.TypeFields(&tip, yi, fields, "修改提示内容");
    fields.tipText = "";
    document_.TypeFields(&tip, yi, fields, "修改提示内容");
    document_.EndTyping();
    // The three undone entries are still there to redo, since typing that comes to nothing pushes
    // no entry and so does not cut them off.
    EXPECT_EQ(Steps(), 3);
    EXPECT_EQ(document_.Stack().index(), 0);
    // Inside a step the typing belongs to it.
    document_.BeginStep("修改菜单项");
    fields.tipText = "组";
    document_.TypeFields(&tip, yi, fields, "修改提示内容");
    EXPECT_FALSE(document_.Typing());
    document_.EndStep();
    // Pushing the step at index 0 drops the three undone entries, which leaves this one alone.
    ASSERT_EQ(Steps(), 1);
    EXPECT_EQ(document_.Stack().text(0).toStdString(), "修改菜单项");
}

// Offsets set one after another on the same item become one entry that goes from the first old
// position to the last new one. The run ends with EndMerging, with another item or with any other
// step in between.
TEST_F(DocumentTest, OffsetStepsMergeIntoOneUntilTheRunEnds) {
    CMenuItemData* yi = At("乙");
    for (int x = 1; x <= 5; ++x)
        ASSERT_TRUE(document_.SetOffset(yi, x, 2 * x));
    ASSERT_EQ(Steps(), 1);
    EXPECT_EQ(document_.Stack().text(0).toStdString(), MenuDocument::kMoveButtonText);
    document_.EndMerging();
    document_.SetOffset(yi, 9, 9);
    EXPECT_EQ(Steps(), 2);
    // Another item, or another step between, starts another entry.
    document_.SetOffset(At("甲"), 1, 1);
    EXPECT_EQ(Steps(), 3);
    document_.RenameMenu("新名");
    document_.SetOffset(At("甲"), 2, 2);
    EXPECT_EQ(Steps(), 5);
    // Undoing the five entries from the top: 甲 returns to 1, then the rename, the first offset of
    // 甲 and the 9, 9 of 乙 are taken back, which shows 乙 at 5, 10. The last undo takes back the
    // whole merged run at once, from 5 to 0.
    document_.Undo();
    EXPECT_EQ(At("甲")->x, 1);
    document_.Undo();
    document_.Undo();
    document_.Undo();
    EXPECT_EQ(yi->x, 5);
    EXPECT_EQ(yi->y, 10);
    document_.Undo();
    EXPECT_EQ(yi->x, 0);
    // A run that comes back to where it began is no entry.
    document_.Fresh();
    document_.SetOffset(yi, 3, 3);
    document_.SetOffset(yi, 0, 0);
    EXPECT_EQ(Steps(), 0);
}

// Ending an inner step pushes nothing; the outermost EndStep makes one entry, under the outer
// text, and a single undo takes back the changes of both levels.
TEST_F(DocumentTest, GroupsNestAndAFreshHistoryVoidsTheOpenOne) {
    document_.BeginStep("外");
    document_.SetOffset(At("甲"), 1, 1);
    document_.BeginStep("内");
    document_.RemoveItem(At("乙"), "删除菜单项");
    document_.EndStep();
    EXPECT_EQ(Steps(), 0);
    document_.EndStep();
    ASSERT_EQ(Steps(), 1);
    EXPECT_EQ(document_.Stack().text(0).toStdString(), "外");
    document_.Undo();
    EXPECT_NE(At("乙"), nullptr);
    EXPECT_EQ(At("甲")->x, 0);

    // Opening another menu starts a new history and voids the open step. The offset set before the
    // matching EndStep still takes effect, but it leaves no entry to undo. The document returns to
    // menu_ before other goes out of scope.
    document_.BeginStep("跨菜单");
    CMenuData other;
    document_.Open(&other);
    document_.Open(&menu_);
    document_.SetOffset(At("甲"), 3, 3);
    document_.EndStep();
    EXPECT_EQ(Steps(), 0);
    EXPECT_EQ(At("甲")->x, 3);
}

// The first undo meets no clash and restores 演示. Once a library menu holds that name, undo leaves
// 新名 in place and sends no signal, so two menus do not end up with one name.
TEST_F(DocumentTest, UndoingARenameKeepsTheNameAnotherMenuTookMeanwhile) {
    ASSERT_TRUE(document_.RenameMenu("新名"));
    document_.Undo();
    EXPECT_EQ(menu_.Name(), "演示");
    document_.Redo();
    GetMenuLibrary()->CreateMenu("演示");
    Take();
    document_.Undo();
    EXPECT_EQ(menu_.Name(), "新名");
    EXPECT_TRUE(Take().empty());
}

TEST_F(DocumentTest, TheCleanStateFollowsTheStack) {
    std::vector<bool> told;
    // Serves as the connection's context. Declared after told, it is destroyed first, so the
    // connection is gone before the list that the lambda refers to.
    QObject listening;
    QObject::connect(&document_, &MenuDocument::cleanChanged, &listening,
                     [&](bool clean) { told.push_back(clean); });
    EXPECT_TRUE(document_.IsClean());
    document_.SetOffset(At("甲"), 1, 1);
    EXPECT_FALSE(document_.IsClean());
    document_.Undo();
    EXPECT_TRUE(document_.IsClean());
    document_.Redo();
    document_.MarkClean();
    EXPECT_TRUE(document_.IsClean());
    document_.Undo();
    EXPECT_FALSE(document_.IsClean());
    // One signal per change of state: the offset makes it false, undo true, redo false, MarkClean
    // true, and the undo past the marked point false again. Asking IsClean sends nothing.
    EXPECT_EQ(told, (std::vector<bool>{false, true, false, true, false}));
}

// Unlike SetOffset, these SetFields calls do not merge, so 120 changes make 120 separate entries
// and the limit has to drop some.
TEST_F(DocumentTest, ABigMenuKeepsAHundredEntriesTheOldestGoingFirst) {
    for (int i = 0; i < 120; ++i) {
        ItemFields fields = editor::FieldsOf(*At("甲"));
        fields.x = i + 1;
        document_.SetFields(At("甲"), fields, "修改");
    }
    EXPECT_EQ(Steps(), MenuDocument::kMostSteps);
    while (document_.Stack().canUndo())
        document_.Undo();
    // The entries for x from 1 to 20 were dropped and the 100 from 21 to 120 kept. The oldest one
    // kept goes from 20 to 21, so undoing everything stops at 20 and not at 0.
    EXPECT_EQ(At("甲")->x, 20);
}

}  // namespace
}  // namespace xui::testing
