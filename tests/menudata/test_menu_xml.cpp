#include <gtest/gtest.h>

#include <string>

#include "menudata/CMenuData.h"
#include "menudata/MenuXml.h"
#include "platform/CodePage.h"
#include "tests/menudata/MenuTestTools.h"

namespace xui {
namespace {

using testing::Add;

// A name with markup, Chinese text and a character GBK cannot hold (U+1F600).
const std::string kTrickyName = "A<B>&C \"东门\" \xF0\x9F\x98\x80";

// Every stored field of two trees (numbers and levels aside, which the reader rewrites).
void ExpectSameTree(const CMenuItemData& a, const CMenuItemData& b) {
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.hAlign, b.hAlign);
    EXPECT_EQ(a.vAlign, b.vAlign);
    EXPECT_EQ(a.picWidth, b.picWidth);
    EXPECT_EQ(a.normalPic, b.normalPic);
    EXPECT_EQ(a.hoverPic, b.hoverPic);
    EXPECT_EQ(a.downPic, b.downPic);
    EXPECT_EQ(a.tipText, b.tipText);
    EXPECT_EQ(a.tipPos, b.tipPos);
    EXPECT_EQ(a.actions, b.actions);
    ASSERT_EQ(a.children.size(), b.children.size()) << a.name;
    for (size_t i = 0; i < a.children.size(); ++i)
        ExpectSameTree(*a.children[i], *b.children[i]);
}

std::string Write(CMenuData& menu) {
    std::string bytes;
    EXPECT_TRUE(WriteXml(&bytes, menu, menu.root.get()));
    return bytes;
}

// A menu with every field set away from its default.
void FillSample(CMenuData* menu) {
    menu->root->name = kTrickyName;
    CMenuItemData* b = Add(menu->root.get(), "B & <b>");
    b->x = -12;
    b->y = 40;
    b->hAlign = kAlignRight;
    b->vAlign = kAlignMiddle;
    b->picWidth = 0;
    b->normalPic = "D:\\m\\常态.png";
    b->hoverPic = ".\\悬停.png";
    b->downPic = "/abs/按下.png";
    b->tipText = "提示 \xF0\x9F\x98\x80 <tip>";
    b->tipPos = kTipBelow;
    b->AddAction("返回上级菜单", "无需参数");
    b->AddAction("图层开关", "道路,建筑");
    CMenuItemData* c = Add(b, "  ");  // blanks only
    c->tipPos = kTipLeft;
    c->hAlign = kAlignCentre;
    c->vAlign = kAlignBottom;
    Add(c, " lead and trail ")->tipPos = kTipAbove;
    Add(menu->root.get(), "第二");
}

TEST(MenuXml, RoundTripKeepsEveryFieldAndRenumbersBelowTheRoot) {
    CMenuData menu;
    FillSample(&menu);
    menu.root->id = 41;
    menu.root->level = 3;
    const std::string bytes = Write(menu);

    CMenuData read;
    read.errorText = "old";
    ASSERT_TRUE(ReadXml(bytes, read, read.root.get())) << read.errorText;
    EXPECT_EQ(read.errorText, "");
    ExpectSameTree(*menu.root, *read.root);
    // The root keeps what the file says; the items below get new numbers and tree levels.
    EXPECT_EQ(read.root->id, 41);
    EXPECT_EQ(read.root->level, 3);
    const CMenuItemData& b = *read.root->children[0];
    EXPECT_EQ(b.level, 4);
    EXPECT_EQ(b.parent, read.root.get());
    EXPECT_EQ(b.children[0]->level, 5);
    EXPECT_NE(b.id, menu.root->children[0]->id);
    // Once both are numbered alike, the document read back is written as the same bytes.
    menu.RenumberAll();
    read.RenumberAll();
    EXPECT_EQ(Write(read), Write(menu));
}

TEST(MenuXml, CarriageReturnsInTextsReadBackAsThemselves) {
    // A reader turns a carriage return of a text into a line feed, so the writer references it.
    for (const std::string text :
         {"a\rb", "a\r\nb", "\r", "\r\n", " \r ", "\rend", "end\r", "\r\r&<\r", "\t\r\n\t"}) {
        CMenuData menu;
        menu.root->name = text;
        CMenuItemData* item = Add(menu.root.get(), "项" + text);
        item->tipText = text;
        item->AddAction("移动到视点", text);
        const std::string bytes = Write(menu);
        CMenuData read;
        ASSERT_TRUE(ReadXml(bytes, read, read.root.get())) << read.errorText;
        EXPECT_EQ(read.root->name, text);
        ASSERT_EQ(read.root->children.size(), 1u);
        const CMenuItemData& back = *read.root->children[0];
        EXPECT_EQ(back.name, "项" + text);
        EXPECT_EQ(back.tipText, text);
        EXPECT_EQ(back.actions, (std::vector<ActionPair>{{"移动到视点", text}}));
    }
}

TEST(MenuXml, DocumentIsGbkWithoutMarkAndReferencesWhatGbkCannotHold) {
    CMenuData menu;
    menu.root->name = "东门 \xF0\x9F\x98\x80";
    Add(menu.root.get(), "视点")->AddAction("返回上级菜单", "无需参数");
    const std::string bytes = Write(menu);
    EXPECT_FALSE(platform::HasUtf8Bom(bytes));
    EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"ANSI\" standalone=\"yes\"?>", 0), 0u);
    EXPECT_NE(bytes.find("<Name>\xB6\xAB\xC3\xC5 &#x1F600;</Name>"), std::string::npos);
    EXPECT_NE(bytes.find("<Version>100</Version>"), std::string::npos);
    EXPECT_NE(bytes.find("<AlignmentMode>\xD7\xF3,\xC9\xCF</AlignmentMode>"), std::string::npos);
    EXPECT_NE(bytes.find("<TextTipPos>\xD3\xD2</TextTipPos>"), std::string::npos);
    EXPECT_NE(bytes.find("<Action>\xB7\xB5\xBB\xD8\xC9\xCF\xBC\xB6\xB2\xCB\xB5\xA5,"
                         "\xCE\xDE\xD0\xE8\xB2\xCE\xCA\xFD</Action>"),
              std::string::npos);
    EXPECT_TRUE(platform::IsValidUtf8("ascii only")) << "sanity";
    EXPECT_FALSE(platform::IsValidUtf8(bytes));  // GBK, not UTF-8
    EXPECT_EQ(bytes.find('\0'), std::string::npos);
}

