/*
 * Checks that a folder is built beside its target under a staging name and takes the target's
 * place as a whole, and that leftovers of interrupted saves are sorted out later. In the normal
 * path Begin makes the staging folder, the caller fills it through Path, and Commit puts it at the
 * target; an object that goes away without Commit takes its folder with it. ClearStagedFolders
 * handles what a killed process could not: it restores the old target or deletes the remains,
 * judging by the names, the note and the lock it finds.
 */
#include "core/StagedFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

#include "platform/Files.h"
#include "tests/platform/TempFolder.h"

namespace xui {
namespace {

using xui::testing::GetFile;
using xui::testing::PutFile;
using xui::testing::TempFolder;

// Sorted, because the comparisons below are by position and should not depend on the order the
// folder is listed in.
std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    platform::ListFolder(folder, &names);
    std::sort(names.begin(), names.end());
    return names;
}

// Runs the same save over four starting states of the target. Each one must end with a real folder
// T that holds only the new file.
TEST(StagedFolder, ReplacesWhateverLiesAtTheTargetAndDiscardsWhatWasNotCommitted) {
    TempFolder temp;
    // Lies outside the parent folder and is what the link case points at: a commit that wrote
    // through the link would change or remove it.
    PutFile(temp / "elsewhere", "kept");
    struct Case {
        const char* what;
        std::function<void(const std::string& target)> make;
    } cases[] = {
        {"nothing", [](const std::string&) {}},
        {"a folder",
         [](const std::string& target) {
             ASSERT_TRUE(platform::MakeFolder(target));
             PutFile(target + "/old", "old");
         }},
        {"a file", [](const std::string& target) { PutFile(target, "old"); }},
        {"a link",
         [&temp](const std::string& target) {
             ASSERT_EQ(::symlink((temp / "elsewhere").c_str(), target.c_str()), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string parent = temp / "p";
        ASSERT_TRUE(platform::MakeFolder(parent));
        const std::string target = parent + "/T";
        c.make(target);
        {
            CStagedFolder abandoned;
            ASSERT_TRUE(abandoned.Begin(target));
            // With a file inside, the abandoned folder cannot go by a plain removal of an empty
            // folder; its contents have to be deleted too.
            PutFile(abandoned.Path() + "/half", "half");
        }
        // Taken after the abandoned object is gone and before the next Begin, so it shows exactly
        // what an uncommitted save leaves behind.
        const std::vector<std::string> before = Entries(parent);
        CStagedFolder staged;
        ASSERT_TRUE(staged.Begin(target));
        // Searching backwards from position 0 is a test for "starts with". Staging in the target's
        // own parent keeps both on one file system, where a rename can move the folder whole.
        EXPECT_EQ(staged.Path().rfind(parent + "/" + kStagingPrefix, 0), 0u) << staged.Path();
        PutFile(staged.Path() + "/new", "new");
        ASSERT_TRUE(staged.Commit());
        EXPECT_TRUE(staged.Path().empty());
        EXPECT_EQ(Entries(parent), std::vector<std::string>{"T"});
        EXPECT_FALSE(platform::IsLink(target));
        // The file "old" of the folder case must be gone: the commit replaces the target and does
        // not merge into it.
        EXPECT_EQ(Entries(target), std::vector<std::string>{"new"});
        EXPECT_EQ(GetFile(temp / "elsewhere"), "kept");
        // The abandoned staging folder went with its object.
        EXPECT_EQ(before, std::string(c.what) == "nothing" ? std::vector<std::string>{}
                                                           : std::vector<std::string>{"T"});
        // Emptied from the inside out, since only empty folders can be removed this way, and the
        // next case makes the parent anew.
        platform::RemoveFile(target + "/new");
        platform::RemoveEmptyFolder(target);
        platform::RemoveEmptyFolder(parent);
    }
}

// What saves ended half-way leave beside their targets, and what clearing makes of it.
TEST(StagedFolder, ClearingRestoresOrDeletesWhatEndedSavesLeft) {
    const std::string s = std::string(kStagingPrefix) + "abcdefghij";
    // Each case is a folder as an interrupted save may leave it. With the old target set aside as
    // ".old" and the note naming T, a missing T means that the old content comes back; if T is
    // there, the new content stays and the remains go.
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;  // "x/" makes a folder
        bool lockStaging;
        // Has to be written in sorted order, as Entries returns it.
        std::vector<std::string> after;
        std::string targetHolds;  // the file T/f holds this afterwards ("": no T)
    } cases[] = {
        {"a staging folder nobody holds", {{s + "/", ""}, {s + "/f", "new"}}, false, {}, ""},
        {"a staging folder a running save holds", {{s + "/", ""}}, true, {s}, ""},
        {"ended between the two renames",
         {{s + "/", ""},
          {s + "/f", "new"},
          {s + ".old/", ""},
          {s + ".old/f", "old"},
          {s + ".target", "T"}},
         false,
         {"T"},
         "old"},
        {"ended after the second rename",
         {{"T/", ""},
          {"T/f", "new"},
          {s + ".old/", ""},
          {s + ".old/f", "old"},
          {s + ".target", "T"}},
         false,
         {"T"},
         "new"},
        {"ended after the note went",
         {{"T/", ""}, {"T/f", "new"}, {s + ".old/", ""}, {s + ".old/f", "old"}},
         false,
         {"T"},
         "new"},
        {"a note that names no entry of the folder is not followed",
         {{s + ".old/", ""}, {s + ".old/f", "old"}, {s + ".target", "../T"}},
         false,
         {s + ".old", s + ".target"},
         ""},
        {"other names stay",
         {{".tmp-abc", "x"}, {".staging-x", "x"}},
         false,
         {".staging-x", ".tmp-abc"},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder temp;
        for (const auto& [name, content] : c.files) {
            if (name.back() == '/') {
                // The slash is only a mark, so "T/" makes the folder T. A folder must be listed
                // before the files in it.
                ASSERT_TRUE(platform::MakeFolder(temp / name.substr(0, name.size() - 1)));
            } else {
                PutFile(temp / name, content);
            }
        }
        // Declared outside the condition so that the lock is still held while the folder is
        // cleared. It stands for a save that is still running.
        platform::FolderLock lock;
        if (c.lockStaging) {
            ASSERT_TRUE(lock.TryLock(temp / s));
        }
        ClearStagedFolders(temp.path());
        EXPECT_EQ(Entries(temp.path()), c.after);
        if (!c.targetHolds.empty()) {
            EXPECT_EQ(GetFile(temp / "T/f"), c.targetHolds);
        }
        lock.Unlock();
    }
}

// A link under a staging name is removed as a link: the folder it points at keeps its files.
TEST(StagedFolder, ClearingNeverFollowsALink) {
    TempFolder temp;
    ASSERT_TRUE(platform::MakeFolder(temp / "precious"));
    PutFile(temp / "precious/f", "precious");
    ASSERT_TRUE(platform::MakeFolder(temp / "p"));
    // The division binds tighter than the plus, so this is the path of p followed by a slash and
    // the staging name.
    const std::string link = temp / "p" + "/" + kStagingPrefix + "abcdefghij";
    ASSERT_EQ(::symlink((temp / "precious").c_str(), link.c_str()), 0);
    ClearStagedFolders(temp / "p");
    // The folder behind the link still exists, so a false answer means that the link itself is
    // gone and not merely dangling.
    EXPECT_FALSE(platform::PathExists(link));
    EXPECT_EQ(GetFile(temp / "precious/f"), "precious");
}

}  // namespace
}  // namespace xui
