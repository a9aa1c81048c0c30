/*
 * Models a screen overlay as a map of live elements plus a set of group names. Creating an element
 * gives it the next running number, derives its identifier from that number and puts it into the
 * current group, which CreateGroup sets and RemoveGroup may clear. Later calls find the element by
 * identifier and answer false when it is gone or of the wrong kind. Calls are logged whether they
 * succeed or fail, so a test can check attempts as well as results.
 */
#include "tests/support/FakeOverlay.h"

#include <cstdio>

namespace xui::testing {
namespace {
// %g keeps six significant digits and drops trailing zeros: 0.5 prints as 0.5 and 0.1234567 as
// 0.123457. Log texts expected by tests depend on this.
std::string Num(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", v);
    return buffer;
}
// Padded to eight digits, so 255 prints as 0x000000ff.
std::string Hex(uint32_t v) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%08x", v);
    return buffer;
}
std::string At(double x, double y) {
    return " at " + Num(x) + "," + Num(y);
}

// The host's identifiers carry their running number in data1 and a fixed tail, so a stray
// identifier the host never gave is told apart.
constexpr uint8_t kTail[8] = {'F', 'A', 'K', 'E', 'O', 'V', 'L', 'Y'};
// Number 3 gives data1 = 3 followed by the fixed tail.
zkv3d::Guid IdOf(int number) {
    zkv3d::Guid id;
    id.data1 = static_cast<uint32_t>(number);
    for (int i = 0; i < 8; ++i)
        id.data4[i] = kTail[i];
    return id;
}
}  // namespace

FakeOverlay::Element* FakeOverlay::FindLive(const zkv3d::Guid& id) {
    for (auto& [number, e] : elements_) {
        // The whole identifier must match, so a foreign one whose data1 happens to equal a live
        // number is not found.
        if (e.id == id)
            return &e;
    }
    return nullptr;
}

const FakeOverlay::Element* FakeOverlay::Find(const zkv3d::Guid& id) const {
    return const_cast<FakeOverlay*>(this)->FindLive(id);
}

// The pointers lead into the map and stay valid while other elements come and go, but not after
// their own element is removed.
std::vector<const FakeOverlay::Element*> FakeOverlay::Elements() const {
    std::vector<const Element*> list;
    for (const auto& [number, e] : elements_)
        list.push_back(&e);
    return list;
}

std::vector<const FakeOverlay::Element*> FakeOverlay::ElementsOf(const std::string& group) const {
    std::vector<const Element*> list;
    for (const auto& [number, e] : elements_) {
        if (e.group == group)
            list.push_back(&e);
    }
    return list;
}

std::string FakeOverlay::Name(const zkv3d::Guid& id) const {
    const Element* e = Find(id);
    // Appended rather than "#" + ...: g++ 12 warns wrongly (-Wrestrict) on that form.
    std::string name = "#";
    // An identifier with no live element prints as "#?", which also covers elements already
    // removed.
    name += e == nullptr ? std::string("?") : std::to_string(e->number);
    return name;
}

bool FakeOverlay::CreateTextElement(const zkv3d::TextElementRecord& record, uint32_t background,
                                    zkv3d::Guid* outId) {
    std::string details = " \"" + record.text + "\"" + At(record.x, record.y) + " size " +
                          Num(record.size) + " color " + Hex(record.color) + " background " +
                          Hex(background) + " anchor " + std::to_string(record.anchor);
    // A failed creation uses up no number and leaves outId unwritten, so the next successful one
    // continues the sequence without a gap.
    if (createFails_ || outId == nullptr) {
        log_->Add("CreateTextElement failed" + details);
        return false;
    }
    Element e;
    e.isImage = false;
    e.text = record;
    e.background = background;
    AddElement(std::move(e), "CreateTextElement", details, outId);
    return true;
}