// A menu file as a Windows program writes it: GBK bytes, CRLF lines, tabs.
const char kHandWritten[] =
    "<?xml version=\"1.0\" encoding=\"ANSI\" standalone=\"yes\" ?>\r\n"
    "<VexaMenu>\r\n\t<Version>100</Version>\r\n\t<MenuItems>\r\n\t\t<MenuItem>\r\n"
    "\t\t\t<ID>0</ID>\r\n\t\t\t<OutlineLevel>0</OutlineLevel>\r\n"
    "\t\t\t<Name>\xB6\xAB\xC3\xC5</Name>\r\n"  // 东门
    "\t\t\t<MenuItems>\r\n\t\t\t\t<MenuItem>\r\n"
    "\t\t\t\t\t<ID>7</ID>\r\n\t\t\t\t\t<OutlineLevel>1</OutlineLevel>\r\n"
    "\t\t\t\t\t<Name>\xCA\xD3\xB5\xE3 &amp; &lt;1&gt;</Name>\r\n"  // 视点 & <1>
    "\t\t\t\t\t<Location>12,-3</Location>\r\n"
    "\t\t\t\t\t<AlignmentMode>\xD3\xD2,\xCF\xC2</AlignmentMode>\r\n"  // 右,下
    "\t\t\t\t\t<DefaultPicWidth>120</DefaultPicWidth>\r\n"
    "\t\t\t\t\t<NormalPicPath>.\\a.png</NormalPicPath>\r\n"
    "\t\t\t\t\t<HoverPicPath />\r\n\t\t\t\t\t<DownPicPath></DownPicPath>\r\n"
    "\t\t\t\t\t<TextTip>\xB6\xAB\xC3\xC5</TextTip>\r\n"
    "\t\t\t\t\t<TextTipPos>\xC9\xCF</TextTipPos>\r\n"  // 上
    "\t\t\t\t\t<Actions>\r\n"
    "\t\t\t\t\t\t<Action>\xB7\xB5\xBB\xD8\xC9\xCF\xBC\xB6\xB2\xCB\xB5\xA5,"
    "\xCE\xDE\xD0\xE8\xB2\xCE\xCA\xFD</Action>\r\n"  // 返回上级菜单,无需参数
    "\t\t\t\t\t</Actions>\r\n"
    "\t\t\t\t</MenuItem>\r\n\t\t\t</MenuItems>\r\n"
    "\t\t</MenuItem>\r\n\t</MenuItems>\r\n</VexaMenu>\r\n";

