/*
 * Keeps the overlay's elements and groups and tells the rest of the viewer when they change. A new
 * element is stamped with an id, a rising serial and the group current at that moment;
 * DrawingOrder later sorts by the group's layer and then by serial. Pictures come from a shared
 * store by key, and the element keeps its record without the pixels. The methods that alter
 * elements write a log line and call Changed() last, when the new state is complete.
 */
#include "viewer/services/OverlayService.h"

#include <QString>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "viewer/scene/GuidText.h"
#include "viewer/services/OverlayLayout.h"

namespace viewer {
namespace {
// Six significant digits: a third prints as 0.333333, and whole pixel values stay plain up to
// 999999.
std::string Num(double v) {
    return QString::number(v, 'g', 6).toStdString();
}
std::string Name(const OverlayElement& e) {
    // Appended rather than "e" + ...: g++ 12 warns wrongly (-Wrestrict) on that form.
    std::string name = "e";
    name += std::to_string(e.serial);
    return name;
}

// The record's fields without its pixels, which may be large and are kept once as the image.
zkv3d::ImageElementRecord WithoutPixels(const zkv3d::ImageElementRecord& record) {
    // Fields are copied one by one, so a field added to the record type is lost here until it is
    // listed too.
    zkv3d::ImageElementRecord copy;
    copy.width = record.width;
    copy.height = record.height;
    copy.x = record.x;
    copy.y = record.y;
    copy.value40 = record.value40;
    copy.value48 = record.value48;
    std::copy(std::begin(record.values56), std::end(record.values56), std::begin(copy.values56));
    copy.value88 = record.value88;
    copy.relHeight = record.relHeight;
    copy.relWidth = record.relWidth;
    copy.anchor = record.anchor;
    copy.flag = record.flag;
    copy.pixelRatio = record.pixelRatio;
    return copy;
}
}  // namespace

zkv3d::Guid OverlayService::Add(OverlayElement element) {
    element.id = NewGuid();
    // Serials are not reused, not even after Clear, so a log name such as e7 stands for one
    // element only and a later element sorts above an earlier one of its layer.
    element.serial = nextSerial_++;
    element.group = currentGroup_;
    // Kept apart because the element is moved from in the next step.
    zkv3d::Guid id = element.id;
    elements_.emplace(id, std::move(element));
    return id;
}

// The pointer leads into elements_ and must not be used after that element is erased.
OverlayElement* OverlayService::Lookup(const zkv3d::Guid& id) {
    auto it = elements_.find(id);
    return it == elements_.end() ? nullptr : &it->second;
}

const OverlayElement* OverlayService::Find(const zkv3d::Guid& id) const {
    auto it = elements_.find(id);
    return it == elements_.end() ? nullptr : &it->second;
}

std::string OverlayService::PlacedRect(const OverlayElement& e) const {
    // Without a size callback the view counts as 0 x 0, so the pixel values are logged as 0 while
    // the relative ones stay meaningful.
    int w = 0, h = 0;
    if (viewSize_)
        viewSize_(&w, &h);
    // A text's box depends on font metrics that are not at hand here, so only its anchor point is
    // given.
    if (e.isText) {
        const zkv3d::TextElementRecord& r = e.textRecord;
        return "anchor " + std::to_string(r.anchor) + " at " + Num(r.x) + " " + Num(r.y) +
               " point " + Num(std::round(r.x * w)) + " " + Num(std::round(r.y * h));
    }
    const zkv3d::ImageElementRecord& r = e.imageRecord;
    // In a 1000 x 500 view, an image at 0.5 0.5 sized 0.2 x 0.1 with anchor 4 is 200 x 50 pixels
    // around (500, 250) and logs "rect 400 225 600 275".
    PixelRect p = RelativeRect(r.x, r.y, r.relWidth, r.relHeight, r.anchor, w, h);
    return "anchor " + std::to_string(r.anchor) + " at " + Num(r.x) + " " + Num(r.y) + " size " +
           Num(r.relWidth) + " " + Num(r.relHeight) + " rect " + Num(std::round(p.left)) + " " +
           Num(std::round(p.top)) + " " + Num(std::round(p.right())) + " " +
           Num(std::round(p.bottom()));
}

bool OverlayService::CreateTextElement(const zkv3d::TextElementRecord& record, uint32_t background,
                                       zkv3d::Guid* outId) {
    OverlayElement e;
    e.isText = true;
    e.textRecord = record;
    e.background = background;
    zkv3d::Guid id = Add(std::move(e));
    if (outId != nullptr)
        *outId = id;
    // Looked up again because e was moved into the map and no longer holds the data.
    const OverlayElement& added = elements_.at(id);
    log_->Write("overlay create text " + Name(added) + " " + PlacedRect(added) + " text " +
                record.text);
    Changed();
    return true;
}

bool OverlayService::CreateImageElement(const zkv3d::ImageElementRecord& record, zkv3d::Guid* outId,
                                        double opacity) {
    OverlayElement e;
    // The key is stored with the element because RemoveElement needs it to give the picture back.
    e.image = images_.Get(record, &e.imageKey);
    e.imageRecord = WithoutPixels(record);
    e.opacity = opacity;
    zkv3d::Guid id = Add(std::move(e));
    if (outId != nullptr)
        *outId = id;
    const OverlayElement& added = elements_.at(id);
    // Pixels drawn for a high-density view say so: "192x64 ratio 2" covers 96 x 32 view pixels.
    const std::string ratio =
        record.pixelRatio != 1.0 ? " ratio " + Num(record.pixelRatio) : std::string();
    // The size comes from the caller's record; "empty" marks an image that came out null, which
    // keeps its element but is not painted.
    log_->Write("overlay create image " + Name(added) + " " + std::to_string(record.width) + "x" +
                std::to_string(record.height) + ratio + (added.image.isNull() ? " empty " : " ") +
                PlacedRect(added));
    Changed();
    return true;
}

bool OverlayService::PlaceTextElement(const zkv3d::Guid& id, const zkv3d::TextElementRecord& record,
                                      uint32_t background) {
    OverlayElement* e = Lookup(id);
    if (e == nullptr || !e->isText)
        return false;
    // The whole text record is replaced, wording included, while id, serial, group and hidden
    // state stay, so the element keeps its place in the drawing order.
    e->textRecord = record;
    e->background = background;
    log_->Write("overlay place " + Name(*e) + " " + PlacedRect(*e) + " text " + record.text);
    Changed();
    return true;
}

bool OverlayService::PlaceImageElement(const zkv3d::Guid& id,
                                       const zkv3d::ImageElementRecord& record) {
    OverlayElement* e = Lookup(id);
    // An unknown id or a text element is refused with nothing changed or logged.
    if (e == nullptr || e->isText)
        return false;
    // Placing moves and sizes the element; its picture stays the one it was created with.
    e->imageRecord.x = record.x;
    e->imageRecord.y = record.y;
    e->imageRecord.relWidth = record.relWidth;
    e->imageRecord.relHeight = record.relHeight;
    e->imageRecord.anchor = record.anchor;
    log_->Write("overlay place " + Name(*e) + " " + PlacedRect(*e));
    Changed();
    return true;
}

int OverlayService::GroupExists(const std::string& name) {
    for (const Group& g : groups_)
        if (g.name == name)
            return 1;
    return 0;
}

bool OverlayService::CreateGroup(const std::string& name, int layer, int kind) {
    log_->Write("overlay group create " + name);
    // Creating a known group again keeps its first layer and only makes it current, so elements
    // added next join it.
    if (GroupExists(name) == 0)
        groups_.push_back({name, layer});
    currentGroup_ = name;
    return true;
}

bool OverlayService::RemoveGroup(const std::string& name) {
    auto it = std::find_if(groups_.begin(), groups_.end(),
                           [&](const Group& g) { return g.name == name; });
    if (it == groups_.end())
        return false;
    log_->Write("overlay group remove " + name);
    groups_.erase(it);
    // erase returns the following element, which keeps the walk valid while entries disappear.
    for (auto e = elements_.begin(); e != elements_.end();)
        e = e->second.group == name ? elements_.erase(e) : std::next(e);
    // Has to follow the loop, since the erased elements held the images until then.
    images_.ReleaseUnused();
    // Elements added from now on have no group and are drawn at layer 0 until another group is
    // created.
    if (currentGroup_ == name)
        currentGroup_.clear();
    Changed();
    return true;
}

bool OverlayService::RemoveElement(const zkv3d::Guid& id) {
    auto it = elements_.find(id);
    if (it == elements_.end())
        return false;
    log_->Write("overlay remove " + Name(it->second));
    // Read before the erase, which invalidates the iterator.
    const uint64_t key = it->second.imageKey;
    elements_.erase(it);
    images_.Release(key);
    Changed();
    return true;
}

bool OverlayService::SetElementHidden(const zkv3d::Guid& id, bool hidden) {
    OverlayElement* e = Lookup(id);
    if (e == nullptr)
        return false;
    log_->Write("overlay hidden " + Name(*e) + (hidden ? " 1" : " 0"));
    e->hidden = hidden;
    Changed();
    return true;
}

// The pointers lead into elements_, so the list is for immediate use and must be fetched again
// after elements are removed.
std::vector<const OverlayElement*> OverlayService::DrawingOrder() const {
    std::vector<const OverlayElement*> order;
    for (const auto& [id, e] : elements_)
        order.push_back(&e);
    auto layerOf = [&](const OverlayElement* e) {
        for (const Group& g : groups_)
            if (g.name == e->group)
                return g.layer;
        // No group, or one not in the list, counts as layer 0; groups with a negative layer lie
        // below such elements.
        return 0;
    };
    std::stable_sort(order.begin(), order.end(),
                     [&](const OverlayElement* a, const OverlayElement* b) {
                         // Serials 3 (layer 10), 5 and 7 (both layer 0) come out as 5, 7, 3, so 3
                         // is painted last, on top. The serial also makes the result independent
                         // of the map's order by id.
                         int la = layerOf(a), lb = layerOf(b);
                         return la != lb ? la < lb : a->serial < b->serial;
                     });
    return order;
}

void OverlayService::Clear() {
    // Clearing an empty overlay logs nothing but still reports a change.
    if (!elements_.empty() || !groups_.empty())
        log_->Write("overlay clear");
    elements_.clear();
    images_.ReleaseUnused();
    groups_.clear();
    currentGroup_.clear();
    Changed();
}

}  // namespace viewer
