/*
 * Checks the path, list and folder-name helpers on plain strings, and the file operations on real
 * files. The disk tests share a fixture that gives each of them a temporary folder of its own.
 * Tests that change something process-wide, such as the working folder, the desktop or the module
 * folder, put it back so that later tests are not affected. Several paths use backslashes on
 * purpose, since the functions must accept both separators.
 */
#include "core/FileFunctions.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>

#include "platform/Files.h"
#include "tests/platform/TempFolder.h"
#include "tests/support/ScriptedDesktop.h"

namespace xui {
namespace {

using xui::testing::GetFile;
using xui::testing::PutFile;
using xui::testing::TempFolder;

TEST(FileFunctions, PathParts) {
    struct Case {
        std::string_view path;
        std::string_view name;
        std::string_view title;
        std::string_view folder;
    };
    // The last separator of either kind divides the path. Without one, as in "b.mnu", the name and
    // title are empty and the folder is the whole text. The title loses only the last extension,
    // so "b.c.mnu" gives "b.c".
    const Case cases[] = {
        {"C:\\a\\b.c.mnu", "b.c.mnu", "b.c", "C:\\a"},
        {"b.mnu", "", "", "b.mnu"},
        {"C:\\a\\", "", "", "C:\\a"},
        {"/data/ui/主菜单.mnu", "主菜单.mnu", "主菜单", "/data/ui"},
        {".\\menu", "menu", "menu", "."},
        {"a/b\\c", "c", "c", "a/b"},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileName(c.path), c.name) << c.path;
        EXPECT_EQ(FileTitle(c.path), c.title) << c.path;
        EXPECT_EQ(FolderOf(c.path), c.folder) << c.path;
    }
}

TEST(FileFunctions, SplitText) {
    using List = std::vector<std::string>;
    struct Case {
        const char* text;
        List pieces;
    };
    // A separator ends a piece rather than starting one, so "a;b;" has two pieces, ";;" has two
    // empty ones and empty text has none.
    const Case cases[] = {
        {"a;b;", {"a", "b"}}, {";a", {"", "a"}}, {"a;;b", {"a", "", "b"}},
        {"abc", {"abc"}},     {"", {}},          {";;", {"", ""}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SplitText(';', c.text), c.pieces) << c.text;
        // The views are the same pieces.
        const std::vector<std::string_view> views = SplitTextViews(';', c.text);
        EXPECT_EQ(List(views.begin(), views.end()), c.pieces) << c.text;
    }
}

TEST(FileFunctions, JoinText) {
    // The empty last piece is lost with its separator, so joining does not always undo a split.
    // Leading empty pieces are kept, as the third check shows.
    EXPECT_EQ(JoinText({"a", "b", ""}, ','), "a,b");
    EXPECT_EQ(JoinText({"a", "b,,"}, ','), "a,b");  // every trailing separator goes
    EXPECT_EQ(JoinText({"", "a"}, ','), ",a");
    EXPECT_EQ(JoinText({}, ','), "");
}

TEST(FileFunctions, FolderNamesAreThoseWindowsCanHoldToo) {
    struct Case {
        const char* what;
        std::vector<std::string_view> names;
        bool accepted;
    };
    const Case cases[] = {
        {"ordinary names",
         {"主菜单", "a.b", "  leading blanks", "a$", "名称 (2)", "#1 & 2", "\u00A0x"},
         true},
        {"near device names",
         {"CONSOLE", "NULL", "COM10", "LPT", "COMX", "con-a", "nul_", "COM\u00B4"},
         true},
        {"nothing or only dots", {"", ".", "..", "..."}, false},
        {"separators", {"a/b", "a\\b", "..\\..", "/"}, false},
        {"characters Windows refuses", {"a:b", "C:", "a*", "a?", "\"a\"", "<a>", "a|b"}, false},
        {"control characters", {"a\tb", "a\x01", "a\x7F", std::string_view("a\0b", 3)}, false},
        {"endings Windows drops", {"a.", "a ", "a. ", "菜单."}, false},
        {"device names in any case",
         {"CON", "con", "Prn", "aux", "NUL", "CONIN$", "conout$"},
         false},
        {"numbered device names",
         {"COM0", "com1", "COM9", "lpt1", "COM\u00B9", "lpt\u00B2"},
         false},
        {"device names before an extension",
         {"nul.txt", "NUL .mnu", "nul.tar.gz", "LPT9.png", "LPT\u00B3.x"},
         false},
    };
    for (const Case& c : cases) {
        for (const std::string_view name : c.names)
            EXPECT_EQ(IsFolderName(name), c.accepted) << c.what << ": " << name;
    }
}

// GoogleTest builds a new fixture object for each test, so no files carry over, and the folder is
// deleted even when an ASSERT ends the test early.
class FileFunctionsOnDisk : public ::testing::Test {
protected:
    TempFolder temp;
};

TEST_F(FileFunctionsOnDisk, FileExistsOnlyForReadableRegularFiles) {
    PutFile(temp / "f", "x");
    EXPECT_TRUE(FileExists(temp / "f"));
    EXPECT_FALSE(FileExists(temp.path()));
    EXPECT_FALSE(FileExists(temp / "none"));
    // Root can read a file whatever its mode bits say, so this check holds only for other users.
    if (::geteuid() != 0) {
        ASSERT_EQ(::chmod((temp / "f").c_str(), 0), 0);
        EXPECT_FALSE(FileExists(temp / "f"));
    }
}

TEST_F(FileFunctionsOnDisk, EnsureFolderCreatesMissingParents) {
    // Windows separators, as settings and menu files hold them.
    const std::string path = temp.path() + "\\x\\y\\z";
    // 0 means the folder was not there at the start and 1 that it already was. As 0 is also
    // returned when creation fails, only IsFolder tells whether the folder now exists.
    EXPECT_EQ(EnsureFolder(path), 0);
    EXPECT_TRUE(platform::IsFolder(temp / "x"));
    EXPECT_TRUE(platform::IsFolder(temp / "x/y"));
    EXPECT_TRUE(platform::IsFolder(temp / "x/y/z"));
    EXPECT_EQ(EnsureFolder(path), 1);
    EXPECT_EQ(EnsureFolder(temp.path()), 1);
    // Creation failing under a file still gives 0.
    PutFile(temp / "file", "x");
    EXPECT_EQ(EnsureFolder(temp / "file/sub"), 0);
    EXPECT_FALSE(platform::IsFolder(temp / "file/sub"));
}

TEST_F(FileFunctionsOnDisk, EnsureFolderOfRelativePathWithoutExistingRoot) {
    char saved[PATH_MAX];
    ASSERT_NE(::getcwd(saved, sizeof saved), nullptr);
    ASSERT_EQ(::chdir(temp.path().c_str()), 0);
    // The results are collected first and checked after the old working folder is restored, since
    // that folder is shared by the whole process and the temporary one is about to be deleted.
    const int noSeparator = EnsureFolder("none");
    const int parentGaveTwo = EnsureFolder("none\\b\\c");
    // The comma operator makes "have" before EnsureFolder looks for it, so the path has an
    // existing parent to build on.
    const int relative = (platform::MakeFolder("have"), EnsureFolder("have\\b"));
    ASSERT_EQ(::chdir(saved), 0);
    EXPECT_EQ(noSeparator, 2);
    // The 2 for "none", which has no parent to start from, is passed up through "none\\b" and
    // "none\\b\\c", and nothing is created on the way.
    EXPECT_EQ(parentGaveTwo, 2);
    EXPECT_FALSE(platform::PathExists(temp / "none"));
    EXPECT_EQ(relative, 0);
    EXPECT_TRUE(platform::IsFolder(temp / "have/b"));
}

TEST_F(FileFunctionsOnDisk, DeleteFolderRemovesEverythingButFollowsNoLink) {
    const std::string root = temp / "menu";
    ASSERT_EQ(EnsureFolder(root + "/sub/deep"), 0);
    PutFile(root + "/a.mnu", "1");
    PutFile(root + "/.hidden", "2");
    PutFile(root + "/sub/deep/b.png", "3");
    ASSERT_EQ(::chmod((root + "/a.mnu").c_str(), 0444), 0);
    // Removing b.png needs write permission on the folder that holds it, so DeleteFolder has to
    // make this folder writable before it can empty it.
    ASSERT_EQ(::chmod((root + "/sub/deep").c_str(), 0555), 0);
    // A link to a folder outside: the link goes, the folder and its files stay.
    ASSERT_TRUE(platform::MakeFolder(temp / "outside"));
    PutFile(temp / "outside/keep", "k");
    ASSERT_EQ(::symlink((temp / "outside").c_str(), (root + "/link").c_str()), 0);
    DeleteFolder(root);
    EXPECT_FALSE(platform::PathExists(root));
    EXPECT_EQ(GetFile(temp / "outside/keep"), "k");
    DeleteFolder("");  // deletes nothing
    DeleteFolder(temp / "none");
    EXPECT_TRUE(platform::IsFolder(temp.path()));
}

TEST_F(FileFunctionsOnDisk, CopyIntoFolderNeverOverwrites) {
    PutFile(temp / "a.png", "new");
    ASSERT_TRUE(platform::MakeFolder(temp / "to"));
    EXPECT_TRUE(CopyIntoFolder(temp / "a.png", temp / "to"));
    EXPECT_EQ(GetFile(temp / "to/a.png"), "new");
    PutFile(temp / "to/b.png", "old");
    PutFile(temp / "b.png", "new");
    // The target holds "old" under the same name, so the copy is refused and the file keeps its
    // bytes.
    EXPECT_FALSE(CopyIntoFolder(temp.path() + "\\b.png", temp.path() + "\\to"));
    EXPECT_EQ(GetFile(temp / "to/b.png"), "old");
    EXPECT_FALSE(CopyIntoFolder(temp / "none.png", temp / "to"));
}

TEST(FileFunctions, ChooseFolderAsksTheDesktop) {
    xui::testing::ScriptedDesktop desktop;
    // Makes the scripted desktop the one that ChooseFolder asks until the end of the test.
    // ChooseFolder takes only an owner and supplies the prompt and the empty start path itself.
    xui::testing::ScopedDesktop scope(&desktop);
    desktop.QueueFolder("/data/menus");
    int owner = 0;
    EXPECT_EQ(ChooseFolder(&owner), "/data/menus");
    EXPECT_EQ(ChooseFolder(&owner), "");  // cancelled
    ASSERT_EQ(desktop.Questions().size(), 2u);
    EXPECT_EQ(desktop.Questions()[0].kind, xui::testing::ScriptedDesktop::QuestionKind::kFolder);
    EXPECT_EQ(desktop.Questions()[0].text, "请选择目录:");
    EXPECT_EQ(desktop.Questions()[0].startPath, "");
    EXPECT_EQ(desktop.Questions()[0].owner, &owner);
}

// No scripted desktop is installed here, so the default one must answer, and it must do so without
// waiting for anyone.
TEST(FileFunctions, ChooseFolderOfTheHeadlessDesktopIsCancelled) {
    EXPECT_EQ(ChooseFolder(nullptr), "");
}

TEST(FileFunctions, ModuleFolderIsTheProgramsFolderAndCanBeOverridden) {
    std::string folder;
    ASSERT_TRUE(ModuleFolder(&folder));
    char self[PATH_MAX] = {};
    // readlink writes no terminating zero; the zeroed array and the byte held back provide it.
    ASSERT_GT(::readlink("/proc/self/exe", self, sizeof self - 1), 0);
    EXPECT_EQ(folder, FolderOf(self));
    testing::OverrideModuleFolder("/opt/zk/bin");
    std::string overridden;
    EXPECT_TRUE(ModuleFolder(&overridden));
    // The override is lifted before its result is checked, and the call above uses EXPECT rather
    // than ASSERT, so a failure cannot leave it set for later tests.
    testing::OverrideModuleFolder("");
    EXPECT_EQ(overridden, "/opt/zk/bin");
    std::string again;
    ASSERT_TRUE(ModuleFolder(&again));
    EXPECT_EQ(again, folder);
}

TEST_F(FileFunctionsOnDisk, DataFileReadsExactlyAndReportsErrors) {
    const std::string path = temp / "m.mnu";
    CDataFile out;
    EXPECT_FALSE(out.WriteAll("x", 1));  // nothing open
    ASSERT_TRUE(out.OpenWrite(path));
    EXPECT_TRUE(out.WriteAll("hello", 5));
    EXPECT_TRUE(out.Close());
    CDataFile in;
    ASSERT_TRUE(in.OpenRead(path));
    EXPECT_EQ(in.Length(), 5u);
    char buffer[8] = {};
    EXPECT_TRUE(in.ReadExact(buffer, 3));
    EXPECT_EQ(std::string(buffer, 3), "hel");
    // Three of the five bytes have been read. A request that cannot be met in full fails rather
    // than reporting a short read.
    EXPECT_FALSE(in.ReadExact(buffer, 3));  // only two bytes left
    EXPECT_TRUE(in.Close());
    EXPECT_FALSE(in.OpenRead(temp.path()));  // a folder
    EXPECT_FALSE(in.OpenRead(temp / "none"));
    // After the failed opens the object has no file, so reading fails and the length is 0 instead
    // of the 5 of the file closed before.
    EXPECT_FALSE(in.ReadExact(buffer, 1));
    EXPECT_EQ(in.Length(), 0u);
    EXPECT_FALSE(out.OpenWrite(temp.path()));
    EXPECT_FALSE(out.OpenWrite(temp / "none/x"));
}

}  // namespace
}  // namespace xui
