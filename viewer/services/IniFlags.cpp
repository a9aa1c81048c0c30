#include "viewer/services/IniFlags.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

namespace viewer {
namespace {
std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return {};
    size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = char(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

// The file's text as bytes in which section names, keys and numbers read as ASCII: a file with
// the UTF-16LE mark (the form the profile functions write when a value needs more than the code
// page) is turned into UTF-8; the UTF-8 mark is dropped; anything else (the code page) stays.
std::string Text(std::string bytes) {
    if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE') {
        const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.data() + 2),
                                                qsizetype((bytes.size() - 2) / 2));
        return text.toStdString();
    }
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        bytes.erase(0, 3);
    return bytes;
}
// How long a read waits for a writer to finish before it reads without the lock.
constexpr int kLockWaitMs = 3000;

// The shared advisory lock (flock) of the folder that holds a settings file (links resolved),
// held while the object lives: the plug-in holds it exclusively while it reads, changes and
// replaces the file, so a read never meets a file half written in place. The folder is locked,
// not the file, since a replacement puts a new file in the old one's place.
class SharedFolderLock {
public:
    explicit SharedFolderLock(const std::string& path) {
        std::string target = path;
        struct stat st;
        if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
            if (char* resolved = ::realpath(path.c_str(), nullptr)) {
                target = resolved;
                std::free(resolved);
            }
        }
        const size_t slash = target.rfind('/');
        const std::string folder = slash == std::string::npos ? std::string(".")
                                   : slash == 0               ? std::string("/")
                                                              : target.substr(0, slash);
        fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ < 0)
            return;
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(kLockWaitMs);
        auto pause = std::chrono::milliseconds(1);
        while (::flock(fd_, LOCK_SH | LOCK_NB) != 0 &&
               (errno == EINTR ||
                (errno == EWOULDBLOCK && std::chrono::steady_clock::now() < deadline))) {
            std::this_thread::sleep_for(pause);
            pause = std::min(pause * 2, std::chrono::milliseconds(20));
        }
    }
    ~SharedFolderLock() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    SharedFolderLock(const SharedFolderLock&) = delete;
    SharedFolderLock& operator=(const SharedFolderLock&) = delete;

private:
    int fd_ = -1;
};
}  // namespace

bool ReadIniFlag(const std::string& path, const std::string& section, const std::string& key,
                 bool fallback) {
    const SharedFolderLock lock(path);
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return fallback;
    const std::string text =
        Text(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    bool inSection = false, seenSection = false;
    size_t at = 0;
    while (at < text.size()) {
        // A line ends at LF, CR or CR LF, as for the profile functions.
        size_t end = text.find_first_of("\r\n", at);
        if (end == std::string::npos)
            end = text.size();
        const std::string t = Trim(text.substr(at, end - at));
        at = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        if (t.size() >= 2 && t.front() == '[' && t.back() == ']') {
            // Only the first section of that name is read.
            if (inSection)
                break;
            inSection = !seenSection && SameIgnoringCase(Trim(t.substr(1, t.size() - 2)), section);
            seenSection = seenSection || inSection;
            continue;
        }
        size_t eq = t.find('=');
        if (inSection && eq != std::string::npos && SameIgnoringCase(Trim(t.substr(0, eq)), key))
            return std::atoi(Trim(t.substr(eq + 1)).c_str()) != 0;
    }
    return fallback;
}

}  // namespace viewer
