/*
 * Runs the file system calls of the file and folder functions, each of which can be logged,
 * counted and made to fail on request. A wrapper first notes its line, then counts the call in
 * Faulted, then applies the standing faults, and only then reaches the kernel; so a call that
 * fails or ends the process has its number and, while logging, its line. Faked failures look like
 * real ones: -1 or a null DIR* with errno set. Settings, count, log and descriptor paths share one
 * CallState, which SetFileCallFaults resets.
 */
#include "platform/FileCalls.h"

#ifndef _GNU_SOURCE
#define _GNU_SOURCE
#endif
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>

namespace xui::platform {
namespace {

struct CallState {
    long made = 0;
    testing::FileCallFaults faults;
    std::vector<std::string> log;
    std::map<int, std::string> opened;  // paths of descriptors, while logging
};
// Made on first use, so calls made by static constructors find it ready.
CallState& State() {
    static CallState state;
    return state;
}

void Note(const std::string& line) {
    if (State().faults.log)
        State().log.push_back(line);
}

// A descriptor opened while logging was off, or before the last SetFileCallFaults, has no path
// here and shows as "fd 7".
std::string PathOf(int fd) {
    const auto known = State().opened.find(fd);
    return known == State().opened.end() ? "fd " + std::to_string(fd) : known->second;
}

// Counts the call; true when it must fail (errno set). Ends the process where asked to.
bool Faulted() {
    CallState& state = State();
    // Numbers start at 1, so a 0 in failAt or endProcessAt matches no call. With failAt = 3, calls
    // 1 and 2 go through, the third fails and the fourth goes through again.
    const long number = ++state.made;
    // _exit runs no destructors or exit handlers, so nothing tidies the disk after the last call
    // made.
    if (number == state.faults.endProcessAt)
        ::_exit(testing::kEndedAtFileCall);
    if (number == state.faults.failAt) {
        errno = state.faults.error;
        return true;
    }
    return false;
}

}  // namespace

namespace calls {

int Open(const char* path, int flags, mode_t mode) {
    Note(std::string((flags & O_CREAT) ? "create " : "open ") + path);
    if (Faulted())
        return -1;
    struct stat st;
    // Without O_EXCL an entry already there may still be opened; an exclusive open could only
    // create, so it needs no look at the disk. The lstat is not counted.
    if ((flags & O_CREAT) && State().faults.noNewFiles &&
        ((flags & O_EXCL) || ::lstat(path, &st) != 0)) {
        errno = State().faults.newFileError;
        return -1;
    }
    const int fd = ::open(path, flags, mode);
    // The kernel reuses descriptor numbers, so a new open overwrites what an earlier one left.
    if (fd >= 0 && State().faults.log)
        State().opened[fd] = path;
    return fd;
}

ssize_t Read(int fd, void* buffer, size_t count) {
    Note("read " + PathOf(fd));
    return Faulted() ? -1 : ::read(fd, buffer, count);
}

ssize_t Write(int fd, const void* buffer, size_t count) {
    Note("write " + PathOf(fd));
    if (Faulted())
        return -1;
    // Tested after Faulted: the call is counted, and on call failAt that fault's error wins.
    if (State().faults.writeError != 0) {
        errno = State().faults.writeError;
        return -1;
    }
    return ::write(fd, buffer, count);
}

ssize_t Pwrite(int fd, const void* buffer, size_t count, off_t offset) {
    Note("pwrite " + PathOf(fd));
    if (Faulted())
        return -1;
    if (State().faults.writeError != 0) {
        errno = State().faults.writeError;
        return -1;
    }
    return ::pwrite(fd, buffer, count, offset);
}

int Ftruncate(int fd, off_t length) {
    Note("ftruncate " + PathOf(fd));
    return Faulted() ? -1 : ::ftruncate(fd, length);
}

int Reserve(int fd, off_t offset, off_t length) {
    Note("reserve " + PathOf(fd));
    if (Faulted())
        return -1;
    if (State().faults.writeError != 0) {
        errno = State().faults.writeError;
        return -1;
    }
    return ::fallocate(fd, FALLOC_FL_KEEP_SIZE, offset, length);
}

int Fsync(int fd) {
    Note("fsync " + PathOf(fd));
    return Faulted() ? -1 : ::fsync(fd);
}

int Close(int fd) {
    Note("close " + PathOf(fd));
    // Dropped after Note, which still needs the path.
    State().opened.erase(fd);
    if (Faulted()) {
        // The descriptor is really closed even for a faked failure, so none leaks; that close may
        // change errno, hence the saved value.
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return ::close(fd);
}

int Rename(const char* from, const char* to) {
    Note(std::string("rename ") + from + " -> " + to);
    return Faulted() ? -1 : ::rename(from, to);
}

int Exchange(const char* a, const char* b) {
    Note(std::string("exchange ") + a + " <-> " + b);
    if (Faulted())
        return -1;
    if (State().faults.noExchange) {
        // ExchangePaths reads EINVAL as kUnsupported, not as a failure.
        errno = EINVAL;
        return -1;
    }
    return ::renameat2(AT_FDCWD, a, AT_FDCWD, b, RENAME_EXCHANGE);
}

int Mkdir(const char* path, mode_t mode) {
    Note(std::string("mkdir ") + path);
    if (Faulted())
        return -1;
    if (State().faults.noNewFiles) {
        errno = State().faults.newFileError;
        return -1;
    }
    return ::mkdir(path, mode);
}

int Unlink(const char* path) {
    Note(std::string("unlink ") + path);
    return Faulted() ? -1 : ::unlink(path);
}

int Rmdir(const char* path) {
    Note(std::string("rmdir ") + path);
    return Faulted() ? -1 : ::rmdir(path);
}

int Chmod(const char* path, mode_t mode) {
    Note(std::string("chmod ") + path);
    return Faulted() ? -1 : ::chmod(path, mode);
}

int Fchmod(int fd, mode_t mode) {
    Note("fchmod " + PathOf(fd));
    return Faulted() ? -1 : ::fchmod(fd, mode);
}

int Flock(int fd, int operation) {
    Note("flock " + PathOf(fd));
    return Faulted() ? -1 : ::flock(fd, operation);
}

DIR* OpenDir(const char* path) {
    Note(std::string("opendir ") + path);
    return Faulted() ? nullptr : ::opendir(path);
}

}  // namespace calls

namespace testing {

void SetFileCallFaults(const FileCallFaults& faults) {
    CallState& state = State();
    state.made = 0;
    state.faults = faults;
    state.log.clear();
    state.opened.clear();
}

void ClearFileCallFaults() {
    // Logging stops too, as log is false by default, but lines already recorded stay readable.
    State().faults = FileCallFaults{};
}

long FileCallsMade() {
    return State().made;
}

const std::vector<std::string>& FileCallLog() {
    // The live log, not a copy: later logged calls add to it and SetFileCallFaults empties it.
    return State().log;
}

}  // namespace testing
}  // namespace xui::platform
