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

// How a picture file loaded.
enum class PictureLoad {
    kLoaded,
    kUnreadable,  // missing, not a picture, or damaged
    kTooLarge,    // wider or higher than kMaxPictureSide; refused before its pixels were decoded
    kNoMemory,    // its pixels could not be had
};

// A picture file decoded into a 32-bit image with alpha (QImage::Format_ARGB32).
struct PictureFile {
    PictureLoad result = PictureLoad::kUnreadable;
    std::unique_ptr<QImage> image;  // only when loaded
    int32_t width = 0;              // the picture's own size, when known (also when too large)
    int32_t height = 0;
};
// Reads and decodes a picture file. Its size is read from the file's header first, so that a
// picture larger than kMaxPictureSide is refused without decoding it.
PictureFile ReadPictureFile(std::string_view path);
// The same for the bytes of a picture file; `maxSide` lowers the bound (fuzzing keeps each
// decoded picture small with it, so that inputs stay quick).
PictureFile DecodePicture(std::string_view bytes, int32_t maxSide = kMaxPictureSide);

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
    Picture Load(std::string_view path);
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
