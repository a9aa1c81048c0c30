/*
 * Turns an error code into a short phrase for the user. Codes that mean much the same to a user
 * share one phrase, and a code the switch does not list falls through to the system's own text.
 */
#include "platform/FileErrors.h"

#include <cerrno>
#include <cstring>

namespace xui::platform {

std::string FileErrorText(int error) {
    switch (error) {
        case 0:
            return "no error";
        // Cannot clash with the other labels: it is -1, while errno values are positive.
        case kNotRegularFile:
            return "not a regular file";
        case ENOSPC:
            return "no space left on the device";
        case EDQUOT:
            return "the disk quota is used up";
        case EACCES:
        case EPERM:
            return "permission denied";
        case EROFS:
            return "the file system is read-only";
        case ENOENT:
            return "no such file or folder";
        case ENOTDIR:
            return "a part of the path is not a folder";
        case EISDIR:
            return "a folder is in the file's place";
        case ENAMETOOLONG:
            return "the name is too long";
        case EEXIST:
            return "the file exists already";
        case ELOOP:
            return "too many symbolic links";
        case EFBIG:
            return "the file would be too large";
        case EIO:
            return "input/output error";
        case EMFILE:
        case ENFILE:
            return "too many open files";
        case ENOMEM:
            return "out of memory";
        case EBUSY:
        case ETXTBSY:
            return "the file is busy";
        case EINVAL:
            return "invalid argument";
        // On Linux EAGAIN is the same number, so a separate case for it would not compile.
        case EWOULDBLOCK:
            return "another program holds the file locked";
        default:
            break;
    }
    // GNU strerror_r: the text may be a static one instead of the buffer.
    char buffer[256] = {};
    // The returned std::string copies the text before the local buffer goes away.
    return ::strerror_r(error, buffer, sizeof buffer);
}

}  // namespace xui::platform
