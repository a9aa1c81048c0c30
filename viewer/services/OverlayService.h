#pragma once
#include <QImage>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "viewer/services/HostLog.h"
#include "viewer/services/SharedImages.h"
#include "zkv3d/overlay.h"

namespace viewer {

// One element drawn over the 3D view.
struct OverlayElement {
    zkv3d::Guid id;
    int serial = 0;  // "e<serial>" in the log
    bool isText = false;
    std::string group;
    bool hidden = false;
    double opacity = 1.0;
    QImage image;                           // image elements: the record's pixels, shared
    uint64_t imageKey = 0;                  // its key among the shared images
    zkv3d::ImageElementRecord imageRecord;  // the record without its pixels (`image` has them)
    zkv3d::TextElementRecord textRecord;
    uint32_t background = 0;  // text elements: bytes r, g, b, a
};

// The screen overlay: groups of image and text elements at relative positions, sizes and
// anchor modes over the 3D view. Every call is logged as an "overlay ..." line.
class OverlayService : public zkv3d::IScreenOverlayService {
public:
    using ViewSize = std::function<void(int* width, int* height)>;
    OverlayService(HostLog* log, ViewSize viewSize, std::function<void()> redraw)
        : log_(log), viewSize_(std::move(viewSize)), redraw_(std::move(redraw)) {}

    bool CreateTextElement(const zkv3d::TextElementRecord& record, uint32_t background,
                           zkv3d::Guid* outId) override;
    bool CreateImageElement(const zkv3d::ImageElementRecord& record, zkv3d::Guid* outId,
                            double opacity) override;
    bool PlaceTextElement(const zkv3d::Guid& id, const zkv3d::TextElementRecord& record,
                          uint32_t background) override;
    bool PlaceImageElement(const zkv3d::Guid& id, const zkv3d::ImageElementRecord& record) override;
    int GroupExists(const std::string& name) override;
    bool CreateGroup(const std::string& name, int layer, int kind) override;
    bool RemoveGroup(const std::string& name) override;
    bool RemoveElement(const zkv3d::Guid& id) override;
    bool SetElementHidden(const zkv3d::Guid& id, bool hidden) override;

    // The elements in drawing order: by group layer, then by creation.
    std::vector<const OverlayElement*> DrawingOrder() const;
    // The element of that identifier, or null.
    const OverlayElement* Find(const zkv3d::Guid& id) const;
    size_t ElementCount() const { return elements_.size(); }
    // The images the elements share (one for each set of pixels).
    size_t ImageCount() const { return images_.Count(); }
    // Removes every group and element (the scene closed).
    void Clear();

private:
    struct Group {
        std::string name;
        int layer = 0;
    };
    OverlayElement* Lookup(const zkv3d::Guid& id);
    zkv3d::Guid Add(OverlayElement element);
    std::string PlacedRect(const OverlayElement& e) const;
    void Changed() {
        if (redraw_)
            redraw_();
    }

    HostLog* log_;
    ViewSize viewSize_;
    std::function<void()> redraw_;
    std::vector<Group> groups_;
    std::string currentGroup_;
    std::map<zkv3d::Guid, OverlayElement> elements_;
    SharedImages images_;
    int nextSerial_ = 1;
};

}  // namespace viewer