bool FakeOverlay::CreateImageElement(const zkv3d::ImageElementRecord& record, zkv3d::Guid* outId,
                                     double opacity) {
    std::string details = " " + std::to_string(record.width) + "x" + std::to_string(record.height) +
                          At(record.x, record.y) + " size " + Num(record.relWidth) + "x" +
                          Num(record.relHeight) + " anchor " + std::to_string(record.anchor) +
                          " opacity " + Num(opacity);
    // A record whose pixels do not fill its size would make a real host read past them.
    const bool pixelsFit =
        record.pixels.size() == static_cast<size_t>(record.width) * record.height;
    // One pixel entry is needed per position: a 4x3 image needs exactly 12, and 11 or 13 both
    // fail. The cast makes the multiplication run in size_t.
    if (createFails_ || outId == nullptr || !pixelsFit) {
        log_->Add("CreateImageElement failed" + details);
        return false;
    }
    Element e;
    e.isImage = true;
    e.image = record;
    e.opacity = opacity;
    AddElement(std::move(e), "CreateImageElement", details, outId);
    return true;
}

void FakeOverlay::AddElement(Element e, const std::string& kind, const std::string& details,
                             zkv3d::Guid* outId) {
    // Numbers are never reused, so after removing #2 of three elements the next is #4, and map
    // order remains creation order.
    e.number = nextNumber_++;
    e.id = IdOf(e.number);
    e.group = currentGroup_;
    *outId = e.id;
    log_->Add(kind + " #" + std::to_string(e.number) + details);
    elements_[e.number] = std::move(e);
}

bool FakeOverlay::PlaceTextElement(const zkv3d::Guid& id, const zkv3d::TextElementRecord& record,
                                   uint32_t background) {
    log_->Add("PlaceTextElement " + Name(id) + " \"" + record.text + "\"" + At(record.x, record.y) +
              " anchor " + std::to_string(record.anchor) + " background " + Hex(background));
    Element* e = FindLive(id);
    // Text and image elements are not interchangeable: placing one through the other's method
    // changes nothing and answers false, though the attempt is already logged.
    if (e == nullptr || e->isImage)
        return false;
    e->text = record;
    e->background = background;
    return true;
}

bool FakeOverlay::PlaceImageElement(const zkv3d::Guid& id,
                                    const zkv3d::ImageElementRecord& record) {
    log_->Add("PlaceImageElement " + Name(id) + At(record.x, record.y) + " size " +
              Num(record.relWidth) + "x" + Num(record.relHeight) + " anchor " +
              std::to_string(record.anchor));
    Element* e = FindLive(id);
    if (e == nullptr || !e->isImage)
        return false;
    // Placing changes position, size and anchor; the pixels stay those of the creation.
    e->image.x = record.x;
    e->image.y = record.y;
    e->image.relWidth = record.relWidth;
    e->image.relHeight = record.relHeight;
    e->image.anchor = record.anchor;
    return true;
}

int FakeOverlay::GroupExists(const std::string& name) {
    log_->Add("GroupExists " + name);
    return groups_.count(name) != 0 ? 1 : 0;
}

bool FakeOverlay::CreateGroup(const std::string& name, int layer, int kind) {
    log_->Add("CreateGroup " + name + " " + std::to_string(layer) + " " + std::to_string(kind));
    // Creating an existing group again keeps its elements and makes it the current group once
    // more.
    groups_.insert(name);
    currentGroup_ = name;
    return true;
}

bool FakeOverlay::RemoveGroup(const std::string& name) {
    log_->Add("RemoveGroup " + name);
    // An unknown name stops here, so neither the elements nor the current group are touched.
    if (groups_.erase(name) == 0)
        return false;
    // A group takes its elements with it; their identifiers then no longer resolve.
    std::erase_if(elements_, [&](const auto& entry) { return entry.second.group == name; });
    // Otherwise new elements would join a group that no longer exists; now they get the empty
    // group name until the next CreateGroup.
    if (currentGroup_ == name)
        currentGroup_.clear();
    return true;
}

bool FakeOverlay::RemoveElement(const zkv3d::Guid& id) {
    // Logged before the erase, while Name can still find the number; afterwards it would print
    // "#?".
    log_->Add("RemoveElement " + Name(id));
    Element* e = FindLive(id);
    if (e == nullptr)
        return false;
    elements_.erase(e->number);
    return true;
}

bool FakeOverlay::SetElementHidden(const zkv3d::Guid& id, bool hidden) {
    log_->Add("SetElementHidden " + Name(id) + (hidden ? " 1" : " 0"));
    Element* e = FindLive(id);
    if (e == nullptr)
        return false;
    // Only the flag changes: a hidden element stays in the map, and placing it again does not show
    // it.
    e->hidden = hidden;
    return true;
}

}  // namespace xui::testing
