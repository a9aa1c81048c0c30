#pragma once
#include <QByteArray>
#include <QString>
#include <cerrno>
#include <string>

namespace viewer {

// Replaces the file at `path` with `bytes` so that after a failure, a kill or a power cut it is
// whole, old or new: a temporary file beside it is written, flushed to disk and renamed over
// it, then the folder is flushed. A link is followed (the link stays); an old file's mode is
// kept. Temporary files that killed saves left beside it are deleted first. False with `error`
// naming the file and the cause; the old file is then as it was.
bool WriteFileDurably(const QString& path, const QByteArray& bytes, std::string* error);

namespace testing {
// The system calls of WriteFileDurably (open, write, fsync, close, rename, unlink, lock, folder
// listing) are counted from the last call of this: the call numbered `failAt` fails with
// `error` instead of being made, and the process ends right before the call numbered `endAt`,
// with kEndedAtFileCall as its status. 0: none.
void SetFileCallFaults(long failAt, long endAt, int error = EIO);
long FileCallsMade();
inline constexpr int kEndedAtFileCall = 86;
}  // namespace testing

}  // namespace viewer
