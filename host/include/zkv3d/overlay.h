#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "zkv3d/guid.h"

namespace zkv3d {

// Anchor modes: which point of an element lies at its position.
enum AnchorMode : int32_t {
    kAnchorTopLeft = 0,
    kAnchorTopCentre = 1,
    kAnchorTopRight = 2,
    kAnchorMiddleLeft = 3,
    kAnchorCentre = 4,
    kAnchorMiddleRight = 5,
    kAnchorBottomLeft = 6,
    kAnchorBottomCentre = 7,
    kAnchorBottomRight = 8,
};

// An image drawn over the 3D view. Fields keep the host's order.
struct ImageElementRecord {
    // Pixels row by row from the top, each row from the left; each value holds the bytes
    // red, green, blue, alpha in memory order (on little-endian: a<<24 | b<<16 | g<<8 | r).
    std::vector<uint32_t> pixels;
    uint32_t width = 0;                 // pixels (of the image; see pixelRatio)
    uint32_t height = 0;                // pixels
    double x = 0.0;                     // position, fraction of the view width
    double y = 0.0;                     // position, fraction of the view height
    double value40 = 0.0;               // unused
    double value48 = 1.0;               // unused
    double values56[4] = {0, 0, 0, 0};  // unused
    double value88 = 1.0;               // unused
    double relHeight = 0.1;             // height, fraction of the view height
    double relWidth = 0.1;              // width, fraction of the view width
    int32_t anchor = kAnchorTopLeft;    // AnchorMode
    uint8_t flag = 0;                   // unused
    // After the host's fields, so that a host that knows nothing of it reads the record as
    // before. Image pixels per view pixel: the pixels were drawn for a view of that pixel ratio
    // (code::kViewPixelRatio), so the element covers width / pixelRatio by height / pixelRatio
    // view pixels. 1 for pixels drawn one for each view pixel.
    double pixelRatio = 1.0;
};

// A text (tooltip) drawn over the 3D view. Fields keep the host's order.
struct TextElementRecord {
    double x = 0.0;                     // position, fraction of the view width
    double y = 0.0;                     // position, fraction of the view height
    double value16 = 0.0;               // unused
    double value24 = 1.0;               // unused
    double values32[4] = {0, 0, 0, 0};  // unused
    double value64 = 1.0;               // unused
    std::string text;                   // UTF-8
    double size = 12.0;                 // character size in pixels
    double value88 = 1.0;               // unused
    int32_t value96 = 0;                // unused
    uint32_t color = 0;               // text colour, bytes red, green, blue, alpha in memory order
    double value104 = 0.0;            // unused
    int32_t anchor = kAnchorTopLeft;  // AnchorMode
    uint8_t flag = 0;                 // unused
};

// The host's screen overlay: groups of image and text elements over the 3D view. Elements
// join the group created last. Colours hold the bytes red, green, blue, alpha in memory order.
class IScreenOverlayService {
public:
    virtual ~IScreenOverlayService() = default;
    // Creates a text element drawn on `background`; writes its identifier.
    virtual bool CreateTextElement(const TextElementRecord& record, uint32_t background,
                                   Guid* outId) = 0;
    // Creates an image element from the record's pixels, size and position; writes its identifier.
    virtual bool CreateImageElement(const ImageElementRecord& record, Guid* outId,
                                    double opacity) = 0;
    // Moves a text element to the record's position, anchor and text.
    virtual bool PlaceTextElement(const Guid& id, const TextElementRecord& record,
                                  uint32_t background) = 0;
    // Moves an image element to the record's position, relative size and anchor.
    virtual bool PlaceImageElement(const Guid& id, const ImageElementRecord& record) = 0;
    // 1 when a group of that name exists, else 0.
    virtual int GroupExists(const std::string& name) = 0;
    // Creates a group of that name; later elements join it.
    virtual bool CreateGroup(const std::string& name, int layer, int kind) = 0;
    // Removes the group and every element in it.
    virtual bool RemoveGroup(const std::string& name) = 0;
    // Removes one element; an unknown or null identifier does no harm.
    virtual bool RemoveElement(const Guid& id) = 0;
    // Hides (true) or shows (false) an element.
    virtual bool SetElementHidden(const Guid& id, bool hidden) = 0;
};

}  // namespace zkv3d
