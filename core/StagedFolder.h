#pragma once
#include <string>
#include <string_view>

#include "platform/Files.h"

// Replacing a folder as a whole. The new folder is built under a staging name beside its
// target and takes the target's place in one step (an exchange of the two entries), so that a
// failure or a kill at any moment leaves either the old or the new folder under the target's
// name, complete. Where the file system cannot exchange entries, two renames with a note of the
// target's name in between do the same: a kill between them leaves the target without a folder
// until ClearStagedFolders brings the old one back.
namespace xui {

// Names of staging folders begin so; the note and the moved-aside old entry add a suffix.
inline constexpr const char* kStagingPrefix = ".staging-";

class CStagedFolder {
public:
    CStagedFolder() = default;
    CStagedFolder(const CStagedFolder&) = delete;
    CStagedFolder& operator=(const CStagedFolder&) = delete;
    // Deletes a staging folder that was not committed.
    ~CStagedFolder();

    // Makes an empty staging folder beside `target` (which need not exist) and holds it locked,
    // so that no clearing deletes it while it is built; false when it cannot, with the cause (an
    // errno value, see FileErrors.h) in `error` when given.
    bool Begin(std::string_view target, int* error = nullptr);
    // The staging folder, to be filled; empty before Begin and after Commit.
    const std::string& Path() const { return staging_; }
    // Flushes the staging folder to disk and puts it in the target's place; what lay there
    // (a folder, a file, a link, or nothing) is deleted (a link as a link). False when the
    // target was not replaced: it is then as it was, or gets its old entry back at the next
    // ClearStagedFolders.
    bool Commit();

private:
    bool SwapByRenames();
    void Discard();

    std::string target_;
    std::string staging_;
    platform::FolderLock lock_;
};

// Clears what replacements ended half-way left in `parent`: staging folders that no live
// replacement holds are deleted, and a target that was left without its entry between the two
// renames gets its old entry back. Failures are not reported (what is left is tried again at
// the next call).
void ClearStagedFolders(std::string_view parent);

}  // namespace xui
