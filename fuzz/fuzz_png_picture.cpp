// Picture files on arbitrary bytes (PNG seeds): no crash, no leak, no hang; a picture that
// decodes is within the size bound and in the one pixel format the composer copies, and its
// pixel list fills its size exactly. Decoding is held to a budget of kBudget bytes of pixels
// (as the composer holds its pictures to one): a few kilobytes of PNG can declare millions of
// pixels, and decoding those for every such input slowed the run to a thousand inputs a second;
// the header checks and the refusals before decoding are the same.
#include <QImage>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "composer/CAutoWidthImage.h"
#include "composer/PictureCache.h"

namespace {
constexpr int64_t kBudget = int64_t(512) * 512 * 4;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const xui::PictureFile picture = xui::DecodePicture(bytes, kBudget);
    if (picture.result != xui::PictureLoad::kLoaded) {
        if (picture.image)
            std::abort();
        if (picture.result == xui::PictureLoad::kTooLarge &&
            picture.width <= xui::kMaxPictureSide && picture.height <= xui::kMaxPictureSide) {
            std::abort();
        }
        return 0;
    }
    const QImage& image = *picture.image;
    if (image.isNull() || image.width() > xui::kMaxPictureSide ||
        image.height() > xui::kMaxPictureSide || image.format() != QImage::Format_ARGB32 ||
        image.width() != picture.width || image.height() != picture.height) {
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
