#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Files and folders. Paths are UTF-8 texts in which both "\" and "/" separate; every "\" is
// turned into "/" at the operating-system call.
namespace xui::platform {

// The path as the operating system takes it ("\" -> "/").
std::string NativePath(std::string_view path);
// True for a regular file that can be opened for reading.
bool IsReadableFile(std::string_view path);
// True for an existing folder.
bool IsFolder(std::string_view path);
// True when anything (file, folder, link) exists at the path.
bool PathExists(std::string_view path);
// True for a symbolic link (whatever it points to).
bool IsLink(std::string_view path);
// The file a path finally names, as the operating system takes it: a symbolic link in the last
// part is followed (to the absolute path it resolves to); any other path comes back unchanged.
std::string ResolvedPath(std::string_view path);
// Creates one folder (its parent must exist); true when it was created, else the cause (an errno
// value, see FileErrors.h) in `error` when given.
bool MakeFolder(std::string_view path, int* error = nullptr);
// Removes an empty folder.
bool RemoveEmptyFolder(std::string_view path);
// Deletes a file (not a folder).
bool RemoveFile(std::string_view path);
// Renames a file or folder (replaces an existing file at `to`).
bool RenamePath(std::string_view from, std::string_view to);
// Makes a file or folder writable for its owner (clears "read-only").
bool MakeWritable(std::string_view path);
// Copies a file and flushes the copy to disk; fails when `to` exists already. Functions with an
// `error` argument leave there, on failure, why (an errno value or kNotRegularFile, see
// FileErrors.h), and 0 on success.
bool CopyFileNoOverwrite(std::string_view from, std::string_view to, int* error = nullptr);
// Names of the entries of a folder ("." and ".." left out), in no particular order.
bool ListFolder(std::string_view path, std::vector<std::string>* names);
// What tells one version of a file from another: its modification time and its size.
struct FileStamp {
    int64_t modifiedNs = 0;  // nanoseconds since 1970
    int64_t size = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};
// The stamp of a regular file; false when there is none at the path.
bool StampOfFile(std::string_view path, FileStamp* stamp);
// Reads a whole file; false on any error or short read.
bool ReadWholeFile(std::string_view path, std::string* content, int* error = nullptr);
// Writes a whole file atomically: a temporary file in the same folder, written, flushed to
// disk and renamed over the target. A failure leaves the old file as it was. Temporary files
// that writes killed half-way left in the folder are deleted first.
bool WriteFileAtomic(std::string_view path, std::string_view content, int* error = nullptr);
// WriteFileAtomic where the folder lets a temporary file be made; where it does not (a
// read-only folder, one that takes no new entry) an existing writable file is written in place,
// as the Windows profile functions do. A failure leaves the old file as it was; a kill or a
// power cut during an in-place write may leave it part old, part new.
bool RewriteFile(std::string_view path, std::string_view content, int* error = nullptr);
// The absolute path of the file the function at `address` was loaded from (the module or the
// program); empty on failure.
std::string ModulePathOf(const void* address);
// A name that does not exist yet beside `path` (same parent folder), for building a
// replacement: the parent + "/" + prefix + ten random letters and digits, short whatever the
// length of `path`.
std::string FreeSiblingName(std::string_view path, std::string_view prefix = ".tmp-");

// What ExchangePaths did.
enum class Exchange {
    kDone,         // each path now names what the other named
    kUnsupported,  // the file system cannot exchange entries; nothing changed
    kFailed,       // nothing changed
};
// Exchanges two existing entries (files, folders or links) of one file system in one step, so
// that no moment exists at which either path names nothing.
Exchange ExchangePaths(std::string_view a, std::string_view b);
// Flushes a folder's entries (names made, renamed or removed in it) to disk.
bool SyncFolder(std::string_view path);
// Why WriteNewFileDurably failed: the file could not be created (a file or folder in its place,
// a missing folder, a name too long), or its bytes could not be written.
enum class WriteFailure { kNone, kCannotCreate, kCannotWrite };
// Creates a file that must not exist yet, writes it and flushes it to disk (its folder's entry
// is the caller's to flush); a failure removes what was made and, when `failure` is given,
// says why there, with the cause (an errno value) in `error` when given.
bool WriteNewFileDurably(std::string_view path, std::string_view content,
                         WriteFailure* failure = nullptr, int* error = nullptr);

// An exclusive lock on a folder, held while the object lives or until the process ends
// (advisory: it stops only those who ask for it too).
class FolderLock {
public:
    FolderLock() = default;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();
    // Takes the lock without waiting; false when another holder has it or `folder` is no
    // folder (a link is not followed).
    bool TryLock(std::string_view folder);
    void Unlock();

private:
    int fd_ = -1;
};

}  // namespace xui::platform
