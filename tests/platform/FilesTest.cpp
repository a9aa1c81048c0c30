/*
 * Runs the file functions on real files in a temporary folder and checks both the result and what
 * is left on disk. Failures that a disk does not give on demand come from process-wide faults: a
 * test sets them, makes its call and clears them before looking at the files. Some tests first run
 * a write without a failing call, to count its calls or find the one that makes the temporary
 * file, and then fail calls by number. After a failure they expect the old bytes, no stray names
 * and the right cause.
 */
#include "platform/Files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>

#include "platform/FileCalls.h"
#include "platform/FileErrors.h"
#include "tests/platform/TempFolder.h"

namespace xui::platform {
namespace {

using xui::testing::GetFile;
using xui::testing::PutFile;
using xui::testing::TempFolder;

class Files : public ::testing::Test {
protected:
    // Tests that list this folder compare against the full set of names, so it must start empty;
    // gtest builds a new fixture, and with it a new folder object, for each test.
    TempFolder temp;
};

TEST_F(Files, KindsOfPaths) {
    const std::string file = temp / "a.txt";
    PutFile(file, "x");
    EXPECT_EQ(NativePath("a\\b/c"), "a/b/c");
    EXPECT_TRUE(IsReadableFile(file));
    EXPECT_TRUE(IsReadableFile(NativePath(file)));
    EXPECT_FALSE(IsReadableFile(temp.path()));  // a folder is no file
    EXPECT_FALSE(IsReadableFile(temp / "none"));
    EXPECT_FALSE(IsReadableFile(""));
    EXPECT_TRUE(IsFolder(temp.path()));
    EXPECT_FALSE(IsFolder(file));
    EXPECT_TRUE(PathExists(file));
    const std::string dangling = temp / "dangling";
    // The link itself counts as an existing path although its target does not exist, while a
    // readable file needs the target. A check that follows links would say that the name is free.
    ASSERT_EQ(::symlink("/nonexistent/x", dangling.c_str()), 0);
    EXPECT_TRUE(PathExists(dangling));
    EXPECT_FALSE(IsReadableFile(dangling));
}

TEST_F(Files, UnreadableFileIsNoReadableFile) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "permission bits do not stop root";
    const std::string file = temp / "secret";
    PutFile(file, "x");
    // Mode 0 takes the read bit from the owner too, so being a regular file is not enough: the
    // caller must also be allowed to read it.
    ASSERT_EQ(::chmod(file.c_str(), 0), 0);
    EXPECT_FALSE(IsReadableFile(file));
}

TEST_F(Files, FolderOperations) {
    const std::string sub = temp / "sub";
    EXPECT_TRUE(MakeFolder(sub));
    // A folder that is already there counts as a failure, so true means that this call made it.
    // Parents are not made on the way, as the next check shows.
    EXPECT_FALSE(MakeFolder(sub));
    EXPECT_FALSE(MakeFolder(temp / "no/parent"));
    PutFile(sub + "/f", "1");
    std::vector<std::string> names;
    ASSERT_TRUE(ListFolder(sub, &names));
    // The list holds bare names without the folder's path, and the entries "." and ".." are left
    // out.
    EXPECT_EQ(names, std::vector<std::string>{"f"});
    EXPECT_FALSE(ListFolder(temp / "none", &names));
    // The folder must still hold f here: the refusal shows that contents are not deleted along
    // with it. The same call succeeds below once the file is gone.
    EXPECT_FALSE(RemoveEmptyFolder(sub));
    EXPECT_FALSE(RemoveFile(sub));  // a folder is not removed as a file
    EXPECT_TRUE(RenamePath(sub + "/f", sub + "/g"));
    EXPECT_TRUE(RemoveFile(sub + "/g"));
    EXPECT_TRUE(RemoveEmptyFolder(sub));
    EXPECT_FALSE(PathExists(sub));
}

TEST_F(Files, CopyNeverOverwrites) {
    const std::string from = temp / "from";
    const std::string to = temp / "to";
    // With 200000 bytes, a copy through any smaller buffer takes more than one round, so a lost or
    // repeated piece shows in the comparison.
    PutFile(from, std::string(200000, 'a'));
    ASSERT_TRUE(CopyFileNoOverwrite(from, to));
    EXPECT_EQ(GetFile(to), std::string(200000, 'a'));
    // The source now differs from the first copy in content and length, so an overwrite or a
    // truncation of the target by the refused copy would be visible.
    PutFile(from, "new");
    EXPECT_FALSE(CopyFileNoOverwrite(from, to));
    EXPECT_EQ(GetFile(to), std::string(200000, 'a'));
    EXPECT_FALSE(CopyFileNoOverwrite(temp / "none", temp / "x"));
    // The source has to be found unusable before the target is created, or the target removed
    // again; an empty x would block a later copy to that name.
    EXPECT_FALSE(PathExists(temp / "x"));
    EXPECT_FALSE(CopyFileNoOverwrite(temp.path(), temp / "y"));  // a folder is not copied
    EXPECT_FALSE(PathExists(temp / "y"));
}

TEST_F(Files, ReadAndAtomicWrite) {
    const std::string file = temp / "f.bin";
    // The length is given because the text holds a zero byte: built from the pointer alone, the
    // string would end after "a" and the test would cover one byte instead of four.
    const std::string bytes("a\0b\xFF", 4);
    ASSERT_TRUE(WriteFileAtomic(file, bytes));
    // Old text in the output shows that a read replaces the string and does not append to it.
    std::string content = "stale";
    ASSERT_TRUE(ReadWholeFile(file, &content));
    EXPECT_EQ(content, bytes);
    EXPECT_FALSE(ReadWholeFile(temp.path(), &content));
    // A failed read empties the output, so a caller that ignores the result does not go on with
    // the bytes of an earlier file.
    EXPECT_TRUE(content.empty());
    // Replacing a file whose folder is a file fails; the folder-file stays.
    EXPECT_FALSE(WriteFileAtomic(file + "/x", "y"));
    EXPECT_TRUE(ReadWholeFile(file, &content));
    EXPECT_EQ(content, bytes);
    // A folder in the file's place is not replaced.
    EXPECT_FALSE(WriteFileAtomic(temp.path(), "y"));
    EXPECT_TRUE(IsFolder(temp.path()));
}

// A new file tells whether it could not be created or its bytes could not be written; either
// way nothing of it is left.
TEST_F(Files, NewFileTellsWhyItFailed) {
    struct Case {
        const char* name;
        std::string path;
        // 0 injects no failure, and the row then depends on what the file system does with the
        // path. The count starts when the faults are set, so 1 is the first call of this row's
        // write.
        long failAt;  // the failing call: 1 creates, 2 writes, 3 flushes
        WriteFailure failure;
    };
    PutFile(temp / "plain", "bytes");
    // The rows run in order in one folder. The name of 256 characters is one longer than the 255
    // bytes Linux file systems commonly allow. In the last two rows the file has already been
    // created when the call fails, so the function has to delete it again.
    const Case cases[] = {
        {"written", temp / "new.bin", 0, WriteFailure::kNone},
        {"an existing file", temp / "plain", 0, WriteFailure::kCannotCreate},
        {"a folder in its place", temp.path(), 0, WriteFailure::kCannotCreate},
        {"missing folder", temp / "missing/x.bin", 0, WriteFailure::kCannotCreate},
        {"a file as its folder", temp / "plain/x.bin", 0, WriteFailure::kCannotCreate},
        {"name too long", temp / std::string(256, 'n'), 0, WriteFailure::kCannotCreate},
        {"creation fails", temp / "a.bin", 1, WriteFailure::kCannotCreate},
        {"writing fails", temp / "b.bin", 2, WriteFailure::kCannotWrite},
        {"flushing fails", temp / "c.bin", 3, WriteFailure::kCannotWrite},
    };
    for (const Case& c : cases) {
        testing::FileCallFaults faults;
        faults.failAt = c.failAt;
        faults.error = ENOSPC;
        testing::SetFileCallFaults(faults);
        // Starts with a value the successful row does not expect, so that row passes only if
        // success sets kNone.
        WriteFailure failure = WriteFailure::kCannotWrite;
        const bool written = WriteNewFileDurably(c.path, "y", &failure);
        // Cleared before the checks, so that the faults cannot reach file calls made by later
        // code.
        testing::ClearFileCallFaults();
        EXPECT_EQ(written, c.failure == WriteFailure::kNone) << c.name;
        EXPECT_EQ(failure, c.failure) << c.name;
    }
    std::vector<std::string> names;
    ASSERT_TRUE(ListFolder(temp.path(), &names));
    // A folder is listed in no promised order, so the names are sorted before they are compared
    // with a fixed list.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"new.bin", "plain"}));
    EXPECT_EQ(GetFile(temp / "plain"), "bytes");
}

// A pipe in a file's place (a settings or menu file nobody writes to) must not stop the reader:
// the alarm turns a wait into a failure.
TEST_F(Files, PipeIsNoFileAndReadingItDoesNotWait) {
    const std::string pipe = temp / "pipe.ini";
    // No process opens the pipe for writing, so an ordinary blocking open for reading would wait
    // until SIGALRM ends the test program after 10 seconds. Mode 0644 lets the owner read it: the
    // refusals below come from the kind of file, not from its permissions.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    ::alarm(10);
    std::string content = "stale";
    EXPECT_FALSE(ReadWholeFile(pipe, &content));
    EXPECT_FALSE(IsReadableFile(pipe));
    EXPECT_FALSE(CopyFileNoOverwrite(pipe, temp / "copy.ini"));
    ::alarm(0);
    EXPECT_FALSE(PathExists(temp / "copy.ini"));
    EXPECT_TRUE(content.empty());
}

TEST_F(Files, MakeWritableClearsReadOnly) {
    const std::string file = temp / "ro";
    PutFile(file, "x");
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    EXPECT_TRUE(MakeWritable(file));
    struct stat st;
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mode bit is checked, and not a trial write, because root can write a read-only file
    // anyway.
    EXPECT_TRUE(st.st_mode & S_IWUSR);
}

TEST_F(Files, SiblingNamesAreFree) {
    const std::string base = temp / "menu";
    const std::string a = FreeSiblingName(base);
    // rfind with position 0 looks only at the start of the text, so this is a prefix test. The
    // name lies in the target's own folder, where a rename to the target stays within one file
    // system.
    EXPECT_EQ(a.rfind(temp / ".tmp-", 0), 0u) << a;
    EXPECT_FALSE(PathExists(a));
    // Nothing was created under the first name, so a mere search for the first free name would
    // return it again; the name itself has to vary from call to call.
    EXPECT_NE(a, FreeSiblingName(base));
    // The name stays short beside a target whose own name is as long as a name can be.
    const std::string longest = FreeSiblingName(temp / std::string(255, 'n'));
    EXPECT_EQ(longest.rfind(temp / ".tmp-", 0), 0u) << longest;
    // What follows the folder's path is at most 31 characters. A name made by adding to the 255
    // characters of the target would be too long to create.
    EXPECT_LT(longest.size() - temp.path().size(), 32u);
}

TEST_F(Files, ExchangeSwapsTwoEntriesOrSaysItCannot) {
    const std::string file = temp / "file";
    const std::string folder = temp / "folder";
    PutFile(file, "file");
    ASSERT_TRUE(MakeFolder(folder));
    PutFile(folder + "/inside", "inside");
    // The two paths keep their names and trade what they stand for: "file" is now a folder with
    // "inside" in it, and "folder" is a plain file. The test needs a file system that can exchange
    // entries.
    ASSERT_EQ(ExchangePaths(file, folder), Exchange::kDone);
    EXPECT_EQ(GetFile(folder), "file");
    EXPECT_EQ(GetFile(file + "/inside"), "inside");
    // A missing entry is a failure and not kUnsupported; the two are told apart because only the
    // latter says that exchanging does not work at this place.
    EXPECT_EQ(ExchangePaths(file, temp / "none"), Exchange::kFailed);

    // Where the file system cannot exchange, nothing changes.
    testing::FileCallFaults faults;
    faults.noExchange = true;
    testing::SetFileCallFaults(faults);
    const Exchange result = ExchangePaths(file, folder);
    testing::ClearFileCallFaults();
    EXPECT_EQ(result, Exchange::kUnsupported);
    // Still the state after the first exchange. A second swap would have made this path a folder
    // again.
    EXPECT_EQ(GetFile(folder), "file");
}

TEST_F(Files, DurableNewFilesAndFolderLocks) {
    const std::string file = temp / "note";
    ASSERT_TRUE(WriteNewFileDurably(file, "one"));
    EXPECT_FALSE(WriteNewFileDurably(file, "two"));  // never over an existing file
    EXPECT_EQ(GetFile(file), "one");
    EXPECT_TRUE(SyncFolder(temp.path()));
    EXPECT_FALSE(SyncFolder(temp / "none"));

    // Two lock objects in one process exclude each other, as flock locks taken through separate
    // opens do. Classic fcntl record locks would not, since they belong to the process as a whole.
    FolderLock first;
    FolderLock second;
    ASSERT_TRUE(first.TryLock(temp.path()));
    EXPECT_FALSE(second.TryLock(temp.path()));
    first.Unlock();
    EXPECT_TRUE(second.TryLock(temp.path()));
    const std::string link = temp / "link";
    ASSERT_EQ(::symlink(temp.path().c_str(), link.c_str()), 0);
    EXPECT_FALSE(first.TryLock(link));  // a link is not followed
    EXPECT_FALSE(first.TryLock(file));
}

// Each counted call can be made to fail; the caller sees the failure and nothing half-done.
TEST_F(Files, AFailingCallFailsTheFunctionThatMadeIt) {
    const std::string file = temp / "f";
    PutFile(file, "old");
    // A first run without faults restarts the count and shows how many calls a successful write
    // makes. If it makes five, the loop below runs the write five times, failing call 1, then call
    // 2, and so on to 5.
    testing::SetFileCallFaults({});
    ASSERT_TRUE(WriteFileAtomic(file, "new"));
    const long calls = testing::FileCallsMade();
    for (long at = 1; at <= calls; ++at) {
        // Put back each time, because a run whose failing call did not matter to the result has
        // left "new" in the file.
        PutFile(file, "old");
        testing::FileCallFaults faults;
        faults.failAt = at;
        faults.error = ENOSPC;
        testing::SetFileCallFaults(faults);
        const bool written = WriteFileAtomic(file, "new");
        testing::ClearFileCallFaults();
        // A failing call need not fail the write, but result and content have to agree: true goes
        // with the new bytes and false with the old ones, with no mixture or empty file between.
        EXPECT_EQ(GetFile(file), written ? "new" : "old") << "call " << at;
        std::vector<std::string> names;
        ASSERT_TRUE(ListFolder(temp.path(), &names));
        EXPECT_EQ(names, std::vector<std::string>{"f"}) << "call " << at;
    }
}

// A write killed before its rename leaves its temporary file; the next write beside it deletes
// that, but not one a running write holds, nor anything else.
TEST_F(Files, AtomicWritesClearTheTemporariesOfKilledWrites) {
    // Made with plain writes: an atomic write would clear the first ones already.
    for (const char* name : {".tmp-killed0001", ".tmp-running001", ".tmp-short"})
        std::ofstream(temp / name) << "half";
    // Has the form of a temporary name, with ten characters after the prefix like the killed and
    // running ones, but is a folder and therefore stays. The suffix of ".tmp-short" has only five,
    // and that file stays as well.
    ASSERT_TRUE(MakeFolder(temp / ".tmp-folder0001"));
    const int running = ::open((temp / ".tmp-running001").c_str(), O_RDONLY);
    ASSERT_GE(running, 0);
    // Stands for a write still at work. flock locks of separate opens conflict even within one
    // process, so the clean-up meets this lock as it would meet another program's. It has to be
    // held until the write has returned.
    ASSERT_EQ(::flock(running, LOCK_EX), 0);
    ASSERT_TRUE(WriteFileAtomic(temp / "settings.ini", "new"));
    ::close(running);
    std::vector<std::string> names;
    ASSERT_TRUE(ListFolder(temp.path(), &names));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".tmp-folder0001", ".tmp-running001", ".tmp-short",
                                               "settings.ini"}));
}

