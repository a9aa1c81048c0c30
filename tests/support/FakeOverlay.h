#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tests/support/HostLog.h"
#include "zkv3d/overlay.h"

namespace xui::testing {

// The host's screen overlay: keeps every live element with its last record, hidden flag and
// group. Identifiers are running numbers (data1 = 1, 2, ...), printed "#n" in the log.
class FakeOverlay : public zkv3d::IScreenOverlayService {
public:
    // One live element.
    struct Element {
        zkv3d::Guid id;
        int number = 0;  // the n of "#n"
        bool isImage = true;
        zkv3d::ImageElementRecord image;  // last record of an image element (pixels included)
        zkv3d::TextElementRecord text;    // last record of a text element
        uint32_t background = 0;          // text elements
        double opacity = 1.0;             // image elements
        bool hidden = false;
        std::string group;  // the group created last before it ("" for none)
    };

    explicit FakeOverlay(HostLog* log) : log_(log) {}

    // The live element of an identifier, or null.
    const Element* Find(const zkv3d::Guid& id) const;
    // The live elements in creation order.
    std::vector<const Element*> Elements() const;
    // The live elements of one group, in creation order.
    std::vector<const Element*> ElementsOf(const std::string& group) const;
    // The existing groups.
    const std::set<std::string>& Groups() const { return groups_; }
    // Makes the next creations fail (no identifier written).
    void SetCreateFails(bool fails) { createFails_ = fails; }

    // IScreenOverlayService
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

private:
    std::string Name(const zkv3d::Guid& id) const;
    Element* FindLive(const zkv3d::Guid& id);
    // Numbers a new element, puts it into the current group, writes its identifier and logs it.
    void AddElement(Element e, const std::string& kind, const std::string& details,
                    zkv3d::Guid* outId);

    HostLog* log_;
    std::map<int, Element> elements_;  // by number, so creation order is kept
    std::set<std::string> groups_;
    std::string currentGroup_;
    int nextNumber_ = 1;
    bool createFails_ = false;
};

}  // namespace xui::testing
