#include "viewer/scene/InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace viewer {
namespace {
bool Fail(const QString& path, const QString& why, std::string* error) {
    *error = (path + ": " + why).toStdString();
    return false;
}

// Closes the descriptor whichever way the read ends.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0)
            ::close(fd);
    }
};
}  // namespace

bool ReadInputFile(const QString& path, QByteArray* bytes, std::string* error, int64_t limit) {
    // O_NONBLOCK: opening a FIFO must not wait for a writer. What the descriptor names is then
    // checked, not the path, so nothing can be swapped in between.
    Descriptor file{::open(path.toLocal8Bit().constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (file.fd < 0)
        return Fail(path, QString::fromLocal8Bit(std::strerror(errno)), error);
    struct stat info {};
    if (::fstat(file.fd, &info) != 0)
        return Fail(path, QString::fromLocal8Bit(std::strerror(errno)), error);
    if (!S_ISREG(info.st_mode))
        return Fail(path, QStringLiteral("not a regular file"), error);
    const QString tooLarge =
        QStringLiteral("larger than %1 MiB, more than the viewer reads").arg(limit >> 20);
    if (info.st_size > limit)
        return Fail(path, tooLarge, error);
    QByteArray read;
    // One byte more than the bound shows a file that grew while it was read.
    read.resize(qsizetype(info.st_size) + 1);
    qsizetype filled = 0;
    for (;;) {
        if (filled == read.size()) {
            if (read.size() > limit)
                return Fail(path, tooLarge, error);
            read.resize(std::min<qsizetype>(read.size() * 2, qsizetype(limit) + 1));
        }
        ssize_t n = ::read(file.fd, read.data() + filled, size_t(read.size() - filled));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Fail(path, QString::fromLocal8Bit(std::strerror(errno)), error);
        if (n == 0)
            break;
        filled += n;
    }
    if (filled > limit)
        return Fail(path, tooLarge, error);
    read.resize(filled);
    *bytes = std::move(read);
    return true;
}

}  // namespace viewer