TEST(MenuXml, HandWrittenGbkFileReads) {
    CMenuData menu;
    ASSERT_TRUE(ReadXml(kHandWritten, menu, menu.root.get())) << menu.errorText;
    EXPECT_EQ(menu.root->name, "东门");
    ASSERT_EQ(menu.root->children.size(), 1u);
    const CMenuItemData& item = *menu.root->children[0];
    EXPECT_EQ(item.name, "视点 & <1>");
    EXPECT_EQ(item.x, 12);
    EXPECT_EQ(item.y, -3);
    EXPECT_EQ(item.hAlign, kAlignRight);
    EXPECT_EQ(item.vAlign, kAlignBottom);
    EXPECT_EQ(item.picWidth, 120);
    EXPECT_EQ(item.normalPic, ".\\a.png");
    EXPECT_EQ(item.hoverPic, "");
    EXPECT_EQ(item.tipText, "东门");
    EXPECT_EQ(item.tipPos, kTipAbove);
    EXPECT_EQ(item.actions, (std::vector<ActionPair>{{"返回上级菜单", "无需参数"}}));

    // The same text as UTF-8 with the byte-order mark reads the same.
    CMenuData utf8;
    const std::string text = std::string(platform::kUtf8Bom) + platform::GbkToUtf8(kHandWritten);
    ASSERT_TRUE(ReadXml(text, utf8, utf8.root.get())) << utf8.errorText;
    ExpectSameTree(*menu.root, *utf8.root);
}

// A menu file as Windows writes it with characters of the areas where code page 936 differs
// from other GBK tables: user-defined (AAA1, F8A1, A140), vendor (A8BC, A8BF, A6D9, FE51,
// FE59), the euro sign 0x80 and 0xFF; a character beyond the code page as a reference.
const char kWindowsAreas[] =
    "<?xml version=\"1.0\" encoding=\"ANSI\" standalone=\"yes\" ?>\r\n"
    "<VexaMenu>\r\n\t<Version>100</Version>\r\n\t<MenuItems>\r\n\t\t<MenuItem>\r\n"
    "\t\t\t<Name>\xAA\xA1\xB6\xAB\xC3\xC5</Name>\r\n"
    "\t\t\t<MenuItems>\r\n\t\t\t\t<MenuItem>\r\n"
    "\t\t\t\t\t<Name>\xF8\xA1\xA1\x40 &#x1F600;</Name>\r\n"
    "\t\t\t\t\t<TextTip>\xA8\xBC\xA8\xBF\xA6\xD9\xFE\x51\xFE\x59\x80\xFF</TextTip>\r\n"
    "\t\t\t\t\t<Actions>\r\n\t\t\t\t\t\t<Action>\xCA\xD3\xB5\xE3,\xA7\xA0\xAF\xFE</Action>\r\n"
    "\t\t\t\t\t</Actions>\r\n"
    "\t\t\t\t</MenuItem>\r\n\t\t\t</MenuItems>\r\n"
    "\t\t</MenuItem>\r\n\t</MenuItems>\r\n</VexaMenu>\r\n";

