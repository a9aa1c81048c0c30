#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <string>

namespace viewer {

// The largest scene or project file the viewer reads (64 MiB): more is no scene it could show.
inline constexpr int64_t kMaxInputFileBytes = int64_t(64) << 20;

// Reads a whole file the viewer was asked to open. Only a regular file of at most `limit` bytes
// is read: a device (/dev/zero), a FIFO or a folder, and a larger file, are refused without
// waiting on them; false with `error` = "<path>: <why>".
bool ReadInputFile(const QString& path, QByteArray* bytes, std::string* error,
                   int64_t limit = kMaxInputFileBytes);

}  // namespace viewer
