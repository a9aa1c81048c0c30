#include "viewer/scene/DurableFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <vector>

namespace viewer {
namespace {

// Temporary files: the prefix and ten random letters and digits.
constexpr const char* kTemporaryPrefix = ".save-";
constexpr size_t kTemporaryNameLength = 6 + 10;

struct CallState {
    long made = 0;
    long failAt = 0;
    long endAt = 0;
    int error = EIO;
};
CallState calls;

// Counts a call; true when it must fail (errno set). Ends the process where a test asked to.
bool Faulted() {
    const long number = ++calls.made;
    if (number == calls.endAt)
        ::_exit(testing::kEndedAtFileCall);
    if (number == calls.failAt) {
        errno = calls.error;
        return true;
    }
    return false;
}

int Open(const char* path, int flags, mode_t mode = 0) {
    return Faulted() ? -1 : ::open(path, flags, mode);
}
int Close(int fd) {
    if (Faulted()) {
        ::close(fd);
        errno = calls.error;
        return -1;
    }
    return ::close(fd);
}
int Fsync(int fd) {
    return Faulted() ? -1 : ::fsync(fd);
}
int Flock(int fd, int operation) {
    return Faulted() ? -1 : ::flock(fd, operation);
}
int Rename(const char* from, const char* to) {
    return Faulted() ? -1 : ::rename(from, to);
}
int Unlink(const char* path) {
    return Faulted() ? -1 : ::unlink(path);
}
DIR* OpenDir(const char* path) {
    return Faulted() ? nullptr : ::opendir(path);
}

bool WriteAll(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        if (Faulted())
            return false;
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += n;
    }
    return true;
}

std::string RandomName() {
    static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string name = kTemporaryPrefix;
    for (int i = 0; i < 10; ++i)
        name += kDigits[QRandomGenerator::global()->bounded(36)];
    return name;
}

// Deletes the temporary files of saves killed before their rename: those no running save
// holds locked.
void ClearStaleTemporaries(const std::string& folder) {
    DIR* dir = OpenDir(folder.c_str());
    if (dir == nullptr)
        return;
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() == kTemporaryNameLength && name.rfind(kTemporaryPrefix, 0) == 0)
            stale.push_back(name);
    }
    ::closedir(dir);
    for (const std::string& name : stale) {
        const std::string path = folder + "/" + name;
        const int fd = Open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st;
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && Flock(fd, LOCK_EX | LOCK_NB) == 0)
            Unlink(path.c_str());
        Close(fd);
    }
}

bool Fail(const QString& path, std::string* error, int cause) {
    *error = path.toStdString() + ": " + std::strerror(cause);
    return false;
}

}  // namespace

bool WriteFileDurably(const QString& path, const QByteArray& bytes, std::string* error) {
    // A link is followed, so the file it names is replaced and the link stays a link.
    const QFileInfo info(path);
    const QString resolved = info.isSymLink() ? info.canonicalFilePath() : path;
    const std::string target = (resolved.isEmpty() ? path : resolved).toStdString();
    const std::string folder =
        QFileInfo(QString::fromStdString(target)).absolutePath().toStdString();
    struct stat old;
    const bool hadOld = ::stat(target.c_str(), &old) == 0;
    if (hadOld && !S_ISREG(old.st_mode))
        return Fail(path, error, EISDIR);

    ClearStaleTemporaries(folder);
    std::string temp;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temp = folder + "/" + RandomName();
        fd = Open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return Fail(path, error, errno);
    }
    if (fd < 0)
        return Fail(path, error, EEXIST);
    // Locked until it has its name, so that no clearing takes it for one a killed save left.
    bool ok = Flock(fd, LOCK_EX | LOCK_NB) == 0 && WriteAll(fd, bytes);
    if (ok && hadOld)
        (void)::fchmod(fd, old.st_mode & 07777);
    ok = ok && Fsync(fd) == 0;
    ok = ok && Rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        const int cause = errno;
        Unlink(temp.c_str());
        Close(fd);
        return Fail(path, error, cause);
    }
    // The bytes are on disk since the fsync; the close changes nothing.
    Close(fd);
    // The rename becomes durable with the folder; the file is whole either way.
    const int dir = Open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        Fsync(dir);
        Close(dir);
    }
    return true;
}

namespace testing {

void SetFileCallFaults(long failAt, long endAt, int error) {
    calls = CallState{0, failAt, endAt, error};
}

long FileCallsMade() {
    return calls.made;
}

}  // namespace testing
}  // namespace viewer
