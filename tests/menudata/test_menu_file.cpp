#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "menudata/CMenuData.h"
#include "menudata/MenuFile.h"
#include "menudata/MenuXml.h"
#include "platform/Desktop.h"
#include "platform/FileCalls.h"
#include "tests/menudata/MenuTestTools.h"
#include "tests/support/ScriptedDesktop.h"
#include "tests/support/TempUiRoot.h"

namespace xui {
namespace {

using testing::Add;
using testing::Slurp;

namespace fs = std::filesystem;

// Names of the entries of a folder, sorted.
std::vector<std::string> Entries(const fs::path& folder) {
    std::vector<std::string> names;
    if (!fs::exists(folder))
        return names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class MenuFileTest : public ::testing::Test {
protected:
    void SetUp() override { platform::SetDesktop(&desktop_); }
    void TearDown() override { platform::SetDesktop(nullptr); }

    fs::path Path(const std::string& relative) const { return root_.Root() / relative; }
    // A picture file with the given content.
    std::string Picture(const std::string& relative, const std::string& content) const {
        root_.WriteFile(relative, content);
        return Path(relative).string();
    }
    // The menu file of a saved menu folder, read back.
    static std::unique_ptr<CMenuData> ReadBack(const fs::path& file) {
        auto menu = std::make_unique<CMenuData>();
        EXPECT_TRUE(LoadFile(*menu, file.string(), false)) << menu->errorText;
        return menu;
    }

    testing::TempUiRoot root_;
    testing::ScriptedDesktop desktop_;
};

TEST_F(MenuFileTest, LoadFileNamesTheMenuAfterTheFileAndRebasesPictures) {
    CMenuData source;
    CMenuItemData* item = Add(source.root.get(), "门");
    item->normalPic = ".\\a.png";
    item->hoverPic = "C:\\elsewhere\\b.png";
    item->downPic = "c.png";
    std::string bytes;
    ASSERT_TRUE(WriteXml(&bytes, source, source.root.get()));
    root_.WriteFile("m/东门.mnu", bytes);
    const std::string file = Path("m/东门.mnu").string();
    const std::string folder = Path("m").string();

    CMenuData menu;
    Add(menu.root.get(), "old");
    ASSERT_TRUE(LoadFile(menu, file, true)) << menu.errorText;
    EXPECT_EQ(menu.Name(), "东门");
    ASSERT_EQ(menu.root->children.size(), 1u);
    const CMenuItemData& loaded = *menu.root->children[0];
    EXPECT_EQ(loaded.normalPic, folder + "/a.png");
    EXPECT_EQ(loaded.hoverPic, folder + "/b.png");
    EXPECT_EQ(loaded.downPic, folder + "/c.png");
    EXPECT_EQ(menu.root->normalPic, "");

    menu.root.reset();
    ASSERT_TRUE(LoadFile(menu, file, false));
    EXPECT_EQ(menu.root->children[0]->hoverPic, "C:\\elsewhere\\b.png");
}

// A menu folder written on Windows: a GBK menu file with CRLF lines whose texts hold
// user-defined characters (AAA1, A140) and a vendor one (A6D9). It loads, and the folder saved
// from it holds a menu file with the same bytes for those texts.
TEST_F(MenuFileTest, AMenuFileWrittenOnWindowsLoadsAndSavesWithItsBytes) {
    const std::string name = "\xAA\xA1\xA1\x40";         // U+E000 U+E4C6
    const std::string tip = "\xB6\xAB\xC3\xC5\xA6\xD9";  // 东门 U+E78D
    root_.WriteFile("win/m.mnu",
                    "<?xml version=\"1.0\" encoding=\"ANSI\" standalone=\"yes\" ?>\r\n"
                    "<VexaMenu>\r\n\t<Version>100</Version>\r\n\t<MenuItems>\r\n"
                    "\t\t<MenuItem>\r\n\t\t\t<Name>m</Name>\r\n\t\t\t<MenuItems>\r\n"
                    "\t\t\t\t<MenuItem>\r\n\t\t\t\t\t<Name>" +
                        name +
                        "</Name>\r\n"
                        "\t\t\t\t\t<TextTip>" +
                        tip +
                        "</TextTip>\r\n"
                        "\t\t\t\t</MenuItem>\r\n\t\t\t</MenuItems>\r\n\t\t</MenuItem>\r\n"
                        "\t</MenuItems>\r\n</VexaMenu>\r\n");
    CMenuData menu;
    ASSERT_TRUE(LoadFile(menu, Path("win/m.mnu").string(), true)) << menu.errorText;
    ASSERT_EQ(menu.root->children.size(), 1u);
    EXPECT_EQ(menu.root->children[0]->name, "\xEE\x80\x80\xEE\x93\x86");
    EXPECT_EQ(menu.root->children[0]->tipText, "东门\xEE\x9E\x8D");

    ASSERT_TRUE(SaveToFolder(menu, Path("menus").string(), true)) << menu.errorText;
    const std::string saved = Slurp(Path("menus/m/m.mnu"));
    EXPECT_NE(saved.find("<Name>" + name + "</Name>"), std::string::npos);
    EXPECT_NE(saved.find("<TextTip>" + tip + "</TextTip>"), std::string::npos);
}

TEST_F(MenuFileTest, LoadFileFailures) {
    CMenuData menu;
    Add(menu.root.get(), "old");
    menu.errorText = "kept";
    EXPECT_FALSE(LoadFile(menu, Path("missing.mnu").string(), true));
    EXPECT_EQ(menu.errorText, "kept");
    EXPECT_TRUE(menu.root->children.empty());

    root_.WriteFile("empty.mnu", "");
    EXPECT_FALSE(LoadFile(menu, Path("empty.mnu").string(), true));
    EXPECT_EQ(menu.errorText, "解析文件失败!");
}

TEST_F(MenuFileTest, SaveWritesTheFolderWithRelativePictures) {
    CMenuData menu;
    menu.root->name = "A";
    CMenuItemData* b = Add(menu.root.get(), "B");
    b->hoverPic = Picture("src/h.png", "hover");
    b->downPic = Path("src/missing.png").string();
    Add(menu.root.get(), "C")->normalPic = Path("src/missing.png").string();
    const std::string parent = Path("menus").string() + "/\\";

    ASSERT_TRUE(SaveToFolder(menu, parent, false)) << menu.errorText;
    EXPECT_TRUE(desktop_.Questions().empty());
    EXPECT_EQ(Entries(Path("menus")), (std::vector<std::string>{"A"}));
    EXPECT_EQ(Entries(Path("menus/A")), (std::vector<std::string>{"A.mnu", "h.png"}));
    EXPECT_EQ(Slurp(Path("menus/A/h.png")), "hover");
    // The menu keeps its own paths; the file points at the copies.
    EXPECT_EQ(b->hoverPic, Path("src/h.png").string());
    const auto saved = ReadBack(Path("menus/A/A.mnu"));
    const CMenuItemData& savedB = *saved->root->children[0];
    EXPECT_EQ(savedB.normalPic, ".\\h.png");
    EXPECT_EQ(savedB.hoverPic, ".\\h.png");
    EXPECT_EQ(savedB.downPic, ".\\h.png");
    EXPECT_EQ(saved->root->children[1]->normalPic, "");
}

TEST_F(MenuFileTest, PicturesWithOneFileNameFromTwoFoldersGetTheirOwnCopies) {
    CMenuData menu;
    menu.root->name = "A";
    const std::string first = Picture("one/p.png", "first");
    const std::string second = Picture("two/P.png", "second");
    Add(menu.root.get(), "x")->normalPic = first;
    CMenuItemData* y = Add(menu.root.get(), "y");
    y->normalPic = second;
    y->downPic = Path("one/../one/p.png").string();  // the first file again, spelled otherwise
    Add(menu.root.get(), "z")->hoverPic = first;

    ASSERT_TRUE(SaveToFolder(menu, Path("out").string(), true)) << menu.errorText;
    EXPECT_EQ(Entries(Path("out/A")), (std::vector<std::string>{"A.mnu", "P-2.png", "p.png"}));
    EXPECT_EQ(Slurp(Path("out/A/p.png")), "first");
    EXPECT_EQ(Slurp(Path("out/A/P-2.png")), "second");
    const auto saved = ReadBack(Path("out/A/A.mnu"));
    EXPECT_EQ(saved->root->children[0]->normalPic, ".\\p.png");
    EXPECT_EQ(saved->root->children[1]->normalPic, ".\\P-2.png");
    EXPECT_EQ(saved->root->children[1]->downPic, ".\\p.png");
    EXPECT_EQ(saved->root->children[2]->normalPic, ".\\p.png");
}

TEST_F(MenuFileTest, AnExistingFolderIsReplacedOnlyWhenTheUserAgrees) {
    root_.WriteFile("menus/A/old.txt", "old");
    CMenuData menu;
    menu.root->name = "A";
    Add(menu.root.get(), "B");

    desktop_.QueueMessageAnswer(platform::MessageAnswer::kNo);
    EXPECT_FALSE(SaveToFolder(menu, Path("menus").string(), false));
    EXPECT_EQ(menu.errorText, "此路径下已经存在和菜单同名的文件夹:A");
    EXPECT_EQ(Entries(Path("menus/A")), (std::vector<std::string>{"old.txt"}));
    ASSERT_EQ(desktop_.Messages().size(), 1u);
    EXPECT_EQ(desktop_.Messages()[0].text, "此路径下已经存在和菜单同名的文件夹,是否删除原文件夹?");
    EXPECT_EQ(desktop_.Messages()[0].buttons, platform::MessageButtons::kYesNo);
    EXPECT_EQ(desktop_.Messages()[0].icon, platform::MessageIcon::kQuestion);
    EXPECT_EQ(desktop_.Messages()[0].defaultAnswer, platform::MessageAnswer::kNo);

    desktop_.QueueMessageAnswer(platform::MessageAnswer::kYes);
    ASSERT_TRUE(SaveToFolder(menu, Path("menus").string(), false)) << menu.errorText;
    EXPECT_EQ(Entries(Path("menus/A")), (std::vector<std::string>{"A.mnu"}));

    // Quiet replaces without asking, and leaves no building or old folder behind.
    desktop_.ClearQuestions();
    ASSERT_TRUE(SaveToFolder(menu, Path("menus").string(), true)) << menu.errorText;
    EXPECT_TRUE(desktop_.Questions().empty());
    EXPECT_EQ(Entries(Path("menus")), (std::vector<std::string>{"A"}));
}

// What lay under the menu's name (a file, a link to a folder elsewhere) is replaced by the
// menu folder: the link is removed as a link, so the folder it pointed at keeps its files,
// and nothing is left behind beside the new folder.
TEST_F(MenuFileTest, ReplacingAFileOrALinkLeavesNothingBehindAndNothingOutsideIsDeleted) {
    root_.WriteFile("elsewhere/precious.txt", "precious");
    root_.WriteFile("menus/File", "a file");
    fs::create_directory_symlink(Path("elsewhere"), Path("menus/Link"));
    for (const char* name : {"File", "Link"}) {
        CMenuData menu;
        menu.root->name = name;
        Add(menu.root.get(), "B");
        ASSERT_TRUE(SaveToFolder(menu, Path("menus").string(), true)) << menu.errorText;
        EXPECT_TRUE(fs::is_directory(fs::symlink_status(Path("menus") / name))) << name;
        EXPECT_EQ(Entries(Path("menus") / name),
                  (std::vector<std::string>{std::string(name) + ".mnu"}));
    }
    EXPECT_EQ(Entries(Path("menus")), (std::vector<std::string>{"File", "Link"}));
    EXPECT_EQ(Entries(Path("elsewhere")), (std::vector<std::string>{"precious.txt"}));
}

TEST_F(MenuFileTest, RefusedSavesTouchNothingOnDisk) {
    root_.WriteFile("menus/keep/old.txt", "old");
    struct Case {
        std::string name;
        int depth;
        const char* error;  // the start of the error text
    } cases[] = {
        {"", 1, "菜单名称不能用作文件夹名:"},
        {".", 1, "菜单名称不能用作文件夹名:"},
        {"..", 1, "菜单名称不能用作文件夹名:"},
        {"..\\..", 1, "菜单名称不能用作文件夹名:"},
        {"a/b", 1, "菜单名称不能用作文件夹名:"},
        {"a\x01", 1, "菜单名称不能用作文件夹名:"},
        {"导航:东门", 1, "菜单名称不能用作文件夹名:"},
        {"Con", 1, "菜单名称不能用作文件夹名:"},
        {"keep", 0, "数据为空"},
        {"keep", 60, "菜单层次太深,无法保存."},
    };
    for (const Case& c : cases) {
        CMenuData menu;
        menu.root->name = c.name;
        CMenuItemData* item = menu.root.get();
        for (int i = 0; i < c.depth; ++i)
            item = Add(item, "L");
        EXPECT_FALSE(SaveToFolder(menu, Path("menus/keep").string(), true)) << c.name;
        EXPECT_EQ(menu.errorText.rfind(c.error, 0), 0u) << c.name << ": " << menu.errorText;
        EXPECT_EQ(Entries(Path("menus")), (std::vector<std::string>{"keep"})) << c.name;
        EXPECT_EQ(Entries(Path("menus/keep")), (std::vector<std::string>{"old.txt"})) << c.name;
    }
}

// A save that fails after its pictures were copied: a name of 252 bytes fits as a folder name
// but not as a file name once ".mnu" is added (the file system's limit is 255 bytes), so the
// menu file cannot be created.
TEST_F(MenuFileTest, AFailedSaveLeavesTheOldFolderAsItWas) {
    const std::string name(252, 'n');
    root_.WriteFile("menus/" + name + "/old.txt", "old");
    CMenuData menu;
    menu.root->name = name;
    Add(menu.root.get(), "B")->normalPic = Picture("src/p.png", "picture");

    EXPECT_FALSE(SaveToFolder(menu, Path("menus").string(), true));
    EXPECT_EQ(menu.errorText, "无法创建文件. (the name is too long)");
    EXPECT_EQ(Entries(Path("menus")), (std::vector<std::string>{name}));
    EXPECT_EQ(Entries(Path("menus/" + name)), (std::vector<std::string>{"old.txt"}));
    EXPECT_EQ(Slurp(Path("menus/" + name + "/old.txt")), "old");
}

// On a full disk a picture that cannot be copied is named with the cause, and so is the menu
// file's own write. Either way the old folder stays as it was.
TEST_F(MenuFileTest, AFullDiskSaysSoWherePicturesAreCopied) {
    const std::string picture = Picture("src/p.png", "picture");
    struct Case {
        const char* what;
        std::string pic;
        std::string error;
    } cases[] = {
        {"a picture", picture, kErrPictureCopy + picture + " (no space left on the device)"},
        {"no picture", "", std::string(kErrWriteFailed) + " (no space left on the device)"},
    };
    root_.WriteFile("menus/M/old.txt", "old");
    for (const Case& c : cases) {
        CMenuData menu;
        menu.root->name = "M";
        Add(menu.root.get(), "B")->normalPic = c.pic;
        platform::testing::FileCallFaults faults;
        faults.writeError = ENOSPC;
        platform::testing::SetFileCallFaults(faults);
        EXPECT_FALSE(SaveToFolder(menu, Path("menus").string(), true)) << c.what;
        platform::testing::ClearFileCallFaults();
        EXPECT_EQ(menu.errorText, c.error) << c.what;
        EXPECT_EQ(Entries(Path("menus")), (std::vector<std::string>{"M"})) << c.what;
        EXPECT_EQ(Entries(Path("menus/M")), (std::vector<std::string>{"old.txt"})) << c.what;
    }
}

// A folder that takes no new entry (no write permission, a read-only file system) names its
// cause, as a full disk does; the old folder stays as it was.
TEST_F(MenuFileTest, AFolderThatTakesNoNewEntryNamesItsCause) {
    struct Case {
        const char* what;
        int error;
        const char* text;
    } cases[] = {
        {"no write permission", EACCES, "无法创建文件. (permission denied)"},
        {"a read-only file system", EROFS, "无法创建文件. (the file system is read-only)"},
    };
    root_.WriteFile("menus/M/old.txt", "old");
    for (const Case& c : cases) {
        for (const char* parent : {"menus", "menus/new"}) {
            CMenuData menu;
            menu.root->name = "M";
            Add(menu.root.get(), "B");
            platform::testing::FileCallFaults faults;
            faults.noNewFiles = true;
            faults.newFileError = c.error;
            platform::testing::SetFileCallFaults(faults);
            EXPECT_FALSE(SaveToFolder(menu, Path(parent).string(), true)) << c.what;
            platform::testing::ClearFileCallFaults();
            EXPECT_EQ(menu.errorText, c.text) << c.what << ", in " << parent;
            EXPECT_EQ(Entries(Path("menus")), (std::vector<std::string>{"M"})) << c.what;
            EXPECT_EQ(Entries(Path("menus/M")), (std::vector<std::string>{"old.txt"})) << c.what;
        }
    }
}

// Temporary names do not grow with the menu's name: the longest name whose menu file fits the
// file system (251 bytes + ".mnu") saves.
TEST_F(MenuFileTest, TheLongestNameWhoseFileFitsSaves) {
    const std::string name(251, 'n');
    CMenuData menu;
    menu.root->name = name;
    Add(menu.root.get(), "B")->normalPic = Picture("src/p.png", "picture");

    ASSERT_TRUE(SaveToFolder(menu, Path("menus").string(), true)) << menu.errorText;
    EXPECT_EQ(Entries(Path("menus")), (std::vector<std::string>{name}));
    EXPECT_EQ(Entries(Path("menus/" + name)), (std::vector<std::string>{name + ".mnu", "p.png"}));
}

// A menu name names its folder and, with ".mnu", its file: both must fit one name of the file
// system, here (255 bytes) and on Windows (255 UTF-16 units).
TEST(MenuName, NamesWhoseFolderAndFileFitBothFileSystems) {
    std::string threeBytes;
    for (int i = 0; i < 83; ++i)
        threeBytes += "菜";
    std::string fourBytes;
    for (int i = 0; i < 62; ++i)
        fourBytes += "\U0001F600";
    const struct {
        std::string name;
        bool accepted;
    } cases[] = {
        {"小区导航", true},
        {std::string(251, 'n'), true},
        {std::string(252, 'n'), false},
        {threeBytes, true},                 // 249 bytes + ".mnu"
        {threeBytes + "菜", false},         // 252 bytes + ".mnu"
        {fourBytes, true},                  // 248 bytes + ".mnu"
        {fourBytes + "\U0001F600", false},  // 252 bytes + ".mnu"
        {"..", false},
        {".", false},
        {"a/b", false},
        {"a\\b", false},
        {"nul", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsMenuName(c.name), c.accepted) << c.name.size() << " bytes: " << c.name;
}

}  // namespace
}  // namespace xui
