/*
 * Exercises a library of menus from creation to storage: naming and indexing, notices before a
 * menu dies, handing a menu over, and the trip to and from a project record tree. Menus live in
 * the library under unique names, and a project stores one child record per menu, with the menu's
 * XML document in the record's first buffer. Small helpers build items and records or flatten them
 * to text, so whole states can be compared at once. Destroying observers are registered apart from
 * any library and keyed by an address, so each test must take its own ones off again before its
 * locals go.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "menudata/CMenuDataListCtrl.h"
#include "menudata/MenuXml.h"
#include "platform/Guid.h"

namespace xui {
namespace {

// The parent takes ownership and nothing is returned, so callers that need the new item fetch it
// through the parent's `children`.
void Add(CMenuItemData* parent, const std::string& name) {
    auto item = std::make_unique<CMenuItemData>();
    item->name = name;
    parent->AddChild(std::move(item));
}

// Goes through the public index, so comparing the result checks the order of the menus and that no
// index below the count is empty.
std::vector<std::string> Names(const CMenuDataListCtrl& library) {
    std::vector<std::string> names;
    for (int i = 0; i < library.MenuCount(); ++i)
        names.push_back(library.MenuAt(i)->Name());
    return names;
}

// A project child record holding the document of a menu named `name` with one item.
zkv3d::ProjectDataRecord MenuRecord(const std::string& name) {
    CMenuData menu;
    menu.root->name = name;
    auto item = std::make_unique<CMenuItemData>();
    item->name = "项";
    menu.root->AddChild(std::move(item));
    std::string bytes;
    // EXPECT rather than ASSERT, since a fatal gtest assertion can only stand in a function that
    // returns void.
    EXPECT_TRUE(WriteXml(&bytes, menu, menu.root.get()));
    zkv3d::ProjectDataRecord record;
    // Only the buffer is filled; the record's own name stays empty, so a menu loaded from it gets
    // its name from the document.
    record.buffers.emplace_back(bytes.begin(), bytes.end());
    return record;
}

TEST(MenuLibrary, SlotsStayUntilClearedAndIndexesCountMenusOnly) {
    CMenuDataListCtrl library;
    ASSERT_NE(library.CreateMenu("A"), nullptr);
    ASSERT_NE(library.CreateMenu("B"), nullptr);
    CMenuData* c = library.CreateMenu("C");
    EXPECT_EQ(library.CreateMenu("A"), nullptr);
    EXPECT_TRUE(library.RemoveMenu("B"));
    EXPECT_FALSE(library.RemoveMenu("B"));
    // With B gone the indexes close up: A is 0 and C is 1, so index 2 gives null although three
    // menus were created.
    EXPECT_EQ(library.MenuCount(), 2);
    EXPECT_EQ(library.MenuAt(1), c);
    EXPECT_EQ(library.MenuAt(2), nullptr);
    EXPECT_EQ(library.MenuAt(-1), nullptr);
    EXPECT_EQ(library.FindMenu("C"), c);
    EXPECT_FALSE(library.HasMenu("c"));
    ASSERT_NE(library.CreateMenu("B"), nullptr);
    // The new B goes to the end instead of taking the place the removed one had between A and C.
    EXPECT_EQ(Names(library), (std::vector<std::string>{"A", "C", "B"}));
    library.Clear();
    EXPECT_EQ(library.MenuCount(), 0);
}

// Holders of library menus that write down each notice they get as "<holder>:<menu name>".
struct Holder {
    // The holder's address is the observer's key and is also captured by the callback, so a holder
    // must neither move nor go away until its notice is removed.
    const char* name;
    std::vector<std::string>* told;
    void Observe() {
        AddMenuDestroyingObserver(this, [this](const CMenuData* dying) {
            told->push_back(std::string(name) + ":" + dying->Name());
        });
    }
};

TEST(MenuLibrary, EveryObserverIsToldOfEachMenuBeforeItIsDestroyed) {
    std::vector<std::string> told;
    Holder shown{"shown", &told};
    Holder editor{"editor", &told};
    Holder gone{"gone", &told};
    shown.Observe();
    editor.Observe();
    gone.Observe();
    RemoveMenuDestroyingObserver(&gone);
    // The menu is still whole while the observers are told.
    AddMenuDestroyingObserver(&told, [&told](const CMenuData* dying) {
        told.push_back("items:" + std::to_string(dying->root->children.size()));
    });

    CMenuDataListCtrl library;
    Add(library.CreateMenu("甲")->root.get(), "项");
    library.CreateMenu("乙");
    // A name that is not found destroys nothing, so no observer may hear of it.
    EXPECT_FALSE(library.RemoveMenu("丙"));
    EXPECT_TRUE(told.empty());
    EXPECT_TRUE(library.RemoveMenu("甲"));
    // Observers are told in the order they were added; "gone" was taken off in time, and "items:1"
    // is the one item still hanging in the dying menu.
    EXPECT_EQ(told, (std::vector<std::string>{"shown:甲", "editor:甲", "items:1"}));

    // Adding again replaces the notice and keeps the place; Clear tells of every menu left.
    told.clear();
    AddMenuDestroyingObserver(&shown, [&told](const CMenuData* dying) {
        told.push_back("shown again:" + dying->Name());
    });
    RemoveMenuDestroyingObserver(&told);
    library.CreateMenu("丁");
    library.Clear();
    // Clear finishes one menu with all its observers before the next: 乙 for both, then 丁 for both.
    // "shown again" still comes before "editor", though it was set later.
    EXPECT_EQ(told, (std::vector<std::string>{"shown again:乙", "editor:乙", "shown again:丁",
                                              "editor:丁"}));
    // The observers outlast the library, and their callbacks would point at dead locals once this
    // test returns.
    RemoveMenuDestroyingObserver(&shown);
    RemoveMenuDestroyingObserver(&editor);
}

TEST(MenuLibrary, AnObserverRemovedWhileOthersAreToldIsNotToldAgain) {
    std::vector<std::string> told;
    Holder last{"last", &told};
    // The first observer ends its own notice and the last one's on the first menu it hears of;
    // one added meanwhile hears of the next menu only.
    Holder late{"late", &told};
    // The callback goes on using its captures after taking itself off, so the running callable has
    // to stay alive until it returns.
    AddMenuDestroyingObserver(&told, [&](const CMenuData* dying) {
        told.push_back("first:" + dying->Name());
        RemoveMenuDestroyingObserver(&told);
        RemoveMenuDestroyingObserver(&last);
        late.Observe();
    });
    last.Observe();
    CMenuDataListCtrl library;
    library.CreateMenu("一");
    library.CreateMenu("二");
    library.Clear();
    // For 一 the first observer speaks, "last" is dropped before its turn and "late" comes too late
    // to be told; for 二 only "late" is left.
    EXPECT_EQ(told, (std::vector<std::string>{"first:一", "late:二"}));
    RemoveMenuDestroyingObserver(&late);
}

TEST(MenuLibrary, AddMenuRefusesTakenNamesAndLeavesTheMenuWithTheCaller) {
    CMenuDataListCtrl library;
    library.CreateMenu("A");
    auto taken = std::make_unique<CMenuData>();
    taken->root->name = "A";
    // The pointer is passed by reference, so a refusal leaves it filled and the caller still owns
    // the menu. An empty pointer is refused as well.
    EXPECT_FALSE(library.AddMenu(taken));
    ASSERT_NE(taken, nullptr);
    std::unique_ptr<CMenuData> none;
    EXPECT_FALSE(library.AddMenu(none));
    auto fresh = std::make_unique<CMenuData>();
    fresh->root->name = "B";
    CMenuData* raw = fresh.get();
    EXPECT_TRUE(library.AddMenu(fresh));
    EXPECT_EQ(fresh, nullptr);
    // The library took over the very same object, so raw pointers to the menu made before stay
    // good.
    EXPECT_EQ(library.FindMenu("B"), raw);
}

TEST(MenuLibrary, ProjectRoundTripGivesNewIdentifiersAndTheSameMenus) {
    CMenuDataListCtrl library;
    // The second name holds characters that XML must escape, so the round trip fails if the
    // document is written raw.
    for (const char* name : {"一", "二 & <2>", "三"}) {
        CMenuData* menu = library.CreateMenu(name);
        auto item = std::make_unique<CMenuItemData>();
        item->name = std::string(name) + "项";
        item->AddAction("返回上级菜单", "无需参数");
        menu->root->AddChild(std::move(item));
    }
    library.RemoveMenu("三");
    library.CreateMenu("四");
    zkv3d::ProjectDataRecord untouched;
    CMenuDataListCtrl().SaveToProject(&untouched);
    EXPECT_TRUE(untouched.children.empty());

    zkv3d::ProjectDataRecord project;
    ASSERT_TRUE(library.SaveToProject(&project));
    ASSERT_EQ(project.children.size(), 3u);
    std::set<zkv3d::Guid> ids;
    for (int i = 0; i < 3; ++i) {
        const zkv3d::ProjectDataRecord& record = project.children[i];
        EXPECT_EQ(record.name, library.MenuAt(i)->Name());
        ASSERT_EQ(record.buffers.size(), 1u);
        std::string expected;
        // The same writer gives the expected text, so this checks that the buffer holds the bare
        // document, with no terminator or header added.
        WriteXml(&expected, *library.MenuAt(i), library.MenuAt(i)->root.get());
        EXPECT_EQ(std::string(record.buffers[0].begin(), record.buffers[0].end()), expected);
        EXPECT_FALSE(record.id.IsNull());
        ids.insert(record.id);
    }
    EXPECT_EQ(ids.size(), 3u);
    const zkv3d::Guid first = project.children[0].id;
    ASSERT_TRUE(library.SaveToProject(&project));
    // Saving into a filled project gives each menu a new identifier, so an identifier can't be
    // used to find a menu again after the next save.
    EXPECT_NE(project.children[0].id, first);
    EXPECT_EQ(project.children[0].name, "一");

    CMenuDataListCtrl loaded;
    ASSERT_TRUE(loaded.LoadFromProject(project));
    EXPECT_EQ(Names(loaded), (std::vector<std::string>{"一", "二 & <2>", "四"}));
    EXPECT_EQ(loaded.FindMenu("二 & <2>")->root->children[0]->name, "二 & <2>项");
    EXPECT_EQ(loaded.FindMenu("一")->root->children[0]->actions.size(), 1u);
}

TEST(MenuLibrary, AMenuTooDeepToWriteGetsNoRecordAndTheRestIsStored) {
    CMenuDataListCtrl library;
    for (const char* name : {"浅1", "深", "浅2"})
        Add(library.CreateMenu(name)->root.get(), "项");
    CMenuItemData* item = library.FindMenu("深")->root->children[0].get();
    // `item` starts at level 1 and goes down one level per round, so it ends at MaxMenuLevel() +
    // 1. That depth still fits by itself; the action put on it below is what makes the document
    // too deep.
    for (int level = 2; level <= MaxMenuLevel() + 1; ++level) {
        Add(item, "下");
        item = item->children[0].get();
    }
    item->AddAction("返回上级菜单", "无需参数");
    // A record the host made before, and one too many: the first is filled, the second goes.
    zkv3d::ProjectDataRecord project;
    project.children.resize(3);
    project.children[0].value = 7;

    std::vector<const CMenuData*> notStored;
    ASSERT_TRUE(library.SaveToProject(&project, &notStored));
    // The list holds pointers to the library's own menus, and the reason is left in the menu's
    // errorText. The save as a whole still succeeds.
    EXPECT_EQ(notStored, (std::vector<const CMenuData*>{library.FindMenu("深")}));
    EXPECT_EQ(notStored[0]->errorText, kErrTooDeep);
    ASSERT_EQ(project.children.size(), 2u);
    EXPECT_EQ(project.children[0].name, "浅1");
    // The value set before the save survives, so an existing record is filled in place and not
    // replaced.
    EXPECT_EQ(project.children[0].value, 7u);
    EXPECT_EQ(project.children[1].name, "浅2");
    for (const zkv3d::ProjectDataRecord& record : project.children) {
        ASSERT_EQ(record.buffers.size(), 1u);
        EXPECT_FALSE(record.buffers[0].empty());
    }
    CMenuDataListCtrl loaded;
    ASSERT_TRUE(loaded.LoadFromProject(project));
    EXPECT_EQ(Names(loaded), (std::vector<std::string>{"浅1", "浅2"}));

    // Without the action the deep menu fits: all three are stored.
    item->actions.clear();
    // Emptied here so that the check below doesn't depend on whether the save clears the list
    // itself.
    notStored.clear();
    ASSERT_TRUE(library.SaveToProject(&project, &notStored));
    EXPECT_TRUE(notStored.empty());
    EXPECT_EQ(project.children.size(), 3u);
}

TEST(MenuLibrary, LoadFromProjectRenamesTakenNamesAndSkipsDamagedRecords) {
    CMenuDataListCtrl library;
    library.CreateMenu("A");
    library.CreateMenu("A-从项目中加载1");
    zkv3d::ProjectDataRecord project;
    project.children.push_back(MenuRecord("A"));
    zkv3d::ProjectDataRecord damaged = MenuRecord("B");
    // Half a document can't be parsed, so B must not turn up among the names.
    damaged.buffers[0].resize(damaged.buffers[0].size() / 2);
    project.children.push_back(damaged);
    project.children.emplace_back();  // no buffer
    zkv3d::ProjectDataRecord emptyBuffer;
    emptyBuffer.buffers.emplace_back();
    project.children.push_back(emptyBuffer);
    project.children.push_back(MenuRecord("C"));
    project.children.push_back(MenuRecord("A"));

    EXPECT_TRUE(library.LoadFromProject(project));
    // The first A finds "A" and suffix 1 taken and gets 2; the second finds 2 taken as well and
    // gets 3. The three bad records between them neither stop the load nor make it return false.
    EXPECT_EQ(Names(library), (std::vector<std::string>{"A", "A-从项目中加载1", "A-从项目中加载2",
                                                        "C", "A-从项目中加载3"}));
}

// Every field of a record, its children's too, as one text.
std::string Dump(const zkv3d::ProjectDataRecord& record) {
    // The brackets keep a record without buffers apart from one with an empty buffer, and the
    // braces do the same for children.
    std::string text = platform::GuidToText(record.id) + "|" + record.name + "|" + record.text +
                       "|" + std::to_string(record.value) + "|";
    for (const auto& buffer : record.buffers)
        text += "[" + std::string(buffer.begin(), buffer.end()) + "]";
    for (const auto& child : record.children)
        text += "{" + Dump(child) + "}";
    return text;
}

zkv3d::ProjectDataRecord DocumentRecord(const std::string& document) {
    zkv3d::ProjectDataRecord record;
    record.buffers.emplace_back(document.begin(), document.end());
    return record;
}

// A project opened here and saved again loses nothing: what this program cannot read goes back
// unchanged, after the menus it could.
TEST(MenuLibrary, RecordsThatCannotBeReadAreWrittenBackUnchanged) {
    std::string tooDeep = "<VexaMenu><Version>100</Version><MenuItems>";
    for (int i = 0; i < 200; ++i)
        tooDeep += "<MenuItem><Name>x</Name><MenuItems>";
    std::vector<zkv3d::ProjectDataRecord> unreadable = {
        DocumentRecord("<VexaMenu><Version>101</Version><MenuItems><MenuItem><Name>新</Name>"
                       "<Future/></MenuItem></MenuItems></VexaMenu>"),
        DocumentRecord(tooDeep),
        DocumentRecord("<VexaMenu><Version>100</Version><MenuItems><MenuItem><Na"),
        zkv3d::ProjectDataRecord{},  // no buffer
        DocumentRecord(""),          // an empty first buffer
    };
    // Bytes that are no valid UTF-8 text, to show that further buffers are kept as raw data.
    unreadable[4].buffers.emplace_back(3, uint8_t(0xFF));  // a second buffer of its own
    for (size_t i = 0; i < unreadable.size(); ++i) {
        zkv3d::ProjectDataRecord& record = unreadable[i];
        // The index is the last hex digit of the identifier, which gives distinct ids and works
        // for up to ten records.
        ASSERT_TRUE(platform::ParseGuid(
            "{1D626B4F-9717-403B-9BE5-BC3D6BF41F3" + std::to_string(i) + "}", &record.id));
        record.name = "记录" + std::to_string(i);
        record.text = "text";
        record.value = uint32_t(7 + i);
        record.children.push_back(DocumentRecord("child"));
    }
    zkv3d::ProjectDataRecord project;
    // One unreadable record stands before the menu and the others after it; on saving, the menu
    // comes first and the unread ones follow in their old order.
    project.children.push_back(unreadable[0]);
    project.children.push_back(MenuRecord("A"));
    for (size_t i = 1; i < unreadable.size(); ++i)
        project.children.push_back(unreadable[i]);

    CMenuDataListCtrl library;
    ASSERT_TRUE(library.LoadFromProject(project));
    EXPECT_EQ(Names(library), std::vector<std::string>{"A"});
    ASSERT_EQ(library.UnreadRecords().size(), unreadable.size());
    // Saving twice shows that writing the kept records doesn't use them up. Unlike the menus'
    // records they keep their identifiers, which Dump compares too.
    for (int save = 0; save < 2; ++save) {
        SCOPED_TRACE(save);
        zkv3d::ProjectDataRecord saved;
        ASSERT_TRUE(library.SaveToProject(&saved));
        ASSERT_EQ(saved.children.size(), 1 + unreadable.size());
        EXPECT_EQ(saved.children[0].name, "A");
        for (size_t i = 0; i < unreadable.size(); ++i)
            EXPECT_EQ(Dump(saved.children[1 + i]), Dump(unreadable[i])) << i;
        // A program that reads them again gets them back as well.
        CMenuDataListCtrl again;
        ASSERT_TRUE(again.LoadFromProject(saved));
        EXPECT_EQ(again.UnreadRecords().size(), unreadable.size());
    }

    // Without any menu the kept records are still written; a cleared library keeps none.
    library.RemoveMenu("A");
    zkv3d::ProjectDataRecord onlyUnread;
    ASSERT_TRUE(library.SaveToProject(&onlyUnread));
    EXPECT_EQ(onlyUnread.children.size(), unreadable.size());
    library.Clear();
    EXPECT_TRUE(library.UnreadRecords().empty());
    zkv3d::ProjectDataRecord untouched;
    ASSERT_TRUE(library.SaveToProject(&untouched));
    EXPECT_TRUE(untouched.children.empty());
}

TEST(MenuLibrary, AccessorPeeksCreatesAndDestroys) {
    // Peeking gives null without creating a library. This holds only while nothing earlier in the
    // process has left one behind.
    EXPECT_EQ(GetMenuLibrary(false, true), nullptr);
    // Destroying when there is no library is allowed and returns null; the next peek shows that it
    // didn't create one either.
    EXPECT_EQ(GetMenuLibrary(true), nullptr);
    EXPECT_EQ(GetMenuLibrary(false, true), nullptr);
    CMenuDataListCtrl* library = GetMenuLibrary();
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(GetMenuLibrary(), library);
    library->CreateMenu("A");
    EXPECT_EQ(GetMenuLibrary(true), nullptr);
    EXPECT_EQ(GetMenuLibrary(false, true), nullptr);
    // A count of 0 proves this is a fresh library, since the destroyed one held "A".
    EXPECT_EQ(GetMenuLibrary()->MenuCount(), 0);
    // Destroys the library the line above created, so later tests start without one.
    GetMenuLibrary(true);
}

}  // namespace
}  // namespace xui
