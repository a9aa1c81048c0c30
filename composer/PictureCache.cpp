#include "composer/PictureCache.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <algorithm>

#include "composer/PixelMemory.h"

namespace xui {
namespace {
// Four bytes a pixel at the greatest size, and room for a format's headers: even an
// uncompressed picture within the bound fits.
constexpr int64_t kMaxPictureFileBytes = int64_t(kMaxPictureSide) * kMaxPictureSide * 4 + (1 << 20);
}  // namespace

PictureFile ReadPictureFile(std::string_view path, int64_t maxBytes) {
    PictureFile out;
    // Only a regular file is read (a device or a pipe could give bytes for ever), and no file
    // larger than any picture within the bound can be.
    platform::FileStamp stamp;
    if (!platform::StampOfFile(path, &stamp))
        return out;
    if (stamp.size > kMaxPictureFileBytes) {
        out.result = PictureLoad::kTooLarge;
        return out;
    }
    std::string bytes;
    if (!platform::ReadWholeFile(path, &bytes))
        return out;
    return DecodePicture(bytes, maxBytes);
}

PictureFile DecodePicture(std::string_view bytes, int64_t maxBytes) {
    PictureFile out;
    QByteArray data = QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size()));
    QBuffer buffer(&data);
    if (!buffer.open(QIODevice::ReadOnly))
        return out;
    QImageReader reader(&buffer);
    const auto tooLarge = [](QSize size) {
        return size.width() > kMaxPictureSide || size.height() > kMaxPictureSide;
    };
    const QSize declared = reader.size();
    if (declared.isValid()) {
        out.width = declared.width();
        out.height = declared.height();
        if (tooLarge(declared)) {
            out.result = PictureLoad::kTooLarge;
            return out;
        }
        if (PictureBytes(out.width, out.height) > maxBytes) {
            out.result = PictureLoad::kOverBudget;
            return out;
        }
    }
    if (!PixelMemoryGranted()) {
        out.result = PictureLoad::kNoMemory;
        return out;
    }
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return out;
    out.width = image.width();
    out.height = image.height();
    // A format whose header tells no size is measured once decoded.
    if (tooLarge(image.size())) {
        out.result = PictureLoad::kTooLarge;
        return out;
    }
    if (PictureBytes(out.width, out.height) > maxBytes) {
        out.result = PictureLoad::kOverBudget;
        return out;
    }
    // One pixel format for every picture, so rows copy as plain 32-bit values.
    if (image.format() != QImage::Format_ARGB32) {
        image.convertTo(QImage::Format_ARGB32);
        if (image.isNull()) {
            out.result = PictureLoad::kNoMemory;
            return out;
        }
    }
    out.image = std::make_unique<QImage>(std::move(image));
    out.result = PictureLoad::kLoaded;
    return out;
}

PictureCache::PictureCache() = default;
PictureCache::~PictureCache() = default;

PictureCache::Picture PictureCache::Load(std::string_view path, int64_t maxBytes) {
    platform::FileStamp stamp;
    if (!platform::StampOfFile(path, &stamp))
        return {};
    auto [at, added] = entries_.try_emplace(std::string(path));
    Entry& entry = at->second;
    // A picture that could not be had for lack of memory, or of the bytes allowed, is tried
    // again at the next request.
    const PictureLoad before = entry.file.result;
    if (added || !(entry.stamp == stamp) || before == PictureLoad::kNoMemory ||
        before == PictureLoad::kOverBudget) {
        // Whoever was given the old image may still hold it until Clear.
        if (entry.file.image)
            replaced_.push_back(std::move(entry.file.image));
        entry.stamp = stamp;
        entry.file = ReadPictureFile(path, maxBytes);
    } else if (entry.file.image && PictureBytes(entry.file.width, entry.file.height) > maxBytes) {
        // Decoded already for a caller with no limit: this caller is refused all the same.
        return {PictureLoad::kOverBudget, nullptr, entry.file.width, entry.file.height};
    }
    return {entry.file.result, entry.file.image.get(), entry.file.width, entry.file.height};
}

void PictureCache::Clear() {
    entries_.clear();
    replaced_.clear();
}

size_t PictureCache::ImageCount() const {
    return replaced_.size() +
           size_t(std::count_if(entries_.begin(), entries_.end(),
                                [](const auto& e) { return e.second.file.image != nullptr; }));
}

}  // namespace xui