TEST(MenuXml, WindowsCodePageAreasReadAndWriteBackAsTheyWere) {
    CMenuData menu;
    ASSERT_TRUE(ReadXml(kWindowsAreas, menu, menu.root.get())) << menu.errorText;
    // The code points Windows gives these bytes.
    EXPECT_EQ(menu.root->name, "\xEE\x80\x80东门");  // U+E000
    ASSERT_EQ(menu.root->children.size(), 1u);
    const CMenuItemData& item = *menu.root->children[0];
    EXPECT_EQ(item.name, "\xEE\x88\xB4\xEE\x93\x86 \xF0\x9F\x98\x80");  // U+E234 U+E4C6
    // U+E7C7 U+E7C8 U+E78D U+E816 U+E81E, the euro sign, U+F8F5.
    EXPECT_EQ(item.tipText,
              "\xEE\x9F\x87\xEE\x9F\x88\xEE\x9E\x8D\xEE\xA0\x96\xEE\xA0\x9E€\xEF\xA3\xB5");
    EXPECT_EQ(item.actions, (std::vector<ActionPair>{{"视点", "\xEE\x9D\xA5\xEE\x88\xB3"}}));

    // Written back, every text has the bytes it had; the character beyond the code page is a
    // reference again.
    const std::string bytes = Write(menu);
    for (const char* element : {
             "<Name>\xAA\xA1\xB6\xAB\xC3\xC5</Name>",
             "<Name>\xF8\xA1\xA1\x40 &#x1F600;</Name>",
             "<TextTip>\xA8\xBC\xA8\xBF\xA6\xD9\xFE\x51\xFE\x59\x80\xFF</TextTip>",
             "<Action>\xCA\xD3\xB5\xE3,\xA7\xA0\xAF\xFE</Action>",
         }) {
        EXPECT_NE(bytes.find(element), std::string::npos) << element;
    }
}

std::string Document(const std::string& version, const std::string& items,
                     const std::string& top = "VexaMenu") {
    return "<" + top + ">" + version + "<MenuItems>" + items + "</MenuItems></" + top + ">";
}

TEST(MenuXml, DamagedDocumentsGiveTheirErrorTexts) {
    const std::string item = "<MenuItem><Name>m</Name></MenuItem>";
    struct Case {
        std::string bytes;
        const char* error;
    } cases[] = {
        {"", "读取文件失败!"},
        {std::string(1, '\0'), "解析文件失败!"},
        {"<VexaMenu><Version>100</Version>", "解析文件失败!"},
        {"<?xml version=\"1.0\"?><!-- nothing -->", "不是有效的菜单配置文件."},
        {Document("<Version>101</Version>", item), "此文件是用更高版本的程序创建的,无法解析!"},
        {Document("<Version>99</Version>", item), "未知的文件版本."},
        {Document("<Version></Version>", item), "未知的文件版本."},
        {Document("", item), "未知的文件版本."},
        {Document("<Version> +100xyz</Version>", "<MenuItem><ID>1</ID></MenuItem>"),
         "此文件中不存在菜单配置数据."},
        {Document("<Version>100</Version>", ""), "此文件中不存在菜单配置数据."},
    };
    for (const Case& c : cases) {
        CMenuData menu;
        EXPECT_FALSE(ReadXml(c.bytes, menu, menu.root.get())) << c.bytes;
        EXPECT_EQ(menu.errorText, c.error) << c.bytes;
    }
    CMenuData menu;
    menu.errorText = "kept";
    EXPECT_FALSE(ReadXml(Document("<Version>100</Version>", item), menu, nullptr));
    EXPECT_EQ(menu.errorText, "kept");
}

TEST(MenuXml, ValuesAreReadWithTheirRules) {
    const std::string bytes =
        std::string(platform::kUtf8Bom) +
        Document(
            "<Version>100</Version>",
            "<MenuItem><Name>root</Name><Location>5,6</Location><MenuItems>"
            "<MenuItem><Name>a</Name><AlignmentMode>abc</AlignmentMode><Location>12</Location>"
            "<TextTipPos>x</TextTipPos><Actions><Action>图层开关,道路,建筑</Action><Action/>"
            "<Action>no comma</Action><Action>视点,</Action><Action>图层开关,道路,建筑</Action>"
            "<Action>图层开关,道路</Action><Action>图层开关,道路,建筑</Action></Actions></MenuItem>"
            "<MenuItem><Name>b</Name><DefaultPicWidth>-5</DefaultPicWidth>"
            "<AlignmentMode>中,中</AlignmentMode><TextTipPos>左</TextTipPos></MenuItem>"
            "</MenuItems></MenuItem><MenuItem><Name>ignored</Name></MenuItem>",
            "OtherRoot");
    CMenuData menu;
    ASSERT_TRUE(ReadXml(bytes, menu, menu.root.get())) << menu.errorText;
    EXPECT_EQ(menu.root->name, "root");
    EXPECT_EQ(menu.root->x, 5);
    EXPECT_EQ(menu.root->picWidth, 0);  // missing: automatic, not the item default
    ASSERT_EQ(menu.root->children.size(), 2u);
    const CMenuItemData& a = *menu.root->children[0];
    EXPECT_EQ(a.hAlign, kAlignLeft);
    EXPECT_EQ(a.vAlign, kAlignTop);
    EXPECT_EQ(a.x, 0);
    EXPECT_EQ(a.y, 0);
    EXPECT_EQ(a.tipPos, kTipRight);
    // Repeated pairs are dropped, wherever they stand; a pair of the same type is not repeated.
    EXPECT_EQ(a.actions,
              (std::vector<ActionPair>{{"图层开关", "道路,建筑"}, {"图层开关", "道路"}}));
    const CMenuItemData& b = *menu.root->children[1];
    EXPECT_EQ(b.picWidth, -5);
    EXPECT_EQ(b.hAlign, kAlignCentre);
    EXPECT_EQ(b.vAlign, kAlignMiddle);
    EXPECT_EQ(b.tipPos, kTipLeft);
}

