/*
 * Checks reading and editing of INI text, first on strings in memory and then through files on
 * disk. An edit takes the whole content, finds the section and key, and returns the content with
 * one line changed or added, in the encoding and line ends the file already has where these can
 * hold the value. The file tests add what surrounds that edit: replacing the file or writing it in
 * place, keeping its mode, owner and link, and a lock that covers reading and writing together, so
 * that two programs do not undo each other's changes.
 */
#include "platform/Profile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "platform/CodePage.h"
#include "platform/FileCalls.h"
#include "platform/FileErrors.h"
#include "tests/platform/TempFolder.h"

namespace xui::platform {
namespace {

using xui::testing::GetFile;
using xui::testing::PutFile;
using xui::testing::TempFolder;

// A file of the UTF-16LE form: the byte-order mark and `utf8` as UTF-16LE.
std::string Utf16File(std::string_view utf8) {
    // The mark is turned into a string first because a string_view cannot be joined to a string
    // with +.
    return std::string(kUtf16LeBom) + Utf8ToUtf16Le(utf8);
}

std::string Read(std::string_view content, std::string_view section, std::string_view key) {
    // Relies on the read leaving the output alone when nothing is found. That separates a missing
    // key from one with an empty value, which gives "".
    std::string value = "<missing>";
    ReadProfileText(content, section, key, &value);
    return value;
}

TEST(Profile, ReadsWithWindowsRules) {
    struct Case {
        const char* name;
        std::string_view content;
        std::string_view section;
        std::string_view key;
        std::string_view value;
    };
    // The UTF-16LE rows pass their lengths, 18 and 16 bytes, because a view built from the pointer
    // alone would end at the first zero byte. One literal is split before "1", as "\01" would be
    // read as a single octal escape. For a repeated section only the first counts: b stands under
    // the second [S] and is missing, although no other b exists. A GBK character can have "]" as
    // its second byte, so brackets cannot be searched for byte by byte without regard to character
    // bounds.
    const Case cases[] = {
        {"plain", "[UI]\r\nShowSysUI=1\r\n", "UI", "ShowSysUI", "1"},
        {"case of names ignored", "[ui]\nshowsysui=1\n", "UI", "SHOWSYSUI", "1"},
        {"blanks around names and values", "  [ UI ]  \n  Key  =  a b  \n", "UI", "Key", "a b"},
        {"double quotes stripped", "[s]\nk=\" a \"\n", "s", "k", " a "},
        {"single quotes stripped", "[s]\nk='x'\n", "s", "k", "x"},
        {"one pair only", "[s]\nk=\"\"x\"\"\n", "s", "k", "\"x\""},
        {"unmatched quote kept", "[s]\nk=\"x\n", "s", "k", "\"x"},
        {"empty value", "[s]\nk=\n", "s", "k", ""},
        {"first duplicate key wins", "[s]\nk=1\nk=2\n", "s", "k", "1"},
        {"first duplicate section wins", "[s]\na=1\n[t]\n[S]\na=2\nb=3\n", "s", "b", "<missing>"},
        {"key of another section", "[s]\n[t]\nk=1\n", "s", "k", "<missing>"},
        {"line without =", "[s]\nk\nk=2\n", "s", "k", "2"},
        {"text before the first section", "k=0\n[s]\nk=1\n", "s", "k", "1"},
        {"no section", "k=1\n", "s", "k", "<missing>"},
        {"= inside the value", "[s]\nk=a=b\n", "s", "k", "a=b"},
        {"last ] ends the name", "[a]b]\nk=1\n", "a]b", "k", "1"},
        {"[ without ] is a key line", "[s]\n[x=1\n", "s", "[x", "1"},
        {"no trailing newline", "[s]\nk=v", "s", "k", "v"},
        {"lone CR ends a line", "[s]\rk=1\r", "s", "k", "1"},
        {"lone CR ends a section", "[s]\ra=1\r[t]\rk=2\r", "s", "k", "<missing>"},
        {"mixed line ends", "[s]\r\na=1\rk=2\nz=3", "s", "k", "2"},
        {"CR before CRLF is a blank line", "[s]\r\r\nk=4\r\n", "s", "k", "4"},
        {"UTF-8 byte-order mark", "\xEF\xBB\xBF[s]\nk=屏\n", "s", "k", "屏"},
        {"UTF-16LE", std::string_view("\xFF\xFE[\0s\0]\0\r\0\n\0k\0=\0\x4F\x5C", 18), "s", "k",
         "屏"},
        {"UTF-16LE, lone CR",
         std::string_view("\xFF\xFE[\0s\0]\0\r\0k\0=\0"
                          "1\0",
                          16),
         "s", "k", "1"},
        {"GBK", "[\xC6\xC1]\n\xC4\xBB=\xB2\xCB\n", "屏", "幕", "菜"},
        {"GBK trail byte ]", "[s]\nk=\x81]\n", "s", "k", "\xE4\xB9\x9A"},
        {"invalid bytes", "[s]\n\x81\x81\x81\nk=\x81\n", "s", "k", "\xEF\xBF\xBD"},
        {"euro", "[s]\nk=\x80\n", "s", "k", "€"},
        {"user-defined area", "[s]\nk=\xAA\xA1\xFE\xFE\xA1\x40\xFF\n", "s", "k",
         "\xEE\x80\x80\xEE\x93\x85\xEE\x93\x86\xEF\xA3\xB5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Read(c.content, c.section, c.key), c.value) << c.name;
}

TEST(Profile, WritesOnlyTheKeysLine) {
    struct Case {
        const char* name;
        std::string before;
        std::string_view section;
        std::string_view key;
        std::string_view value;
        std::string after;
    };
    // A replacement keeps the line up to and including "=", so "  Key = old " becomes "  Key
    // =new". A new key goes after the section's last line that is not blank, with the line end the
    // file uses; an empty file gets CRLF. The byte-order mark counts only at the start of the
    // file: the same bytes at the end are ordinary GBK text that needs a newline before the next
    // key.
    const Case cases[] = {
        {"new file", "", "UI", "k", "1", "[UI]\r\nk=1\r\n"},
        {"replace keeps key text and spacing", "[s]\r\n  Key = old \r\nx=1\r\n", "S", "KEY", "new",
         "[s]\r\n  Key =new\r\nx=1\r\n"},
        {"replace keeps LF", "[s]\nk=1\nz=2\n", "s", "k", "3", "[s]\nk=3\nz=2\n"},
        {"append at the end of the section before blank lines", "[s]\na=1\n\n[t]\nb=2\n", "s", "c",
         "3", "[s]\na=1\nc=3\n\n[t]\nb=2\n"},
        {"append to the last section", "[s]\r\na=1\r\n", "s", "b", "2", "[s]\r\na=1\r\nb=2\r\n"},
        {"new section at the end, LF file", "[s]\na=1\n", "t", "b", "2", "[s]\na=1\n[t]\nb=2\n"},
        {"no trailing newline gets one", "[s]\r\na=1", "s", "b", "2", "[s]\r\na=1\r\nb=2\r\n"},
        {"replace the last line without newline", "[s]\na=1", "s", "a", "2", "[s]\na=2"},
        {"first duplicate section", "[s]\na=1\n[s]\nb=1\n", "s", "b", "2",
         "[s]\na=1\nb=2\n[s]\nb=1\n"},
        {"first duplicate key", "[s]\na=1\na=2\n", "s", "a", "3", "[s]\na=3\na=2\n"},
        {"lines without = kept", "; note\n[s]\njunk line\na=1\n", "s", "a", "2",
         "; note\n[s]\njunk line\na=2\n"},
        {"value with blanks at its ends is quoted", "[s]\n", "s", "a", " x ", "[s]\na=\" x \"\n"},
        {"value in quotes gets another pair", "[s]\n", "s", "a", "'x'", "[s]\na=\"'x'\"\n"},
        {"GBK value stays GBK", "[s]\r\n", "s", "a", "屏", "[s]\r\na=\xC6\xC1\r\n"},
        {"UTF-8 file of earlier versions becomes UTF-16LE", "\xEF\xBB\xBF[s]\n", "s", "a", "屏",
         Utf16File("[s]\na=屏\n")},
        {"key before the first section is not the section's",
         "\xEF\xBB\xBF"
         "a=1\n[s]\n",
         "s", "a", "2", Utf16File("a=1\n[s]\na=2\n")},
        {"file of only the UTF-8 byte-order mark", "\xEF\xBB\xBF", "s", "a", "1",
         Utf16File("[s]\r\na=1\r\n")},
        {"UTF-16LE file stays UTF-16LE", Utf16File("[s]\r\na=1\r\n"), "s", "a", "2",
         Utf16File("[s]\r\na=2\r\n")},
        {"file of only the UTF-16LE byte-order mark", "\xFF\xFE", "s", "a", "1",
         Utf16File("[s]\r\na=1\r\n")},
        {"character outside GBK turns the file to UTF-16LE", "[\xC6\xC1]\r\nb=\x80\xAA\xA1\r\n",
         "屏", "a", "😀", Utf16File("[屏]\r\nb=€\xEE\x80\x80\r\na=😀\r\n")},
        {"user-defined area stays GBK", "[s]\r\n", "s", "a", "\xEE\x80\x80",
         "[s]\r\na=\xAA\xA1\r\n"},
        {"lone CR file gets lone CR lines", "[s]\ra=1\r", "s", "b", "2", "[s]\ra=1\rb=2\r"},
        {"lone CR file, key of the first section", "[s]\ra=1\r[t]\r", "s", "a", "3",
         "[s]\ra=3\r[t]\r"},
        {"mark bytes ending a GBK file get a newline", "[s]\n\xEF\xBB\xBF", "s", "b", "2",
         "[s]\n\xEF\xBB\xBF\nb=2\n"},
        {"last line ending in a lead byte", "[s]\na=\xC6", "s", "b", "2", "[s]\na=\xC6\nb=2\n"},
        {"character outside GBK in a new file", "", "s", "a", "😀", Utf16File("[s]\r\na=😀\r\n")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EditProfileText(c.before, c.section, c.key, c.value), c.after) << c.name;
        const std::string after = EditProfileText(c.before, c.section, c.key, c.value);
        // Reading back ties the writer to the reader. The reader strips blanks and one pair of
        // quotes, so " x " and 'x' come back unchanged only because the writer has put another
        // pair around them.
        EXPECT_EQ(Read(after, c.section, c.key), c.value) << c.name;
    }
}

TEST(Profile, RefusesEntriesThatAreNoProfileLine) {
    std::string out;
    // A line break in a value or a section name would start a new line, and what follows it would
    // be read as an entry or a section of its own.
    EXPECT_FALSE(TryEditProfileText("", "s", "k", "a\nb", &out));
    EXPECT_FALSE(TryEditProfileText("", "s", "k", "a\rb", &out));
    EXPECT_FALSE(TryEditProfileText("", "s\n[x]", "k", "v", &out));
    // Lines are split at the first "=", so this entry would be read back as key "a" with the value
    // "b=v".
    EXPECT_FALSE(TryEditProfileText("", "s", "a=b", "v", &out));
    // A line that starts with "[" is a section line once it also holds a "]", which the value
    // could bring in.
    EXPECT_FALSE(TryEditProfileText("", "s", "[k", "v", &out));
    EXPECT_FALSE(TryEditProfileText("", "", "k", "v", &out));
    // Blanks around a name are dropped in reading, which would leave this key without a name.
    EXPECT_FALSE(TryEditProfileText("", "s", " ", "v", &out));
    // This form has no way to report a refusal, so it hands back the content as it was.
    EXPECT_EQ(EditProfileText("[s]\n", "s", "k", "a\nb"), "[s]\n");
}

// Every line but the written one keeps its bytes, whatever the file holds.
TEST(Profile, OtherLinesKeepTheirBytes) {
    std::string garbage;
    for (int i = 0; i < 256; ++i) {
        // The newline is left out because each entry below has to remain one line between "\n"
        // ends. The other 255 byte values are in, among them the zero byte, a lone CR and bytes
        // that are not valid GBK.
        if (i != '\n')
            garbage.push_back(char(i));
    }
    const std::string longLine = "long=" + std::string(100000, 'x');
    const std::string lines[] = {
        "\xEF\xBB\xBF; mark-less UTF-8 would be GBK\r",
        "\xFF\xFE\x80\x81",
        "[s]\r",
        garbage,
        "  [ broken",
        "k=old\r",
        "dup=1",
        longLine,
        "[S]\r",
        "k=2",
        "\x81[=\x81]",
        "last without newline",
    };
    std::string before;
    for (const std::string& line : lines)
        before += line + "\n";
    // Takes off the last newline, so that the file ends in an unfinished line, which the edit must
    // not complete: it changes a line further up.
    before.pop_back();
    // The first line's mark is not at the file's start: take it away so the file is GBK.
    before.erase(0, 3);
    // "K" has to match the "k=old" line of the first [s]. The "k=2" under the later [S] is a
    // duplicate and has to stay.
    const std::string after = EditProfileText(before, "s", "K", "new");
    const size_t at = before.find("k=old\r\n");
    ASSERT_NE(at, std::string::npos);
    std::string expected = before;
    // The match is 7 bytes long, five for "k=old" and two for the line end. The CR belongs to the
    // line end and not to the value, so it comes back after "new".
    expected.replace(at, 7, "k=new\r\n");
    EXPECT_TRUE(after == expected);  // not printed: the file is large
    EXPECT_EQ(Read(after, "s", "k"), "new");
    // The long line stands before the second [S] and so still belongs to the section that was
    // edited.
    EXPECT_TRUE(Read(after, "s", "long") == std::string(100000, 'x'));
}

TEST(Profile, LongValuesReadWhole) {
    // Longer than the small fixed buffers INI readers often use, so a value cut at such a size
    // would show.
    const std::string value(5000, 'v');
    const std::string content = EditProfileText("", "s", "k", value);
    EXPECT_EQ(Read(content, "s", "k"), value);
}

class ProfileFile : public ::testing::Test {
protected:
    TempFolder temp;
};

TEST_F(ProfileFile, WriteAndReadBack) {
    const std::string file = temp / "Config.ini";
    std::string value;
    // A file that does not exist reads as a missing key, while the write that follows creates it.
    EXPECT_FALSE(ReadProfileString(file, "UI", "ShowSysUI", &value));
    ASSERT_TRUE(WriteProfileString(file, "UI", "ShowSysUI", "1"));
    ASSERT_TRUE(WriteProfileString(file, "UI", "DefaultUIMenuFolder", "主菜单"));
    // The first write made the section, and the second put its key after the first one. The three
    // Chinese characters take two GBK bytes each, as a new file stays in GBK while the code page
    // can hold the value.
    EXPECT_EQ(GetFile(file),
              "[UI]\r\nShowSysUI=1\r\nDefaultUIMenuFolder=\xD6\xF7\xB2\xCB\xB5\xA5\r\n");
    ASSERT_TRUE(ReadProfileString(file, "ui", "defaultuimenufolder", &value));
    EXPECT_EQ(value, "主菜单");
    // "\" separates too.
    std::string backslashed = file;
    // Every separator in the path is turned, those of the temporary folder included, so the whole
    // path has to be converted before the file is opened.
    for (char& c : backslashed)
        c = c == '/' ? '\\' : c;
    ASSERT_TRUE(ReadProfileString(backslashed, "UI", "ShowSysUI", &value));
    EXPECT_EQ(value, "1");
}

// ASCII text as UTF-16LE bytes.
std::string Wide(std::string_view ascii) {
    std::string out;
    for (char c : ascii) {
        out += c;
        // An ASCII character is one 16-bit unit with a zero high byte, and little-endian order
        // puts that byte second: "U" becomes 55 00.
        out += '\0';
    }
    return out;
}

// Settings files as Windows writes them load, and what is written back is what its profile
// functions read: a GBK file stays GBK byte for byte until a value needs more, a UTF-16LE file
// stays UTF-16LE.
TEST_F(ProfileFile, FilesWrittenOnWindowsLoadAndKeepTheirForm) {
    const std::string east = "\x1C\x4E\xE8\x95";  // 东门 in UTF-16LE
    const std::string file = temp / "Config.ini";
    PutFile(file,
            "\xFF\xFE" + Wide("[UI]\r\nShowSysUI=1\r\nDefaultUIMenuFolder=") + east + Wide("\r\n"));
    std::string value;
    ASSERT_TRUE(ReadProfileString(file, "UI", "DefaultUIMenuFolder", &value));
    EXPECT_EQ(value, "东门");
    ASSERT_TRUE(WriteProfileString(file, "UI", "ShowSysUI", "0"));
    // The section is missing, so it is added at the end. Its header and its key have to be encoded
    // as UTF-16LE too, or the file would hold a mixture of two encodings.
    ASSERT_TRUE(WriteProfileString(file, "Flash", "Count", "3"));
    EXPECT_EQ(GetFile(file), "\xFF\xFE" + Wide("[UI]\r\nShowSysUI=0\r\nDefaultUIMenuFolder=") +
                                 east + Wide("\r\n[Flash]\r\nCount=3\r\n"));

    // GBK with user-defined characters (AAA1 and A140) and CRLF lines.
    const std::string gbk =
        "[UI]\r\nDefaultUIMenuFolder=\xAA\xA1\xB6\xAB\xC3\xC5\r\nName=\xA1\x40\r\n";
    PutFile(file, gbk);
    ASSERT_TRUE(ReadProfileString(file, "UI", "DefaultUIMenuFolder", &value));
    // The bytes AA A1 stand for U+E000, the first private-use character, which is EE 80 80 in
    // UTF-8. Losing this mapping would damage the name the next time the file is converted.
    EXPECT_EQ(value, "\xEE\x80\x80东门");
    ASSERT_TRUE(WriteProfileString(file, "UI", "ShowSysUI", "1"));
    // The old text is compared byte for byte, followed by the one new line: a GBK file is not
    // decoded and encoded again as a whole in a way that shows.
    EXPECT_EQ(GetFile(file), gbk + "ShowSysUI=1\r\n");
    // A value beyond the code page: the whole file becomes UTF-16LE, every character kept.
    ASSERT_TRUE(WriteProfileString(file, "UI", "Tip", "\xF0\x9F\x98\x80"));
    // U+1F600 needs the surrogate pair D83D DE00, stored as 3D D8 00 DE. This piece and the one
    // for U+E000 hold a zero byte, so their strings are built with explicit lengths.
    EXPECT_EQ(GetFile(file), "\xFF\xFE" + Wide("[UI]\r\nDefaultUIMenuFolder=") +
                                 std::string("\x00\xE0", 2) + east + Wide("\r\nName=") +
                                 "\xC6\xE4" + Wide("\r\nShowSysUI=1\r\nTip=") +
                                 std::string("\x3D\xD8\x00\xDE", 4) + Wide("\r\n"));
    ASSERT_TRUE(ReadProfileString(file, "UI", "Name", &value));
    // A1 40 has become U+E4C6, stored as C6 E4 in the converted file and read back as EE 93 86, so
    // the character survived the change of encoding.
    EXPECT_EQ(value, "\xEE\x93\x86");
}

TEST_F(ProfileFile, KeepsPermissionBitsAndLeavesNoTemporaryFiles) {
    const std::string file = temp / "a.ini";
    PutFile(file, "[s]\nk=1\n");
    // Under the common umask of 022 a new file would get 0644. With 0640, a replacement that did
    // not take over the old mode would show.
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    ASSERT_TRUE(WriteProfileString(file, "s", "k", "2"));
    struct stat st;
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // st_mode also holds the type of the file; the mask leaves the permission bits.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    std::vector<std::string> names;
    ASSERT_TRUE(ListFolder(temp.path(), &names));
    EXPECT_EQ(names, std::vector<std::string>{"a.ini"});
}

TEST_F(ProfileFile, KeepsTheOwnerWhereItMay) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root gives a file to another owner";
    const std::string file = temp / "owned.ini";
    PutFile(file, "[s]\nk=1\n");
    // The number needs no account behind it. A file newly made by root would belong to root, so
    // the old owner and group have to be passed on to the replacement.
    ASSERT_EQ(::chown(file.c_str(), 4321, 4321), 0);
    ASSERT_TRUE(WriteProfileString(file, "s", "k", "2"));
    struct stat st;
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(st.st_gid, 4321u);
}

TEST_F(ProfileFile, WriteThroughALinkKeepsTheLink) {
    const std::string file = temp / "real.ini";
    const std::string link = temp / "link.ini";
    PutFile(file, "[s]\nk=1\n");
    ASSERT_EQ(::symlink(file.c_str(), link.c_str()), 0);
    // Renaming a new file onto the link's own path would replace the link and leave real.ini with
    // its old text, so the target has to be found first.
    ASSERT_TRUE(WriteProfileString(link, "s", "k", "2"));
    EXPECT_EQ(GetFile(file), "[s]\nk=2\n");
    struct stat st;
    // lstat looks at the link itself, whereas stat would follow it and report a regular file in
    // either case.
    ASSERT_EQ(::lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

TEST_F(ProfileFile, FailedWriteLeavesTheOldFile) {
    // A folder where the file should be, and a file where its folder should be: real failures
    // also for root.
    const std::string folder = temp / "dir.ini";
    ASSERT_TRUE(MakeFolder(folder));
    EXPECT_FALSE(WriteProfileString(folder, "s", "k", "1"));
    EXPECT_TRUE(IsFolder(folder));
    const std::string notFolder = temp / "plain";
    PutFile(notFolder, "bytes");
    EXPECT_FALSE(WriteProfileString(notFolder + "/x.ini", "s", "k", "1"));
    EXPECT_EQ(GetFile(notFolder), "bytes");
    // Missing folders are not created on the way to the file.
    EXPECT_FALSE(WriteProfileString(temp / "missing/x.ini", "s", "k", "1"));
}

// A read-only file is not written; a writable file in a read-only folder is written in place, as
// the Windows profile functions do, and a new file cannot be made there.
TEST_F(ProfileFile, ReadOnlyFileIsNotWrittenButAFileInAReadOnlyFolderIs) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "permission bits do not stop root";
    const std::string file = temp / "ro.ini";
    PutFile(file, "[s]\nk=1\n");
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    int error = 0;
    // The folder can be written, so a rename could replace this file despite its mode. The write
    // has to ask whether the file itself may be written, and refuses with the cause a direct open
    // would give.
    EXPECT_FALSE(WriteProfileString(file, "s", "k", "2", &error));
    EXPECT_EQ(error, EACCES);
    EXPECT_EQ(GetFile(file), "[s]\nk=1\n");
    ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
    const std::string sub = temp / "sub";
    ASSERT_TRUE(MakeFolder(sub));
    PutFile(sub + "/a.ini", "[s]\nk=1\n");
    // Without the write bit the folder takes no new names and no renames, but a file already in it
    // can be opened and written according to its own mode.
    ASSERT_EQ(::chmod(sub.c_str(), 0555), 0);
    EXPECT_TRUE(WriteProfileString(sub + "/a.ini", "s", "k", "2", &error));
    // error still held EACCES from the refused write above, so 0 here shows that a success resets
    // it.
    EXPECT_EQ(error, 0);
    EXPECT_EQ(GetFile(sub + "/a.ini"), "[s]\nk=2\n");
    // There is no b.ini to write in place, so the cause that kept the new file from being made is
    // what the caller gets.
    EXPECT_FALSE(WriteProfileString(sub + "/b.ini", "s", "k", "2", &error));
    EXPECT_EQ(error, EACCES);
    ::chmod(sub.c_str(), 0755);
    std::vector<std::string> names;
    ASSERT_TRUE(ListFolder(sub, &names));
    EXPECT_EQ(names, std::vector<std::string>{"a.ini"});
}

// The same for every user, root included: the file seam refuses every new file, as a read-only
// folder does. Each edit lands in the one file, every other byte kept.
TEST_F(ProfileFile, AFileInAFolderThatTakesNoNewFileIsWrittenInPlace) {
    const std::string file = temp / "Config.ini";
    PutFile(file, "; host settings\r\n[UI]\r\nShowSysUI=1\r\n[Options]\r\nShowSweepLabel=0\r\n");
    struct stat before;
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    testing::FileCallFaults faults;
    faults.noNewFiles = true;
    testing::SetFileCallFaults(faults);
    int errors[4] = {-1, -1, -1, -1};
    // The braces run the calls in order, and each works on what the one before it left. The second
    // empties a value and makes the file one byte shorter, so it has to be cut; the third adds a
    // section and makes it longer. The fourth names a file that does not exist, which leaves
    // nothing to write in place.
    const bool written[] = {
        WriteProfileString(file, "Options", "ShowSweepLabel", "1", &errors[0]),
        WriteProfileString(file, "UI", "ShowSysUI", "", &errors[1]),
        WriteProfileString(file, "New", "Key", "主菜单", &errors[2]),
        WriteProfileString(temp / "other.ini", "s", "k", "1", &errors[3]),
    };
    testing::ClearFileCallFaults();
    EXPECT_TRUE(written[0] && written[1] && written[2]);
    EXPECT_FALSE(written[3]);
    // The result is 0 only if each of the three is 0. An error left unset would still be -1 and
    // would show.
    EXPECT_EQ(errors[0] | errors[1] | errors[2], 0);
    EXPECT_EQ(errors[3], EACCES);
    EXPECT_EQ(GetFile(file),
              "; host settings\r\n[UI]\r\nShowSysUI=\r\n[Options]\r\nShowSweepLabel=1\r\n"
              "[New]\r\nKey=\xD6\xF7\xB2\xCB\xB5\xA5\r\n");
    struct stat after;
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    // The same inode after three edits shows that the file was written and not replaced.
    EXPECT_EQ(after.st_ino, before.st_ino);
    std::vector<std::string> names;
    ASSERT_TRUE(ListFolder(temp.path(), &names));
    EXPECT_EQ(names, std::vector<std::string>{"Config.ini"});
}

// Several keys in one write: in order, a key holding its value already left alone, a file that
// would not change not replaced; with `onlyMissing` a key the file holds keeps its value.
TEST_F(ProfileFile, WritesSeveralKeysOfASectionAtOnce) {
    const std::string file = temp / "a.ini";
    PutFile(file, "[s]\r\nk=1\r\n");
    // The pairs apply in turn: k becomes 2, n is added, and "K" then finds k again and makes it 4.
    // The key keeps its spelling in the file, and no second line is added for it.
    ASSERT_TRUE(WriteProfileStrings(file, "s", {{"k", "2"}, {"n", "3"}, {"K", "4"}}, false));
    EXPECT_EQ(GetFile(file), "[s]\r\nk=4\r\nn=3\r\n");
    // With the last argument true, k is present and stays at 4 while m is added.
    ASSERT_TRUE(WriteProfileStrings(file, "s", {{"k", "9"}, {"m", "5"}}, true));
    EXPECT_EQ(GetFile(file), "[s]\r\nk=4\r\nn=3\r\nm=5\r\n");
    struct stat before;
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    ASSERT_TRUE(WriteProfileStrings(file, "s", {{"k", "4"}, {"m", "5"}}, false));
    struct stat after;
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    // Both keys held these values already. A replacement would have brought another inode, so an
    // unchanged one shows that the write was left out.
    EXPECT_EQ(after.st_ino, before.st_ino);
    int error = 0;
    EXPECT_FALSE(WriteProfileStrings(file, "s", {{"x", "1"}, {"bad\nkey", "1"}}, false, &error));
    EXPECT_EQ(error, EINVAL);
    // The valid pair before the bad one is not written either: one refused entry refuses the whole
    // set.
    EXPECT_EQ(GetFile(file), "[s]\r\nk=4\r\nn=3\r\nm=5\r\n");
    ASSERT_TRUE(WriteProfileStrings(temp / "new.ini", "t", {{"a", "1"}, {"b", "2"}}, true));
    EXPECT_EQ(GetFile(temp / "new.ini"), "[t]\r\na=1\r\nb=2\r\n");
}

// Two programs change one file at the same time, each its own key a hundred times, as two hosts
// on one host root switch their labels: both last values are in the file, in each of five runs.
TEST_F(ProfileFile, TwoProcessesChangingOneFileKeepEachOthersChanges) {
    const std::string file = temp / "Config.ini";
    const char* keys[2] = {"ShowSweepLabel", "ShowOtherLabel"};
    for (int run = 1; run <= 5; ++run) {
        PutFile(file,
                "[UI]\r\nShowSysUI=1\r\n[Options]\r\nShowSweepLabel=0\r\n"
                "ShowOtherLabel=0\r\n");
        // A starting gate. A read from the pipe returns only when no write end is open any more,
        // so each child closes its own copy first and then waits for the parent to close the last
        // one. That happens after both forks, so the children start close together and their
        // writes overlap.
        int start[2];
        ASSERT_EQ(::pipe(start), 0);
        pid_t children[2];
        for (int c = 0; c < 2; ++c) {
            children[c] = ::fork();
            ASSERT_GE(children[c], 0);
            if (children[c] == 0) {
                // Both begin when the pipe closes.
                ::close(start[1]);
                char byte;
                (void)::read(start[0], &byte, 1);
                for (int i = 1; i <= 100; ++i) {
                    // A write reads the file, changes one key and stores the whole text. Without
                    // one lock around these steps, a child could store a text read before the
                    // other's last change and set that key back. _exit skips the exit handlers and
                    // output buffers copied from the parent.
                    if (!WriteProfileString(file, "Options", keys[c], std::to_string(i)))
                        ::_exit(2);
                }
                ::_exit(0);
            }
        }
        ::close(start[0]);
        ::close(start[1]);
        for (pid_t child : children) {
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "run " << run;
        }
        for (const char* key : keys) {
            std::string value;
            EXPECT_TRUE(ReadProfileString(file, "Options", key, &value));
            // 100 is the last value each child wrote. A lower number would mean that the other
            // child stored an older copy of the file afterwards.
            EXPECT_EQ(value, "100") << key << ", run " << run;
        }
        std::string value;
        // A key that neither child writes has to come through all 200 writes unchanged.
        EXPECT_TRUE(ReadProfileString(file, "UI", "ShowSysUI", &value));
        EXPECT_EQ(value, "1") << "run " << run;
    }
}

// A lock another program keeps: the write gives up after a few seconds with the cause named and
// the file as it was; a read goes on without the lock.
TEST_F(ProfileFile, AWriteGivesUpOnALockHeldElsewhere) {
    const std::string file = temp / "Config.ini";
    PutFile(file, "[s]\nk=1\n");
    // The lock that profile writes respect is on the folder. A lock on the file would belong to
    // its inode, and replacing the file puts another inode under the name.
    const int folder = ::open(temp.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    // Taken through a separate open, so it conflicts with the write's own lock even though both
    // are in this process.
    ASSERT_EQ(::flock(folder, LOCK_EX), 0);
    const auto started = std::chrono::steady_clock::now();
    int error = 0;
    EXPECT_FALSE(WriteProfileString(file, "s", "k", "2", &error));
    const auto waited = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(error, EWOULDBLOCK);
    EXPECT_EQ(FileErrorText(error), "another program holds the file locked");
    // The steady clock is not moved by changes of the system time. Only the lower bound is
    // checked, since a busy machine may take longer.
    EXPECT_GE(waited, std::chrono::milliseconds(kProfileLockWaitMs));
    EXPECT_EQ(GetFile(file), "[s]\nk=1\n");
    std::string value;
    // The lock is still held here, so a read that waited for it would hang or fail.
    EXPECT_TRUE(ReadProfileString(file, "s", "k", &value));
    EXPECT_EQ(value, "1");
    ::close(folder);
    // Closing the only descriptor of that open released the lock, so the same write now succeeds.
    EXPECT_TRUE(WriteProfileString(file, "s", "k", "2", &error));
    EXPECT_EQ(GetFile(file), "[s]\nk=2\n");
}

}  // namespace
}  // namespace xui::platform
