#pragma once
#include <dirent.h>
#include <sys/types.h>

#include <cerrno>
#include <string>
#include <vector>

// The system calls through which the file and folder functions change or read the disk. Each
// call counts as one step, so that tests can fail any step of a save, or end the process right
// before it, and see what the disk holds afterwards.
namespace xui::platform::calls {

int Open(const char* path, int flags, mode_t mode = 0);
ssize_t Read(int fd, void* buffer, size_t count);
ssize_t Write(int fd, const void* buffer, size_t count);
// Writes at `offset` without moving the file position.
ssize_t Pwrite(int fd, const void* buffer, size_t count, off_t offset);
int Ftruncate(int fd, off_t length);
// Reserves disk space for the bytes from `offset` on (fallocate with FALLOC_FL_KEEP_SIZE: the
// file's length stays).
int Reserve(int fd, off_t offset, off_t length);
int Fsync(int fd);
// The descriptor is closed even when the call reports a failure, as close(2) does.
int Close(int fd);
int Rename(const char* from, const char* to);
// Exchanges two existing entries in one step (renameat2 with RENAME_EXCHANGE).
int Exchange(const char* a, const char* b);
int Mkdir(const char* path, mode_t mode);
int Unlink(const char* path);
int Rmdir(const char* path);
int Chmod(const char* path, mode_t mode);
int Fchmod(int fd, mode_t mode);
int Flock(int fd, int operation);
DIR* OpenDir(const char* path);

}  // namespace xui::platform::calls

namespace xui::platform::testing {

// What happens at the calls above, counted from the last SetFileCallFaults.
struct FileCallFaults {
    long failAt = 0;  // this call (1 for the first) fails with `error`; 0: none does
    int error = EIO;
    long endProcessAt = 0;    // the process ends right before this call, as if killed; 0: never
    bool noExchange = false;  // every exchange fails with EINVAL, as on file systems without it
    // No file or folder can be made, as in folders without write permission also for root: an
    // open that would create a file and every mkdir fail with EACCES.
    bool noNewFiles = false;
    int newFileError = EACCES;  // the error those fail with (EROFS: a read-only file system)
    int writeError = 0;  // every write and reservation fails with this error (ENOSPC: a full disk)
    bool log = false;    // FileCallLog records the calls
};
// The exit status of a process ended by `endProcessAt`.
inline constexpr int kEndedAtFileCall = 86;

// Starts counting calls from 0 with these faults.
void SetFileCallFaults(const FileCallFaults& faults);
// No faults from now on (the count goes on).
void ClearFileCallFaults();
// The calls made since the last SetFileCallFaults.
long FileCallsMade();
// With `log`: one line per call made since the last SetFileCallFaults, the call's name and the
// path it was made on (a descriptor's path is the one it was opened with), as "fsync /a/b",
// "create /a/b" (an open that may create), "rename /a -> /b", "exchange /a <-> /b".
const std::vector<std::string>& FileCallLog();

}  // namespace xui::platform::testing
