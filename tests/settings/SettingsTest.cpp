/*
 * Runs the settings functions against real INI files in a temporary folder and compares both the
 * values returned and the exact bytes left on disk. The functions share one selected file for the
 * whole process, so the fixture selects its own path before a test and goes back to noname.ini
 * after it. A typical test lays down bytes with PutFile, calls a reader or writer, and looks at
 * the result with GetFile, which also shows writes that should not have happened. The later tests
 * make writes fail, by path, size limit, injected fault or permission, and check that the old text
 * survives and the cause is kept.
 */
#include "core/Settings.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <functional>
#include <iostream>

#include "platform/FileCalls.h"
#include "platform/Files.h"
#include "tests/platform/TempFolder.h"
#include "tests/support/PlatformCallSeam.h"

namespace xui {
namespace {

using xui::testing::GetFile;
using xui::testing::PutFile;
using xui::testing::TempFolder;

class Settings : public ::testing::Test {
protected:
    // Selecting the path creates nothing: the file appears only when a test puts it there or a
    // write makes it, so a test can start from a missing file.
    void SetUp() override {
        file = temp / "ZKV3DAppXUI.ini";
        SetSettingsFile(file);
    }
    // The selection outlives the fixture, so the starting name is put back. Without this,
    // StartsAsNoname would depend on the order in which the tests run.
    void TearDown() override { SetSettingsFile("noname.ini"); }
    TempFolder temp;
    std::string file;
};

TEST(SettingsFile, StartsAsNoname) {
    EXPECT_EQ(SettingsFile(), "noname.ini");
}

TEST_F(Settings, MissingKeyWithWriteFlagIsWrittenWithItsDefault) {
    EXPECT_EQ(ReadSetting("UI", "ShowSysUI", "1", true), "1");
    EXPECT_EQ(GetFile(file), "[UI]\r\nShowSysUI=1\r\n");
    // The second default differs from the first, so "1" can only come from the file.
    EXPECT_EQ(ReadSetting("UI", "ShowSysUI", "0", true), "1");
}

TEST_F(Settings, MissingKeyWithoutWriteFlagChangesNothing) {
    EXPECT_EQ(ReadSetting("UI", "ShowSysUI", "1", false), "1");
    EXPECT_FALSE(platform::PathExists(file));
    // Bare line feeds and no final line break: a rewrite that tidied the text would show up in the
    // byte comparison below.
    PutFile(file, "[UI]\nOther=2");
    EXPECT_EQ(ReadSetting("UI", "ShowSysUI", "dflt", false), "dflt");
    EXPECT_EQ(GetFile(file), "[UI]\nOther=2");
}

// A key that is present but empty is not a missing key: the default is neither returned nor
// written, even with the write flag set.
TEST_F(Settings, EmptyValueIsReadAndNothingWritten) {
    PutFile(file, "[UI]\nKey=\n");
    EXPECT_EQ(ReadSetting("UI", "Key", "dflt", true), "");
    EXPECT_EQ(GetFile(file), "[UI]\nKey=\n");
}

// Only the trimmed text "0" reads as false, so "00" and an empty value are true. For the keys
// present, the default is the opposite of the expected answer, so a reader that fell back to it
// would fail. For the missing key the default goes through the same rule.
TEST_F(Settings, FlagIsTrueUnlessExactlyZero) {
    PutFile(file, "[s]\nzero=0\ndouble=00\nempty=\nspaced= 0 \n");
    EXPECT_FALSE(ReadSettingFlag("s", "zero", "1", true));
    EXPECT_TRUE(ReadSettingFlag("s", "double", "0", true));
    EXPECT_TRUE(ReadSettingFlag("s", "empty", "0", true));
    EXPECT_FALSE(ReadSettingFlag("s", "spaced", "1", true));  // values are trimmed
    EXPECT_FALSE(ReadSettingFlag("s", "missing", "0", false));
    EXPECT_TRUE(ReadSettingFlag("s", "missing", "1", false));
}

TEST_F(Settings, IntegerReadWritesMissingKeyAndNeverOverflows) {
    PutFile(file, "[s]\nbig=99999999999999\nneg=  -12abc\nword=abc\n");
    // 99999999999999 does not fit in 32 bits and stops at the largest value, 2147483647, instead
    // of wrapping round.
    EXPECT_EQ(ReadSettingInt("s", "big", "0"), INT32_MAX);
    // Leading blanks are skipped and reading stops at the first character that is no digit, so
    // "-12abc" gives -12.
    EXPECT_EQ(ReadSettingInt("s", "neg", "0"), -12);
    // The key is present, so text without a number gives 0 and not the default 5.
    EXPECT_EQ(ReadSettingInt("s", "word", "5"), 0);
    EXPECT_EQ(ReadSettingInt("s", "missing", "42"), 42);
    // Reads without the write flag, so the 42 must have been stored by the integer read just
    // above.
    EXPECT_EQ(ReadSetting("s", "missing", "", false), "42");
}

TEST_F(Settings, LongValueIsReadWhole) {
    // Long enough to show a cut at a fixed buffer of, say, 4096 characters.
    const std::string value(5000, 'x');
    ASSERT_TRUE(WriteSetting("s", "k", value));
    EXPECT_EQ(ReadSetting("s", "k", "", false), value);
}

// ReadSettingSection must agree with ReadSetting for each pair of section and key. The single read
// serves as the reference, so the loop itself does not spell out the expected values.
TEST_F(Settings, ASectionReadOnceFindsWhatSingleReadsFind) {
    // Names in other letter cases, blanks around names, duplicate keys and sections, lines
    // without "=", keys of the next section and of text before the first section, GBK bytes.
    const std::string content =
        "k=before\n[Flash]\nItemList=a,B\n a =\"one\" \nA=two\nb\n[Other]\nc=3\n[flash]\nc=4\n"
        "d=5\n\xC6\xC1=\xB2\xCB\n";
    // The order differs from the file's on purpose: "a" is asked for before "ItemList", which
    // stands above it, so a search that only moves forward from the last hit would miss keys.
    const std::vector<std::string> keys = {"a", " A ", "ItemList", "itemlist", "b",      "c",
                                           "d", "k",   "屏",       "",         "missing"};
    for (const std::string& name :
         {std::string("Flash"), std::string("FLASH"), std::string("Other"), std::string("none")}) {
        PutFile(file, content);
        const SettingsSection section = ReadSettingSection(name);
        // Carried from one lookup to the next within a section. It may affect where the search
        // starts but not which entry is found.
        size_t next = 0;
        for (const std::string& key : keys) {
            SCOPED_TRACE(name + "/" + key);
            // The same marker is the default of the single read below, so a Find that fails has to
            // leave the string untouched for the two to match.
            std::string found = "<missing>";
            section.Find(key, &found);
            EXPECT_EQ(found, ReadSetting(name, key, "<missing>", false));
            const std::string* held = section.Value(key);
            EXPECT_EQ(held != nullptr ? *held : "<missing>", found);
            // Compares addresses, not texts: with or without the position, the lookup must end at
            // the same stored entry, or at null for a missing key.
            EXPECT_EQ(section.Value(key, &next), held);  // keys asked for out of file order too
        }
        EXPECT_EQ(GetFile(file), content);
    }
    std::string value;
    EXPECT_TRUE(ReadSettingSection("flash").Find("a", &value));
    // Of " a =" and "A=" the first one wins, and the quotes around its value are dropped.
    EXPECT_EQ(value, "one");
    std::remove(file.c_str());
    // With the file gone the section is simply empty: the lookup answers false and nothing is
    // thrown.
    EXPECT_FALSE(ReadSettingSection("Flash").Find("a", &value));
}

// A value that looks like a marker for "not there" is still a value. If it were taken for a
// missing key, the read would return "dflt" and, with the write flag set, overwrite the line.
TEST_F(Settings, StoredSentinelTextIsAValue) {
    PutFile(file, "[s]\nk=<UnexistFlag!>\n");
    EXPECT_EQ(ReadSetting("s", "k", "dflt", true), "<UnexistFlag!>");
    EXPECT_EQ(GetFile(file), "[s]\nk=<UnexistFlag!>\n");
}

TEST_F(Settings, WritersFormatNumbersAndFlags) {
    ASSERT_TRUE(WriteSettingInt("s", "i", -5));
    // The largest 32-bit unsigned number; formatted as a signed one it would come out as -1.
    ASSERT_TRUE(WriteSettingUInt("s", "u", 4294967295u));
    ASSERT_TRUE(WriteSettingBool("s", "t", true));
    ASSERT_TRUE(WriteSettingBool("s", "f", false));
    // Stored in GBK, two bytes a character, so the three characters become the six bytes expected
    // below.
    ASSERT_TRUE(WriteSetting("s", "text", "主菜单"));
    EXPECT_EQ(GetFile(file),
              "[s]\r\ni=-5\r\nu=4294967295\r\nt=1\r\nf=0\r\ntext=\xD6\xF7\xB2\xCB\xB5\xA5\r\n");
}

// The same section and key hold "a" in one file and "b" in the other, so a value remembered across
// a change of file would be found out.
TEST_F(Settings, EachCallGoesToTheFileSelectedLast) {
    const std::string other = temp / "Config.ini";
    WriteSetting("s", "k", "a");
    SetSettingsFile(other);
    WriteSetting("s", "k", "b");
    SetSettingsFile(file);
    EXPECT_EQ(ReadSetting("s", "k", "", false), "a");
    SetSettingsFile(other);
    EXPECT_EQ(ReadSetting("s", "k", "", false), "b");
}

// "..\Data\ZKV3DAppXUI.ini" is relative to the working folder, with "\" as separator.
TEST_F(Settings, RelativeWindowsPathFromTheWorkingFolder) {
    // The two folders lie side by side, so "..\Data" seen from bin leads to Data.
    ASSERT_TRUE(platform::MakeFolder(temp / "bin"));
    ASSERT_TRUE(platform::MakeFolder(temp / "Data"));
    char saved[PATH_MAX];
    ASSERT_NE(::getcwd(saved, sizeof saved), nullptr);
    ASSERT_EQ(::chdir((temp / "bin").c_str()), 0);
    SetSettingsFile(kPluginSettingsFile);
    // The result is kept and checked only after the working folder is restored, because that
    // folder belongs to the whole process and a test that ended early would leave it inside the
    // temporary folder.
    const bool written = WriteSetting("MenuBtnFontCfg", "FontSize", "16");
    SetSettingsFile(kHostSettingsFile);
    const bool hostWritten = WriteSetting("UI", "ShowSysUI", "1");
    ASSERT_EQ(::chdir(saved), 0);
    EXPECT_TRUE(written);
    EXPECT_TRUE(hostWritten);
    EXPECT_EQ(GetFile(temp / "Data/ZKV3DAppXUI.ini"), "[MenuBtnFontCfg]\r\nFontSize=16\r\n");
    EXPECT_EQ(GetFile(temp / "bin/Config.ini"), "[UI]\r\nShowSysUI=1\r\n");
}

TEST_F(Settings, FailedWriteLeavesTheOldFile) {
    // A file where the settings folder should be fails for every user, root included.
    const std::string notFolder = temp / "Data";
    PutFile(notFolder, "not a folder");
    SetSettingsFile(notFolder + "\\ZKV3DAppXUI.ini");
    EXPECT_FALSE(WriteSetting("s", "k", "1"));
    // Here the read's own attempt to store the default fails as well, and the caller still gets
    // the default.
    EXPECT_EQ(ReadSetting("s", "k", "dflt", true), "dflt");
    EXPECT_EQ(GetFile(notFolder), "not a folder");

    // A file-size limit makes the write of the new file fail half-way, also for root: the old
    // file keeps its bytes and no temporary file stays behind.
    SetSettingsFile(file);
    PutFile(file, "[s]\r\nk=old\r\n");
    struct rlimit saved;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // The signal's default action ends the process. Ignored, it lets the write past the limit
    // return an error instead.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // The new text is 209 bytes (5 for the section line, 204 for the key line), so it cannot fit
    // in 64. Only the soft limit is lowered, which lets it be raised again without privileges.
    small.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = WriteSetting("s", "k", std::string(200, 'n'));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // Limit and signal handling go back before the first check, so the files and output of the
    // test itself are not cut short.
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(written);
    EXPECT_EQ(GetFile(file), "[s]\r\nk=old\r\n");
    std::vector<std::string> names;
    ASSERT_TRUE(platform::ListFolder(temp.path(), &names));
    std::sort(names.begin(), names.end());
    // "Data" is the plain file from the first half; a third name would be a leftover temporary
    // file.
    EXPECT_EQ(names, (std::vector<std::string>{"Data", "ZKV3DAppXUI.ini"}));
}

// A write that changes nothing leaves the file alone (no replacement, no flush); a change, and a
// missing key written with its default, replace it.
TEST_F(Settings, OnlyAChangeRewritesTheFile) {
    struct Case {
        const char* what;
        std::function<void()> write;
        bool rewritten;
    } cases[] = {
        {"the same text", [] { WriteSetting("s", "k", "1"); }, false},
        {"the same flag", [] { WriteSettingBool("s", "k", true); }, false},
        {"the same number", [] { WriteSettingInt("s", "n", 7); }, false},
        {"a quoted value read back the same", [] { WriteSetting("s", "q", "a b"); }, false},
        {"a present key read with its default", [] { ReadSetting("s", "k", "0", true); }, false},
        {"a new text", [] { WriteSetting("s", "k", "2"); }, true},
        {"a text with blanks at its ends", [] { WriteSetting("s", "q", " a b "); }, true},
        {"a missing key read with its default", [] { ReadSetting("s", "x", "0", true); }, true},
        {"a missing key written", [] { WriteSetting("t", "k", "1"); }, true},
    };
    // The quotes around "a b" are not needed to keep it, so a writer that compared lines instead
    // of values would rewrite this one.
    const std::string bytes = "[s]\r\nk=1\r\nn=7\r\nq=\"a b\"\r\n";
    for (const Case& c : cases) {
        PutFile(file, bytes);
        struct stat before;
        ASSERT_EQ(::stat(file.c_str(), &before), 0);
        c.write();
        struct stat after;
        ASSERT_EQ(::stat(file.c_str(), &after), 0);
        // A replaced file is a new file under the old name, so its inode number differs. The old
        // file still exists while the new one is made, so the number cannot be reused.
        EXPECT_EQ(after.st_ino != before.st_ino, c.rewritten) << c.what;
        EXPECT_EQ(GetFile(file) != bytes, c.rewritten) << c.what;
    }
}

// Every step of a settings write fails in turn, or the write is killed right before it: the file
// holds the old or the new text, whole, and the next write succeeds. Also where the folder takes
// no new file and the file is written in place: there an edit that keeps the file's length, as
// here, or makes it longer is one write call, so a kill finds the old or the new text; a kill
// between the write and the cut of a shorter file would leave the old file's last bytes.
TEST_F(Settings, EveryStepOfAWriteLeavesTheOldOrTheNewFile) {
    struct Case {
        const char* label;
        bool fileExists;
        bool kill;
        bool noNewFiles = false;
    } cases[] = {
        {"settings write, failing calls", true, false},
        {"settings write, kills", true, true},
        {"settings file made, failing calls", false, false},
        {"settings file made, kills", false, true},
        {"settings written in place, failing calls", true, false, true},
        {"settings written in place, kills", true, true, true},
    };
    testing::SweepFigures total;
    for (const Case& c : cases) {
        testing::SaveUnderFaults subject;
        subject.prepare = [this, &c] {
            platform::RemoveFile(file);
            // The comment line and the section [t] are there so that losing a neighbour of the
            // changed key also counts as neither old nor new text.
            if (c.fileExists)
                PutFile(file, "; kept\r\n[s]\r\nk=old\r\n[t]\r\nother=1\r\n");
        };
        subject.save = [] { return WriteSetting("s", "k", "new"); };
        // A missing file gets a text of its own, so it is not mistaken for an empty one.
        subject.read = [this] {
            return platform::PathExists(file) ? GetFile(file) : std::string("(none)");
        };
        // Anything in the folder besides the settings file counts as left behind, whatever its
        // name.
        subject.litter = [this] {
            std::vector<std::string> names;
            platform::ListFolder(temp.path(), &names);
            std::string left;
            for (const std::string& name : names) {
                if (name != "ZKV3DAppXUI.ini")
                    left += name + " ";
            }
            return left;
        };
        const testing::SweepFigures figures = testing::SweepFaults(
            testing::PlatformCalls(false, c.noNewFiles), subject, c.kill, c.label);
        std::cout << c.label << ": " << figures.points << " fault points, " << figures.lost
                  << " lost, " << figures.litter << " left litter\n";
        total.points += figures.points;
        total.lost += figures.lost;
        total.litter += figures.litter;
    }
    std::cout << "settings write: " << total.points << " fault points, " << total.lost << " lost\n";
    // Checked on the sums, after the loop, so the figures of all the cases are printed even when
    // one of them loses data.
    EXPECT_EQ(total.lost, 0);
    EXPECT_EQ(total.litter, 0);
}

// A write that fails leaves its cause for the caller to show; one that succeeds, or finds the
// text stored already, leaves 0.
TEST_F(Settings, AFailedWriteLeavesItsCause) {
    // Each case writes "1" into section [s]. The key "k" already holds it in the prepared file, so
    // a disk fault set there is never reached, while "new" needs a real write. An error of 0 means
    // that the write must succeed.
    const struct Case {
        const char* what;
        std::string file;
        platform::testing::FileCallFaults faults;
        const char* key;
        int error;
    } cases[] = {
        {"a write", file, {}, "k", 0},
        {"the text stored already", file, {.writeError = ENOSPC}, "k", 0},
        {"a full disk", file, {.writeError = ENOSPC}, "new", ENOSPC},
        {"a folder that takes no new file", file, {.noNewFiles = true}, "new", 0},
        {"a new file where none can be made", temp / "new.ini", {.noNewFiles = true}, "k", EACCES},
        {"a folder in the file's place", temp / "folder.ini", {}, "k", EISDIR},
        {"a missing folder", temp / "none/x.ini", {}, "k", ENOENT},
        {"a key that cannot be a line", file, {}, "a=b", EINVAL},
    };
    ASSERT_TRUE(platform::MakeFolder(temp / "folder.ini"));
    for (const Case& c : cases) {
        PutFile(file, "[s]\r\nk=1\r\n");
        SetSettingsFile(c.file);
        // Set after the file is prepared and cleared before the checks, so the faults hit only the
        // write under test.
        platform::testing::SetFileCallFaults(c.faults);
        const bool written = WriteSetting("s", c.key, "1");
        platform::testing::ClearFileCallFaults();
        EXPECT_EQ(written, c.error == 0) << c.what;
        // The cases run in one process: a success that follows a failure, as after the full disk,
        // also shows that the old cause is reset.
        EXPECT_EQ(SettingsWriteError(), c.error) << c.what;
    }
}

TEST_F(Settings, ReadOnlyFileIsNotWritten) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "permission bits do not stop root";
    PutFile(file, "[s]\nk=1\n");
    // Only the file loses its write permission. The folder still takes new files, so replacing the
    // file by a rename would be possible, and the write has to refuse all the same.
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    EXPECT_FALSE(WriteSetting("s", "k", "2"));
    EXPECT_EQ(SettingsWriteError(), EACCES);
    EXPECT_EQ(GetFile(file), "[s]\nk=1\n");
}

}  // namespace
}  // namespace xui