TEST(MenuXml, LevelsBelowTheRootFollowTheRootsLevelAsReadWithoutOverflow) {
    struct Case {
        const char* rootLevel;
        int32_t child;
        int32_t grandchild;
    } cases[] = {
        {"0", 1, 2},
        {"7", 8, 9},
        {"2147483646", 2147483647, 2147483647},
        {"2147483647", 2147483647, 2147483647},
        {"99999999999", 2147483647, 2147483647},
        {"-2147483648", -2147483647, -2147483646},
    };
    for (const Case& c : cases) {
        const std::string bytes = Document(
            "<Version>100</Version>",
            std::string("<MenuItem><Name>root</Name><OutlineLevel>") + c.rootLevel +
                "</OutlineLevel><MenuItems><MenuItem><Name>a</Name><OutlineLevel>5</OutlineLevel>"
                "<MenuItems><MenuItem><Name>a1</Name></MenuItem></MenuItems></MenuItem>"
                "</MenuItems></MenuItem>");
        CMenuData menu;
        ASSERT_TRUE(ReadXml(bytes, menu, menu.root.get())) << menu.errorText;
        ASSERT_EQ(menu.root->children.size(), 1u);
        const CMenuItemData& child = *menu.root->children[0];
        ASSERT_EQ(child.children.size(), 1u);
        EXPECT_EQ(child.level, c.child) << c.rootLevel;
        EXPECT_EQ(child.children[0]->level, c.grandchild) << c.rootLevel;
    }
}

// A chain of `levels` items below the root, each with one action.
void MakeChain(CMenuData* menu, int levels) {
    CMenuItemData* item = menu->root.get();
    for (int i = 0; i < levels; ++i) {
        item = Add(item, "L" + std::to_string(i + 1));
        item->AddAction("视点", "p");
    }
}

TEST(MenuXml, WriterRefusesTreesTheReaderCouldNotReadBack) {
    int deepest = 0;
    for (int levels = 40; levels < 60; ++levels) {
        CMenuData menu;
        MakeChain(&menu, levels);
        std::string bytes;
        if (!WriteXml(&bytes, menu, menu.root.get())) {
            EXPECT_EQ(menu.errorText, "菜单层次太深,无法保存.");
            break;
        }
        CMenuData read;
        ASSERT_TRUE(ReadXml(bytes, read, read.root.get())) << levels << ": " << read.errorText;
        deepest = levels;
    }
    // Documented as about 48 levels; with actions on the deepest item it is 46 below the root.
    EXPECT_EQ(deepest, 46);
    CMenuData bare;
    CMenuItemData* item = bare.root.get();
    for (int i = 0; i < 47; ++i)
        item = Add(item, "x");
    std::string bytes;
    ASSERT_TRUE(WriteXml(&bytes, bare, bare.root.get()));
    CMenuData read;
    EXPECT_TRUE(ReadXml(bytes, read, read.root.get())) << read.errorText;
}

