#include "platform/Files.h"

#include "platform/FileCalls.h"
#include "platform/FileErrors.h"

#ifndef _GNU_SOURCE
#define _GNU_SOURCE
#endif
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <random>

namespace xui::platform {
namespace {

// Closes a descriptor when the scope ends.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0)
            calls::Close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Closes now and reports whether the close succeeded.
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return fd < 0 || calls::Close(fd) == 0;
    }

private:
    int fd_;
};

// Leaves `code` in `error`, where the caller asked for it, and fails.
bool Fail(int* error, int code) {
    if (error != nullptr)
        *error = code;
    return false;
}

bool Succeed(int* error) {
    if (error != nullptr)
        *error = 0;
    return true;
}

// Why something that is not a regular file cannot be read or written as one.
int NotRegularCause(const struct stat& st) {
    return S_ISDIR(st.st_mode) ? EISDIR : kNotRegularFile;
}

bool WriteAllBytes(int fd, std::string_view content) {
    size_t done = 0;
    while (done < content.size()) {
        const ssize_t n = calls::Write(fd, content.data() + done, content.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += size_t(n);
    }
    return true;
}

// Writes all of `content` at `offset`.
bool WriteAllBytesAt(int fd, std::string_view content, size_t offset) {
    size_t done = 0;
    while (done < content.size()) {
        const ssize_t n =
            calls::Pwrite(fd, content.data() + done, content.size() - done, off_t(offset + done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += size_t(n);
    }
    return true;
}

// Reads from the file position to the end; false (errno set) on a read error.
bool ReadToEnd(int fd, std::string* content) {
    char buffer[65536];
    for (;;) {
        const ssize_t n = calls::Read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        content->append(buffer, size_t(n));
    }
}

// Ten letters and digits from one draw of 64 random bits (36^10 < 2^64): one system call per
// name, where a random device made for each name costs an open and a read of its own.
std::string RandomText() {
    static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    uint64_t bits = 0;
    if (::getrandom(&bits, sizeof bits, 0) != ssize_t(sizeof bits)) {
        std::random_device device;
        bits = (uint64_t(device()) << 32) | device();
    }
    std::string text(10, '0');
    for (char& c : text) {
        c = kDigits[bits % 36];
        bits /= 36;
    }
    return text;
}

std::string FolderPart(const std::string& native) {
    const size_t slash = native.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return native.substr(0, slash);
}

// The file a path finally names: a symbolic link is followed so that a replacement lands on
// the file it points to and the link stays a link.
std::string ResolveLinks(const std::string& native) {
    struct stat st;
    if (::lstat(native.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return native;
    char* resolved = ::realpath(native.c_str(), nullptr);
    if (resolved == nullptr)
        return native;
    std::string result = resolved;
    std::free(resolved);
    return result;
}

// Temporary files of WriteFileAtomic: the prefix and ten letters and digits.
constexpr const char* kTemporaryPrefix = ".tmp-";
constexpr size_t kTemporaryNameLength = 5 + 10;

// Deletes the temporary files that writes killed before their rename left in `folder`: those
// no running write holds locked.
void ClearStaleTemporaries(const std::string& folder) {
    DIR* dir = calls::OpenDir(folder.c_str());
    if (dir == nullptr)
        return;
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name.size() == kTemporaryNameLength && name.substr(0, 5) == kTemporaryPrefix)
            stale.emplace_back(name);
    }
    ::closedir(dir);
    for (const std::string& name : stale) {
        const std::string path = folder + "/" + name;
        Descriptor fd(calls::Open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat st;
        if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        if (calls::Flock(fd.get(), LOCK_EX | LOCK_NB) == 0)
            calls::Unlink(path.c_str());
    }
}

}  // namespace

std::string NativePath(std::string_view path) {
    std::string native(path);
    for (char& c : native) {
        if (c == '\\')
            c = '/';
    }
    return native;
}

bool IsReadableFile(std::string_view path) {
    const std::string native = NativePath(path);
    struct stat st;
    if (native.empty() || ::stat(native.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    // A question, not a step of reading or writing: not one of the counted calls.
    const int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

bool StampOfFile(std::string_view path, FileStamp* stamp) {
    const std::string native = NativePath(path);
    struct stat st;
    if (native.empty() || ::stat(native.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    stamp->modifiedNs = int64_t(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    stamp->size = int64_t(st.st_size);
    return true;
}

bool IsFolder(std::string_view path) {
    const std::string native = NativePath(path);
    struct stat st;
    return !native.empty() && ::stat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool PathExists(std::string_view path) {
    const std::string native = NativePath(path);
    struct stat st;
    return !native.empty() && ::lstat(native.c_str(), &st) == 0;
}

bool IsLink(std::string_view path) {
    const std::string native = NativePath(path);
    struct stat st;
    return !native.empty() && ::lstat(native.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

std::string ResolvedPath(std::string_view path) {
    return ResolveLinks(NativePath(path));
}

bool MakeFolder(std::string_view path, int* error) {
    const std::string native = NativePath(path);
    if (native.empty())
        return Fail(error, ENOENT);
    if (calls::Mkdir(native.c_str(), 0777) != 0)
        return Fail(error, errno);
    return Succeed(error);
}

bool RemoveEmptyFolder(std::string_view path) {
    const std::string native = NativePath(path);
    return !native.empty() && calls::Rmdir(native.c_str()) == 0;
}

bool RemoveFile(std::string_view path) {
    const std::string native = NativePath(path);
    struct stat st;
    if (native.empty() || ::lstat(native.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
        return false;
    return calls::Unlink(native.c_str()) == 0;
}

bool RenamePath(std::string_view from, std::string_view to) {
    const std::string a = NativePath(from);
    const std::string b = NativePath(to);
    return !a.empty() && !b.empty() && calls::Rename(a.c_str(), b.c_str()) == 0;
}

bool MakeWritable(std::string_view path) {
    const std::string native = NativePath(path);
    struct stat st;
    if (native.empty() || ::lstat(native.c_str(), &st) != 0)
        return false;
    // chmod would follow a link and change the file it points to; a link has no bits of its own.
    if (S_ISLNK(st.st_mode))
        return true;
    if (st.st_mode & S_IWUSR)
        return true;
    return calls::Chmod(native.c_str(), (st.st_mode & 07777) | S_IWUSR) == 0;
}

bool CopyFileNoOverwrite(std::string_view from, std::string_view to, int* error) {
    const std::string source = NativePath(from);
    const std::string target = NativePath(to);
    if (source.empty() || target.empty())
        return Fail(error, ENOENT);
    Descriptor in(calls::Open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));  // no pipe wait
    struct stat st;
    if (in.get() < 0 || ::fstat(in.get(), &st) != 0)
        return Fail(error, errno);
    if (!S_ISREG(st.st_mode))
        return Fail(error, NotRegularCause(st));
    // O_EXCL: an existing target (or a link in its place) is never overwritten.
    Descriptor out(
        calls::Open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 0777));
    if (out.get() < 0)
        return Fail(error, errno);
    char buffer[65536];
    bool ok = true;
    for (;;) {
        const ssize_t n = calls::Read(in.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        if (!WriteAllBytes(out.get(), std::string_view(buffer, size_t(n)))) {
            ok = false;
            break;
        }
    }
    // The copy is on disk before anyone relies on it (a folder that holds it may take the
    // place of an old one next).
    ok = ok && calls::Fsync(out.get()) == 0;
    ok = ok && out.Close();
    if (!ok) {
        const int cause = errno;
        out.Close();
        // A half-written copy is worse than none.
        calls::Unlink(target.c_str());
        return Fail(error, cause);
    }
    return Succeed(error);
}

bool ListFolder(std::string_view path, std::vector<std::string>* names) {
    names->clear();
    const std::string native = NativePath(path);
    if (native.empty())
        return false;
    DIR* dir = calls::OpenDir(native.c_str());
    if (dir == nullptr)
        return false;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        names->emplace_back(name);
    }
    ::closedir(dir);
    return true;
}

bool ReadWholeFile(std::string_view path, std::string* content, int* error) {
    content->clear();
    const std::string native = NativePath(path);
    if (native.empty())
        return Fail(error, ENOENT);
    // O_NONBLOCK: opening a pipe nobody writes to would wait for ever; it changes nothing for
    // the regular files read here.
    Descriptor fd(calls::Open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat st;
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0)
        return Fail(error, errno);
    if (!S_ISREG(st.st_mode))
        return Fail(error, NotRegularCause(st));
    content->reserve(size_t(st.st_size));
    if (!ReadToEnd(fd.get(), content)) {
        const int cause = errno;
        content->clear();
        return Fail(error, cause);
    }
    return Succeed(error);
}

namespace {

// True when a failed creation of a temporary file says that the folder takes no new entry,
// while a file in it may still be written: no write permission on the folder, or no room for
// one more entry.
bool FolderRefusesNewEntries(int cause) {
    return cause == EACCES || cause == EPERM || cause == ENOSPC || cause == EDQUOT;
}

// Writes `content` over the file's own bytes, as the Windows profile functions do, for a file
// whose folder takes no temporary file to build a replacement in. What is given up is the
// replacement's all-or-nothing: a kill or a power cut between the first changed byte and the
// flush may leave the file part old, part new (a shorter file is cut to its length in a second
// step), and a profile reader takes any such mix for settings. What is kept: only the bytes
// from the first difference on are written, with one call where the system takes them at
// once; room for a longer file is reserved before any byte changes, so a full disk fails with
// the file as it was; and a write, cut or flush that fails puts the old bytes back, which fit
// where they were.
bool WriteInPlace(const std::string& target, std::string_view content, int* error) {
    // O_NOFOLLOW: the target's links are resolved already; one put in its place since is not
    // followed.
    Descriptor fd(calls::Open(target.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    struct stat st;
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0)
        return Fail(error, errno);
    if (!S_ISREG(st.st_mode))
        return Fail(error, NotRegularCause(st));
    std::string old;
    if (!ReadToEnd(fd.get(), &old))
        return Fail(error, errno);
    const size_t same =
        size_t(std::mismatch(content.begin(), content.end(), old.begin(), old.end()).first -
               content.begin());
    if (same == content.size() && old.size() == content.size())
        return Succeed(error);
    // File systems that cannot reserve (some network and FAT ones) are written without.
    if (content.size() > old.size() &&
        calls::Reserve(fd.get(), off_t(old.size()), off_t(content.size() - old.size())) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS) {
        return Fail(error, errno);
    }
    bool ok = WriteAllBytesAt(fd.get(), content.substr(same), same);
    ok = ok &&
         (content.size() >= old.size() || calls::Ftruncate(fd.get(), off_t(content.size())) == 0);
    ok = ok && calls::Fsync(fd.get()) == 0;
    if (ok) {
        // The bytes are on disk since the fsync; the close changes nothing.
        fd.Close();
        return Succeed(error);
    }
    const int cause = errno;
    if (WriteAllBytesAt(fd.get(), std::string_view(old).substr(same), same) &&
        calls::Ftruncate(fd.get(), off_t(old.size())) == 0) {
        calls::Fsync(fd.get());
    }
    return Fail(error, cause);
}

// WriteFileAtomic, and RewriteFile with `mayWriteInPlace`.
bool ReplaceFile(std::string_view path, std::string_view content, bool mayWriteInPlace,
                 int* error) {
    const std::string target = ResolveLinks(NativePath(path));
    if (target.empty())
        return Fail(error, ENOENT);
    struct stat old;
    const bool hadOld = ::stat(target.c_str(), &old) == 0;
    if (hadOld) {
        if (!S_ISREG(old.st_mode))
            return Fail(error, NotRegularCause(old));
        // A read-only file stays read-only: replacing it through its folder would get round that.
        if (::access(target.c_str(), W_OK) != 0)
            return Fail(error, errno);
    }
    const std::string folder = FolderPart(target);
    ClearStaleTemporaries(folder);
    const std::string temp = FreeSiblingName(target, kTemporaryPrefix);
    // Mode 0666 through the umask, as a new file would get; an old file's bits are kept below.
    Descriptor fd(calls::Open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (fd.get() < 0) {
        const int cause = errno;
        if (mayWriteInPlace && hadOld && FolderRefusesNewEntries(cause))
            return WriteInPlace(target, content, error);
        return Fail(error, cause);
    }
    // Locked until it has its name, so that no clearing takes it for one a killed write left.
    bool ok = calls::Flock(fd.get(), LOCK_EX | LOCK_NB) == 0;
    ok = ok && WriteAllBytes(fd.get(), content);
    if (ok && hadOld) {
        // Owner and group as before where we may set them (root, or a group of ours); then
        // the mode, some bits of which a change of owner clears.
        if (::fchown(fd.get(), old.st_uid, old.st_gid) != 0) {
            (void)::fchown(fd.get(), uid_t(-1), old.st_gid);
        }
        ok = calls::Fchmod(fd.get(), old.st_mode & 07777) == 0;
    }
    ok = ok && calls::Fsync(fd.get()) == 0;
    ok = ok && calls::Rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        const int cause = errno;
        calls::Unlink(temp.c_str());
        return Fail(error, cause);
    }
    // The data is on disk since the fsync, so what the close says changes nothing.
    fd.Close();
    // Make the rename itself durable; the data is already safe, so a failure here is not one.
    SyncFolder(folder);
    return Succeed(error);
}

}  // namespace

bool WriteFileAtomic(std::string_view path, std::string_view content, int* error) {
    return ReplaceFile(path, content, false, error);
}

bool RewriteFile(std::string_view path, std::string_view content, int* error) {
    return ReplaceFile(path, content, true, error);
}

Exchange ExchangePaths(std::string_view a, std::string_view b) {
    const std::string first = NativePath(a);
    const std::string second = NativePath(b);
    if (first.empty() || second.empty())
        return Exchange::kFailed;
    if (calls::Exchange(first.c_str(), second.c_str()) == 0)
        return Exchange::kDone;
    // Kernels and file systems without the exchange (FAT, some network file systems) say so
    // with these; nothing has changed then.
    if (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP || errno == ENOTSUP)
        return Exchange::kUnsupported;
    return Exchange::kFailed;
}

bool SyncFolder(std::string_view path) {
    const std::string native = NativePath(path);
    if (native.empty())
        return false;
    Descriptor folder(calls::Open(native.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0)
        return false;
    const bool synced = calls::Fsync(folder.get()) == 0;
    return folder.Close() && synced;
}

bool WriteNewFileDurably(std::string_view path, std::string_view content, WriteFailure* failure,
                         int* error) {
    WriteFailure ignored;
    WriteFailure& why = failure != nullptr ? *failure : ignored;
    why = WriteFailure::kCannotCreate;
    const std::string native = NativePath(path);
    if (native.empty())
        return Fail(error, ENOENT);
    Descriptor fd(calls::Open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (fd.get() < 0)
        return Fail(error, errno);
    bool ok = WriteAllBytes(fd.get(), content) && calls::Fsync(fd.get()) == 0;
    int cause = ok ? 0 : errno;
    if (!fd.Close() && ok) {
        ok = false;
        cause = errno;
    }
    if (!ok) {
        why = WriteFailure::kCannotWrite;
        calls::Unlink(native.c_str());
        return Fail(error, cause);
    }
    why = WriteFailure::kNone;
    return Succeed(error);
}

FolderLock::~FolderLock() {
    Unlock();
}

bool FolderLock::TryLock(std::string_view folder) {
    Unlock();
    const std::string native = NativePath(folder);
    if (native.empty())
        return false;
    // O_NOFOLLOW: a link in the folder's place is not a folder of ours to lock.
    const int fd = calls::Open(native.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    if (calls::Flock(fd, LOCK_EX | LOCK_NB) != 0) {
        calls::Close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

void FolderLock::Unlock() {
    // Closing the descriptor ends the lock.
    if (fd_ >= 0)
        calls::Close(fd_);
    fd_ = -1;
}

std::string ModulePathOf(const void* address) {
    Dl_info info{};
    link_map* map = nullptr;
    if (::dladdr1(address, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) == 0)
        return {};
    std::string file;
    if (map != nullptr && map->l_name != nullptr && map->l_name[0] != '\0') {
        file = map->l_name;
    } else {
        // The main program has no name in its link map; the kernel knows its file.
        std::string buffer(256, '\0');
        for (;;) {
            const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
            if (n < 0) {
                if (info.dli_fname == nullptr)
                    return {};
                file = info.dli_fname;
                break;
            }
            if (size_t(n) < buffer.size()) {
                file.assign(buffer.data(), size_t(n));
                break;
            }
            buffer.resize(buffer.size() * 2);
        }
    }
    char* resolved = ::realpath(file.c_str(), nullptr);
    if (resolved == nullptr)
        return file.empty() || file[0] != '/' ? std::string() : file;
    std::string result = resolved;
    std::free(resolved);
    return result;
}

std::string FreeSiblingName(std::string_view path, std::string_view prefix) {
    // The name does not grow with the target's: a target whose name just fits the file system's
    // limit still gets a temporary beside it.
    std::string base = NativePath(path);
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    const size_t slash = base.find_last_of('/');
    const std::string folder =
        slash == std::string::npos ? std::string(".") : base.substr(0, slash + 1);
    for (;;) {
        std::string candidate = (slash == std::string::npos ? folder + "/" : folder) +
                                std::string(prefix) + RandomText();
        if (!PathExists(candidate))
            return candidate;
    }
}

}  // namespace xui::platform
