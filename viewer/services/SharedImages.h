#pragma once
#include <QImage>
#include <cstdint>
#include <unordered_map>

#include "zkv3d/overlay.h"

namespace viewer {

// The images of the overlay's image elements, one for each set of pixels: elements whose
// records bring the same pixels (the states of a button with one picture, the buttons of one
// picture) share one image instead of holding a copy each.
class SharedImages {
public:
    // The image of the record's pixels (bytes r, g, b, a), shared with every element given the
    // same pixels before; null when the pixels do not fill width x height. `key` is what Release
    // takes once the element is gone.
    QImage Get(const zkv3d::ImageElementRecord& record, uint64_t* key);
    // Forgets the images of `key` that no element holds any more.
    void Release(uint64_t key);
    // Forgets every image that no element holds any more.
    void ReleaseUnused();
    // The images kept.
    size_t Count() const { return images_.size(); }

private:
    std::unordered_multimap<uint64_t, QImage> images_;
};

// The image of an image record's pixels (bytes r, g, b, a); null when they do not fill
// width x height.
QImage ImageFromRecord(const zkv3d::ImageElementRecord& record);

}  // namespace viewer