TEST(MenuXml, TheDepthQueriesAnswerWhatTheWriterTakes) {
    EXPECT_EQ(MaxMenuLevel(), 46);
    // A subtree of `height` levels below its own item, an action on every item, put below an
    // item at `level`: the queries asked before, the writer after.
    struct Case {
        int level;
        int height;
    } cases[] = {{0, 0}, {0, 45}, {0, 46}, {20, 25}, {20, 26}, {44, 1}, {45, 0}, {45, 1}, {46, 0}};
    for (const Case& c : cases) {
        CMenuData menu;
        MakeChain(&menu, c.level);
        CMenuItemData* parent = menu.root.get();
        while (!parent->children.empty())
            parent = parent->children[0].get();
        CMenuData source;
        MakeChain(&source, c.height + 1);
        std::unique_ptr<CMenuItemData> subtree = std::move(source.root->children[0]);
        subtree->parent = nullptr;
        const bool fits = FitsBelow(*parent, *subtree);
        EXPECT_EQ(CanAddLevelBelow(*parent), c.level + 1 <= MaxMenuLevel()) << c.level;
        CMenuItemData* placed = subtree.get();
        parent->AddChild(std::move(subtree));
        std::string bytes;
        EXPECT_EQ(WriteXml(&bytes, menu, menu.root.get()), fits) << c.level << " + " << c.height;
        EXPECT_EQ(fits, c.level + 1 + c.height <= MaxMenuLevel()) << c.level << " + " << c.height;
        EXPECT_EQ(CanHoldActions(*placed), c.level + 1 <= MaxMenuLevel()) << c.level;
    }
    // A file made elsewhere brings an item one level deeper: it reads, holds no action, and
    // writes until it is given one.
    CMenuData deep;
    CMenuItemData* item = deep.root.get();
    for (int i = 0; i <= MaxMenuLevel(); ++i)
        item = Add(item, "x");
    std::string bytes;
    ASSERT_TRUE(WriteXml(&bytes, deep, deep.root.get()));
    CMenuData read;
    ASSERT_TRUE(ReadXml(bytes, read, read.root.get())) << read.errorText;
    item = read.root.get();
    while (!item->children.empty())
        item = item->children[0].get();
    EXPECT_FALSE(CanHoldActions(*item));
    EXPECT_FALSE(CanAddLevelBelow(*item));
    item->AddAction("视点", "p");
    EXPECT_FALSE(WriteXml(&bytes, read, read.root.get()));
}

TEST(MenuXml, ReadingStopsAtAZeroByte) {
    CMenuData menu;
    FillSample(&menu);
    const std::string bytes = Write(menu) + std::string(1, '\0') + "garbage<";
    CMenuData read;
    ASSERT_TRUE(ReadXml(bytes, read, read.root.get())) << read.errorText;
    EXPECT_EQ(read.root->name, kTrickyName);
    std::string none;
    EXPECT_FALSE(WriteXml(&none, menu, nullptr));
}

TEST(MenuXml, ReferencesToCodePointsBeyondUnicodeReadAsReplacementAndReadBack) {
    const std::string doc =
        "<?xml version=\"1.0\"?><VexaMenu><Version>100</Version><MenuItems><MenuItem>"
        "<Name>A&#x1F6A00;B</Name><MenuItems><MenuItem><Name>x</Name><Actions>"
        "<Action>&#x110000;,p</Action></Actions></MenuItem></MenuItems></MenuItem></MenuItems>"
        "</VexaMenu>";
    CMenuData menu;
    ASSERT_TRUE(ReadXml(doc, menu, menu.root.get())) << menu.errorText;
    EXPECT_TRUE(platform::IsValidUtf8(menu.root->name));
    ASSERT_EQ(menu.root->children.size(), 1u);
    ASSERT_EQ(menu.root->children[0]->actions.size(), 1u);
    EXPECT_TRUE(platform::IsValidUtf8(menu.root->children[0]->actions[0].type));

    CMenuData again;
    ASSERT_TRUE(ReadXml(Write(menu), again, again.root.get())) << again.errorText;
    ExpectSameTree(*menu.root, *again.root);
}

}  // namespace
}  // namespace xui

