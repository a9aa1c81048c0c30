#include "core/StagedFolder.h"

#include <set>
#include <vector>

#include "core/FileFunctions.h"

namespace xui {
namespace {

// ".staging-" and the ten letters and digits of FreeSiblingName.
constexpr size_t kStagingNameLength = 9 + 10;
// The note of the target's name, kept while the target is moved aside.
constexpr const char* kNoteSuffix = ".target";
// The old entry, moved aside.
constexpr const char* kAsideSuffix = ".old";

// The folder a path lies in; "." for a bare name.
std::string ParentOf(const std::string& path) {
    return path.find_first_of("\\/") == std::string::npos ? std::string(".") : FolderOf(path);
}

// Removes a file or link as itself, a folder with everything in it.
void RemoveEntry(const std::string& path) {
    if (!platform::RemoveFile(path))
        DeleteFolder(path);
}

// A note names one entry of the parent folder; anything else is not followed.
bool IsEntryName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

}  // namespace

CStagedFolder::~CStagedFolder() {
    Discard();
}

void CStagedFolder::Discard() {
    if (!staging_.empty())
        DeleteFolder(staging_);
    staging_.clear();
    lock_.Unlock();
}

bool CStagedFolder::Begin(std::string_view target, int* error) {
    Discard();
    target_ = std::string(target);
    while (target_.size() > 1 && (target_.back() == '/' || target_.back() == '\\'))
        target_.pop_back();
    const std::string staging = platform::FreeSiblingName(target_, kStagingPrefix);
    if (!platform::MakeFolder(staging, error))
        return false;
    // Between the folder's making and its locking a clearing may take it; then the lock fails
    // and so does the replacement, with nothing lost.
    if (!lock_.TryLock(staging)) {
        if (error != nullptr)
            *error = errno;
        platform::RemoveEmptyFolder(staging);
        return false;
    }
    staging_ = staging;
    return true;
}

bool CStagedFolder::Commit() {
    if (staging_.empty())
        return false;
    // The entries of the new folder are on disk before the folder takes the target's place.
    if (!platform::SyncFolder(staging_))
        return false;
    const std::string parent = ParentOf(target_);
    if (!platform::PathExists(target_)) {
        if (!platform::RenamePath(staging_, target_))
            return false;
        staging_.clear();
        lock_.Unlock();
        platform::SyncFolder(parent);
        return true;
    }
    switch (platform::ExchangePaths(staging_, target_)) {
        case platform::Exchange::kDone:
            // The staging name holds the old entry now: the target is replaced whatever
            // happens to it.
            platform::SyncFolder(parent);
            RemoveEntry(staging_);
            staging_.clear();
            lock_.Unlock();
            return true;
        case platform::Exchange::kFailed:
            return false;
        case platform::Exchange::kUnsupported:
            break;
    }
    return SwapByRenames();
}

bool CStagedFolder::SwapByRenames() {
    const std::string parent = ParentOf(target_);
    const std::string note = staging_ + kNoteSuffix;
    const std::string aside = staging_ + kAsideSuffix;
    // The note is on disk before the target moves, so that whoever finds the target gone
    // knows where its old entry went.
    const std::string name = FileName(target_).empty() ? target_ : FileName(target_);
    if (!platform::WriteNewFileDurably(note, name) || !platform::SyncFolder(parent)) {
        platform::RemoveFile(note);
        return false;
    }
    if (!platform::RenamePath(target_, aside)) {
        platform::RemoveFile(note);
        return false;
    }
    platform::SyncFolder(parent);
    if (!platform::RenamePath(staging_, target_)) {
        // The old entry goes back; should that fail too, the note stays for the next clearing.
        if (platform::RenamePath(aside, target_)) {
            platform::SyncFolder(parent);
            platform::RemoveFile(note);
        }
        return false;
    }
    staging_.clear();
    lock_.Unlock();
    platform::SyncFolder(parent);
    platform::RemoveFile(note);
    RemoveEntry(aside);
    return true;
}

void ClearStagedFolders(std::string_view parentFolder) {
    const std::string parent(parentFolder);
    std::vector<std::string> names;
    if (parent.empty() || !platform::ListFolder(parent, &names))
        return;
    std::set<std::string> staged;
    for (const std::string& name : names) {
        if (name.size() >= kStagingNameLength && name.rfind(kStagingPrefix, 0) == 0)
            staged.insert(name.substr(0, kStagingNameLength));
    }
    for (const std::string& name : staged) {
        const std::string staging = parent + "/" + name;
        const std::string note = staging + kNoteSuffix;
        const std::string aside = staging + kAsideSuffix;
        // A staging folder still locked belongs to a replacement that is running.
        platform::FolderLock lock;
        if (platform::IsFolder(staging) && !platform::IsLink(staging) && !lock.TryLock(staging))
            continue;
        if (platform::PathExists(aside) && platform::PathExists(note)) {
            // The note goes only once the new entry is in place, so with the note there the
            // old entry may be the only one: it is deleted only when the target exists.
            std::string target;
            if (!platform::ReadWholeFile(note, &target) || !IsEntryName(target))
                continue;
            const std::string path = parent + "/" + target;
            if (!platform::PathExists(path)) {
                // Ended between its two renames: the old entry goes back where it was.
                if (!platform::RenamePath(aside, path))
                    continue;
                platform::SyncFolder(parent);
            }
        }
        if (platform::PathExists(aside))
            RemoveEntry(aside);
        platform::RemoveFile(note);
        if (platform::PathExists(staging))
            RemoveEntry(staging);
    }
}

}  // namespace xui
