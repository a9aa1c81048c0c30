// Picture files on arbitrary bytes (PNG seeds): no crash, no leak, no hang; a picture that
// decodes is within the size bound and in the one pixel format the composer copies, and its
// pixel list fills its size exactly. The bound is lowered to kSide: a few kilobytes of PNG
// can declare millions of pixels, and decoding those for every such input slowed the run to a
// thousand inputs a second; the header checks and the refusal before decoding are the same.
#include <QImage>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "composer/CAutoWidthImage.h"
#include "composer/PictureCache.h"

namespace {
constexpr int32_t kSide = 512;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const xui::PictureFile picture = xui::DecodePicture(bytes, kSide);
    if (picture.result != xui::PictureLoad::kLoaded) {
        if (picture.image)
            std::abort();
        if (picture.result == xui::PictureLoad::kTooLarge && picture.width <= kSide &&
            picture.height <= kSide) {
            std::abort();
        }
        return 0;
    }
    const QImage& image = *picture.image;
    if (image.isNull() || image.width() > kSide || image.height() > kSide ||
        image.format() != QImage::Format_ARGB32 || image.width() != picture.width ||
        image.height() != picture.height) {
        std::abort();
    }
    zkv3d::ImageElementRecord record;
    if (!xui::CAutoWidthImage::CopyPixels(&image, &record))
        std::abort();
    if (record.width != uint32_t(image.width()) || record.height != uint32_t(image.height()) ||
        record.pixels.size() != size_t(record.width) * record.height) {
        std::abort();
    }
    return 0;
}