namespace xui {
namespace {

// A document of two megabytes (read in pieces): 1,500 items on the top level, a group of 1,000
// (larger than one piece) and a group whose one child holds 600.
void MakeLargeMenu(CMenuData* menu) {
    menu->root->name = "大";
    auto item = [](const std::string& name) {
        auto made = std::make_unique<CMenuItemData>();
        made->name = name;
        made->tipText = kTrickyName;
        made->AddAction("视点定位", "东门" + name);
        return made;
    };
    auto add = [](CMenuItemData* parent, std::unique_ptr<CMenuItemData> child) {
        parent->AddChild(std::move(child));
        return parent->children.back().get();
    };
    CMenuItemData* group = add(menu->root.get(), item("组"));
    for (int i = 0; i < 1000; ++i)
        group->AddChild(item("组项" + std::to_string(i)));
    CMenuItemData* outer = add(menu->root.get(), item("外"));
    CMenuItemData* inner = add(outer, item("内"));
    for (int i = 0; i < 600; ++i)
        inner->AddChild(item("内项" + std::to_string(i)));
    outer->AddChild(item("外二"));
    for (int i = 0; i < 1500; ++i)
        menu->root->AddChild(item("项" + std::to_string(i)));
}

TEST(MenuXmlLarge, ALargeDocumentReadsAsItWasWritten) {
    CMenuData menu;
    MakeLargeMenu(&menu);
    const std::string bytes = Write(menu);
    ASSERT_GT(bytes.size(), size_t{3} << 19);
    CMenuData read;
    ASSERT_TRUE(ReadXml(bytes, read, read.root.get())) << read.errorText;
    ExpectSameTree(*menu.root, *read.root);
    // Numbered in tree order, as the whole document gives them.
    EXPECT_EQ(read.root->children[1]->children[0]->children[599]->level, 3);
}

// Large documents with something put in at a place deep inside: markup the reader skips reads
// as without it; damage is refused as the parser refuses it.
TEST(MenuXmlLarge, WhatIsPutIntoALargeDocumentReadsAsInASmallOne) {
    CMenuData menu;
    MakeLargeMenu(&menu);
    const std::string bytes = Write(menu);
    struct Case {
        const char* put;
        bool read;
    };
    const Case cases[] = {
        {"<!-- </MenuItem> <MenuItem> -->", true},
        {"<?note </MenuItems> ?>", false},  // a declaration inside an element
        {"<Extra a=\"</MenuItem>\" b='/>'/>", true},
        {"<Bad>", false},
        {"</MenuItem>", false},
        {"<!-- unclosed", false},
        {"<Name>二</Nam>", false},
    };
    // Inside the big group's children, among the top-level items, and inside one of those.
    const std::string places[] = {"<Name>组项700</Name>", "<Name>项1000</Name>",
                                  "<Name>内项10</Name>"};
    for (const Case& c : cases) {
        for (const std::string& place : places) {
            std::string changed = bytes;
            std::string gbk;
            ASSERT_TRUE(platform::Utf8ToGbk(place, &gbk));
            const size_t at = changed.find(gbk);
            ASSERT_NE(at, std::string::npos) << place;
            changed.insert(at, c.put);
            CMenuData read;
            EXPECT_EQ(ReadXml(changed, read, read.root.get()), c.read) << c.put << " " << place;
            if (c.read) {
                ExpectSameTree(*menu.root, *read.root);
            } else {
                EXPECT_EQ(read.errorText, kErrParseFailed) << c.put;
            }
        }
    }
}

// Random changes of a large document (markup and damage put in, spans cut out): read in pieces,
// it gives what the whole document parsed at once gives.
TEST(MenuXmlLarge, ReadInPiecesItGivesWhatTheWholeDocumentGives) {
    CMenuData menu;
    MakeLargeMenu(&menu);
    const std::string bytes = Write(menu);
    const std::string snippets[] = {
        "<",    ">",    "</MenuItem>",   "<MenuItem>", "<MenuItems>", "</MenuItems>",
        "<!--", "-->",  "<![CDATA[x]]>", "\"",         "'",           "<a b='>'>",
        "</a>", "<x/>", "&amp;",         "&",          "<?p?>",       "]]>"};
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t below) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % below;
    };
    for (int round = 0; round < 40; ++round) {
        std::string changed = bytes;
        const size_t at = next(static_cast<uint32_t>(changed.size()));
        if (round % 3 == 2)
            changed.erase(at, next(4000));
        else
            changed.insert(at, snippets[next(std::size(snippets))]);
        CMenuData inPieces;
        CMenuData whole;
        const bool read = ReadXml(changed, inPieces, inPieces.root.get());
        ASSERT_EQ(read, ReadXmlWhole(changed, whole, whole.root.get())) << round << " at " << at;
        EXPECT_EQ(inPieces.errorText, whole.errorText) << round;
        if (read)
            ExpectSameTree(*whole.root, *inPieces.root);
    }
}

}  // namespace
}  // namespace xui
