/*
 * Turns pixel records into images and keeps one image for each set of pixels. Get hashes the
 * record, compares it with the images stored under that key, and returns the match or stores a new
 * image. Callers receive QImage copies that share their data with the stored one, and the release
 * methods use that sharing to tell which images are still held.
 */
#include "viewer/services/SharedImages.h"

#include <cstring>

namespace viewer {
namespace {

// FNV-1a over the size and the pixels, a 32-bit pixel at a time.
uint64_t KeyOf(const zkv3d::ImageElementRecord& record, uint64_t count) {
    uint64_t hash = 1469598103934665603ull;
    auto mix = [&hash](uint64_t value) {
        hash ^= value;
        hash *= 1099511628211ull;
    };
    mix(record.width);
    mix(record.height);
    for (uint64_t i = 0; i < count; ++i)
        mix(record.pixels[i]);
    return hash;
}

bool SamePixels(const QImage& image, const zkv3d::ImageElementRecord& record) {
    if (uint32_t(image.width()) != record.width || uint32_t(image.height()) != record.height)
        return false;
    // Reading through constScanLine matters: scanLine would detach the image and end the sharing.
    for (uint32_t row = 0; row < record.height; ++row) {
        if (std::memcmp(image.constScanLine(int(row)),
                        record.pixels.data() + uint64_t(row) * record.width,
                        size_t(record.width) * 4) != 0) {
            return false;
        }
    }
    return true;
}

// The count is taken in 64 bits, as 65536 x 65536 would wrap to 0 in 32. Surplus pixels are
// accepted but neither hashed nor copied.
bool Fits(const zkv3d::ImageElementRecord& record) {
    const uint64_t count = uint64_t(record.width) * record.height;
    return count != 0 && record.width <= 16384 && record.height <= 16384 &&
           record.pixels.size() >= count;
}

}  // namespace

QImage ImageFromRecord(const zkv3d::ImageElementRecord& record) {
    if (!Fits(record))
        return QImage();
    QImage image(int(record.width), int(record.height), QImage::Format_RGBA8888);
    if (image.isNull())
        return image;
    for (uint32_t row = 0; row < record.height; ++row)
        std::memcpy(image.scanLine(int(row)), record.pixels.data() + uint64_t(row) * record.width,
                    record.width * 4);
    return image;
}

QImage SharedImages::Get(const zkv3d::ImageElementRecord& record, uint64_t* key) {
    *key = 0;
    if (!Fits(record))
        return QImage();
    *key = KeyOf(record, uint64_t(record.width) * record.height);
    auto [first, last] = images_.equal_range(*key);
    for (auto it = first; it != last; ++it) {
        if (SamePixels(it->second, record))
            return it->second;
    }
    QImage image = ImageFromRecord(record);
    if (!image.isNull())
        images_.emplace(*key, image);
    return image;
}

void SharedImages::Release(uint64_t key) {
    // A detached image is one that only this map holds, so an element must drop its copy before
    // its key is released, or the entry stays.
    auto [first, last] = images_.equal_range(key);
    for (auto it = first; it != last;)
        it = it->second.isDetached() ? images_.erase(it) : std::next(it);
}

void SharedImages::ReleaseUnused() {
    for (auto it = images_.begin(); it != images_.end();)
        it = it->second.isDetached() ? images_.erase(it) : std::next(it);
}

}  // namespace viewer