TEST(FileErrors, NameTheCause) {
    const struct {
        // An errno value or kNotRegularFile, which travels in the same int and therefore has to be
        // handled before the system's text is asked for.
        int error;
        const char* text;
    } cases[] = {
        {ENOSPC, "no space left on the device"},
        {EDQUOT, "the disk quota is used up"},
        {EACCES, "permission denied"},
        {EPERM, "permission denied"},
        {EROFS, "the file system is read-only"},
        {ENOENT, "no such file or folder"},
        {EISDIR, "a folder is in the file's place"},
        {kNotRegularFile, "not a regular file"},
        {EIO, "input/output error"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileErrorText(c.error), c.text) << c.error;
    // A cause without a text of ours gets the system's.
    EXPECT_EQ(FileErrorText(ENETDOWN), std::strerror(ENETDOWN));
}

// A failed read, write or copy leaves its cause; a successful one leaves 0.
TEST_F(Files, FailuresSayWhy) {
    const std::string file = temp / "f";
    const std::string pipe = temp / "pipe";
    PutFile(file, "old");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    std::string content;
    const struct Case {
        const char* what;
        testing::FileCallFaults faults;
        // Held as a function so that it runs in the loop, after the row's faults are set; called
        // while the table is built, it would meet no faults.
        std::function<bool(int*)> call;
        int error;
    } cases[] = {
        {"a read", {}, [&](int* e) { return ReadWholeFile(file, &content, e); }, 0},
        {"a missing file read",
         {},
         [&](int* e) { return ReadWholeFile(temp / "x", &content, e); },
         ENOENT},
        {"a folder read",
         {},
         [&](int* e) { return ReadWholeFile(temp.path(), &content, e); },
         EISDIR},
        {"a pipe read",
         {},
         [&](int* e) { return ReadWholeFile(pipe, &content, e); },
         kNotRegularFile},
        {"a read below a file",
         {},
         [&](int* e) { return ReadWholeFile(file + "/x", &content, e); },
         ENOTDIR},
        {"a write", {}, [&](int* e) { return WriteFileAtomic(file, "old", e); }, 0},
        {"a write over a folder",
         {},
         [&](int* e) { return WriteFileAtomic(temp.path(), "y", e); },
         EISDIR},
        {"a write over a pipe",
         {},
         [&](int* e) { return WriteFileAtomic(pipe, "y", e); },
         kNotRegularFile},
        {"a write into a missing folder",
         {},
         [&](int* e) { return WriteFileAtomic(temp / "none/f", "y", e); },
         ENOENT},
        {"a write on a full disk",
         {.writeError = ENOSPC},
         [&](int* e) { return WriteFileAtomic(file, "new", e); },
         ENOSPC},
        {"an atomic write where no file can be made",
         {.noNewFiles = true},
         [&](int* e) { return WriteFileAtomic(file, "new", e); },
         EACCES},
        {"a rewrite of a new file where none can be made",
         {.noNewFiles = true},
         [&](int* e) { return RewriteFile(temp / "new", "new", e); },
         EACCES},
        {"a rewrite on a full disk",
         {.writeError = ENOSPC},
         [&](int* e) { return RewriteFile(file, "new", e); },
         ENOSPC},
        {"a copy", {}, [&](int* e) { return CopyFileNoOverwrite(file, temp / "copy", e); }, 0},
        {"a copy onto a file",
         {},
         [&](int* e) { return CopyFileNoOverwrite(file, file, e); },
         EEXIST},
        {"a copy of a folder",
         {},
         [&](int* e) { return CopyFileNoOverwrite(temp.path(), temp / "c2", e); },
         EISDIR},
        {"a copy on a full disk",
         {.writeError = ENOSPC},
         [&](int* e) { return CopyFileNoOverwrite(file, temp / "c3", e); },
         ENOSPC},
    };
    for (const Case& c : cases) {
        testing::SetFileCallFaults(c.faults);
        // Neither 0 nor a cause that a row expects, so a function that leaves the error unset
        // fails its row on success as well as on failure.
        int error = -12345;
        const bool done = c.call(&error);
        testing::ClearFileCallFaults();
        EXPECT_EQ(done, c.error == 0) << c.what;
        EXPECT_EQ(error, c.error) << c.what << ": " << FileErrorText(error);
        // Holds after the successful rows too: the plain write puts the same "old" back, and the
        // copy only reads this file.
        EXPECT_EQ(GetFile(file), "old") << c.what;
    }
    std::vector<std::string> names;
    ASSERT_TRUE(ListFolder(temp.path(), &names));
    std::sort(names.begin(), names.end());
    // Only the successful copy adds a name. The refused targets c2, c3 and new are absent, and so
    // are temporary files.
    EXPECT_EQ(names, (std::vector<std::string>{"copy", "f", "pipe"}));
}

// The number of the call that makes the temporary file when `write` runs now.
long TemporaryFileCall(const std::function<void()>& write) {
    testing::FileCallFaults faults;
    faults.log = true;
    testing::SetFileCallFaults(faults);
    write();
    // Copied before the faults are cleared, so the search below does not depend on what clearing
    // does to the log.
    const std::vector<std::string> log = testing::FileCallLog();
    testing::ClearFileCallFaults();
    for (size_t i = 0; i < log.size(); ++i) {
        // The log is indexed from 0 and failAt counts from 1, hence the added one: a matching
        // entry at index 2 is call 3. The prefix rules out other calls on the same temporary path.
        if (log[i].rfind("create ", 0) == 0 && log[i].find("/.tmp-") != std::string::npos)
            return long(i) + 1;
    }
    ADD_FAILURE() << "no temporary file was made";
    // As a failAt value, 0 lets the calls through; the test has already been marked as failed.
    return 0;
}

// Where the folder takes no temporary file, an existing writable file is written in place: the
// same file (inode) holds the new bytes, whatever the change of length, and nothing else is made.
// Other causes of a failed temporary file, and WriteFileAtomic, still fail with the old file kept.
TEST_F(Files, RewriteWritesInPlaceWhereNoTemporaryFileCanBeMade) {
    const std::string file = temp / "settings.ini";
    // 22 bytes. The shorter text below has 19, so an in-place write that did not cut the file
    // would leave three old bytes at its end; the longer one has 38 and has to extend it.
    const std::string old = "[s]\r\nk=old\r\n[t]\r\nx=1\r\n";
    const struct Change {
        const char* what;
        std::string content;
    } changes[] = {
        {"longer", "[s]\r\nk=a much longer value\r\n[t]\r\nx=1\r\n"},
        {"shorter", "[s]\r\nk=\r\n[t]\r\nx=1\r\n"},
        {"as long", "[s]\r\nk=new\r\n[t]\r\nx=1\r\n"},
        {"the same", old},
        {"empty", ""},
        {"a byte longer at the end", old + "y"},
    };
    const struct Cause {
        int error;
        // The first four causes can concern the new file alone, while the existing one can still
        // be written. EMFILE means that the process has no free descriptor, and EIO is a device
        // error; neither says that writing in place would do better.
        bool inPlace;
    } causes[] = {
        {EACCES, true}, {EPERM, true}, {ENOSPC, true},
        {EDQUOT, true}, {EIO, false},  {EMFILE, false},
    };
    for (const Change& change : changes) {
        for (const Cause& cause : causes) {
            SCOPED_TRACE(std::string(change.what) + ", " + FileErrorText(cause.error));
            for (bool atomic : {false, true}) {
                const auto write = [&](int* error) {
                    return atomic ? WriteFileAtomic(file, change.content, error)
                                  : RewriteFile(file, change.content, error);
                };
                PutFile(file, old);
                // This write really runs, and without an error pointer, so null has to be accepted
                // there. It is repeated for each case because the number belongs to this kind of
                // write with this content.
                const long at = TemporaryFileCall([&] { write(nullptr); });
                // The counting run has changed the file, so it is restored before the run that
                // matters, and before its inode is noted.
                PutFile(file, old);
                struct stat before;
                ASSERT_EQ(::stat(file.c_str(), &before), 0);
                testing::FileCallFaults faults;
                faults.failAt = at;
                faults.error = cause.error;
                testing::SetFileCallFaults(faults);
                int error = -1;
                const bool written = write(&error);
                testing::ClearFileCallFaults();
                const bool inPlace = cause.inPlace && !atomic;
                EXPECT_EQ(written, inPlace) << (atomic ? "atomic" : "rewrite");
                EXPECT_EQ(error, inPlace ? 0 : cause.error);
                EXPECT_EQ(GetFile(file), inPlace ? change.content : old);
                struct stat after;
                ASSERT_EQ(::stat(file.c_str(), &after), 0);
                // A rename would put another inode under this name. Keeping the inode means that
                // links and open descriptors still reach the file.
                EXPECT_EQ(after.st_ino, before.st_ino);
                std::vector<std::string> names;
                ASSERT_TRUE(ListFolder(temp.path(), &names));
                EXPECT_EQ(names, std::vector<std::string>{"settings.ini"});
            }
        }
    }
}

// An in-place write whose calls fail one by one, or whose bytes stop half-way at a file-size
// limit (a real failure, also for root), puts the old bytes back and says why.
TEST_F(Files, AFailingInPlaceWriteLeavesTheOldFile) {
    const std::string file = temp / "settings.ini";
    const std::string old = "[s]\r\nk=old value\r\n[t]\r\nx=1\r\n";
    // The old text has 28 bytes and the two new ones 19 and 29, so undoing a write has to work
    // both after the file was cut and after it grew.
    for (const std::string& content : {std::string("[s]\r\nk=\r\n[t]\r\nx=1\r\n"),
                                       std::string("[s]\r\nk=a value a lot longer\r\n")}) {
        PutFile(file, old);
        testing::FileCallFaults faults;
        // Refusing new files sends the write down the in-place path. The same faults object is
        // used again in the loop, so this stays set while failAt moves from call to call.
        faults.noNewFiles = true;
        testing::SetFileCallFaults(faults);
        ASSERT_TRUE(RewriteFile(file, content));
        const long calls = testing::FileCallsMade();
        testing::ClearFileCallFaults();
        for (long at = 1; at <= calls; ++at) {
            PutFile(file, old);
            faults.failAt = at;
            // Differs from the EACCES that a refused new file gives, so the check on the error
            // shows that the later failure is reported and not the reason for writing in place.
            faults.error = EIO;
            testing::SetFileCallFaults(faults);
            int error = -1;
            const bool written = RewriteFile(file, content, &error);
            testing::ClearFileCallFaults();
            EXPECT_EQ(GetFile(file), written ? content : old) << "call " << at;
            EXPECT_EQ(error, written ? 0 : EIO) << "call " << at;
        }
    }

    PutFile(file, old);
    struct rlimit saved;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the file-size limit raises SIGXFSZ, which by default ends the process. With the
    // signal ignored, the write call fails with EFBIG and the function can react.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // The 28 old bytes fit under 64 and the 209 new ones do not, so the write stops part-way and
    // there is still room to put the old text back. Only the soft limit changes, so it can be
    // raised again without privileges.
    small.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    testing::FileCallFaults faults;
    faults.noNewFiles = true;
    testing::SetFileCallFaults(faults);
    int error = 0;
    const bool written = RewriteFile(file, "[s]\r\nk=" + std::string(200, 'n') + "\r\n", &error);
    testing::ClearFileCallFaults();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    // Checked only after the limit is back, because it holds for the whole process, including a
    // file that the test output may go to.
    EXPECT_FALSE(written);
    EXPECT_EQ(error, EFBIG);
    EXPECT_EQ(GetFile(file), old);
}

TEST(ModulePath, OfThisProgram) {
    const std::string path = ModulePathOf(reinterpret_cast<const void*>(&ModulePathOf));
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), '/');
    EXPECT_TRUE(IsReadableFile(path));
    // readlink adds no terminating zero. The zero-filled buffer and the one byte held back supply
    // it.
    char self[4096] = {};
    ASSERT_GT(::readlink("/proc/self/exe", self, sizeof self - 1), 0);
    EXPECT_EQ(path, std::string(self));
    // A function of a shared library gives the library's file.
    const std::string libc = ModulePathOf(reinterpret_cast<const void*>(&::getpid));
    EXPECT_NE(libc.find("libc"), std::string::npos) << libc;
    EXPECT_EQ(ModulePathOf(nullptr), "");
}

}  // namespace
}  // namespace xui::platform
