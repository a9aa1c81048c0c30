#pragma once
#include <string>

// Why a file operation failed, as a text a user can act on.
namespace xui::platform {

// A cause of our own beside the errno values: something other than a regular file (a pipe, a
// device) is where a file was expected.
inline constexpr int kNotRegularFile = -1;

// The cause named in words for an errno value (or kNotRegularFile): "no space left on the
// device" for ENOSPC, "permission denied" for EACCES and EPERM, "the file system is read-only"
// for EROFS, "another program holds the file locked" for EWOULDBLOCK (a lock not had in
// time), and so on; a value without a text of ours gets the system's own.
std::string FileErrorText(int error);

}  // namespace xui::platform
