#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Files.h"

class QImage;

namespace xui {

// The widest and highest picture shown: a larger one would cost hundreds of megabytes for each
// image of it (a 5,600 x 5,600 PNG of 122 KB decodes to 125 MB).
inline constexpr int32_t kMaxPictureSide = 4096;

// The decoded pixels of the pictures shown at one time (the on-screen menu's pictures since the
// composer's last ClearCache): 256 MB, four pictures of the largest size or some sixteen thousand
// button pictures of 128 x 32. A picture that would take the shown pictures past it is not
// decoded and its item shows the default button.
inline constexpr int64_t kShownPictureBudget = int64_t(256) << 20;

// The bytes of a picture's decoded pixels (four a pixel).
inline int64_t PictureBytes(int32_t width, int32_t height) {
    return int64_t(width) * height * 4;
}

// How a picture file loaded.
enum class PictureLoad {
    kLoaded,
    kUnreadable,  // missing, not a picture, or damaged
    kTooLarge,    // wider or higher than kMaxPictureSide; refused before its pixels were decoded
    kNoMemory,    // its pixels could not be had
    kOverBudget,  // its pixels are more than the bytes allowed; refused before they were decoded
};

// A picture file decoded into a 32-bit image with alpha (QImage::Format_ARGB32).
struct PictureFile {
    PictureLoad result = PictureLoad::kUnreadable;
    std::unique_ptr<QImage> image;  // only when loaded
    int32_t width = 0;              // the picture's own size, when known (also when too large)
    int32_t height = 0;
};
// Reads and decodes a picture file. Its size is read from the file's header first, so that a
// picture larger than kMaxPictureSide, or whose pixels take more than `maxBytes`, is refused
// without decoding it.
PictureFile ReadPictureFile(std::string_view path, int64_t maxBytes = INT64_MAX);
// The same for the bytes of a picture file.
PictureFile DecodePicture(std::string_view bytes, int64_t maxBytes = INT64_MAX);

// Picture files decoded once: each path is read at its first request and again only when the
// file's modification time or size changed, so buttons and states that show the same file share
// one image.
class PictureCache {
public:
    PictureCache();
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    // The picture at `path`, its image null unless it loaded. The image stays valid until Clear,
    // also after a change of the file replaced it.
    struct Picture {
        PictureLoad result = PictureLoad::kUnreadable;
        const QImage* image = nullptr;
        int32_t width = 0;
        int32_t height = 0;
    };
    // A picture whose pixels take more than `maxBytes` is refused (kOverBudget) and read again
    // at the next request.
    Picture Load(std::string_view path, int64_t maxBytes = INT64_MAX);
    // Frees every image.
    void Clear();
    // The images held.
    size_t ImageCount() const;

private:
    struct Entry {
        platform::FileStamp stamp;
        PictureFile file;
    };
    std::unordered_map<std::string, Entry> entries_;
    std::vector<std::unique_ptr<QImage>> replaced_;
};

}  // namespace xui
