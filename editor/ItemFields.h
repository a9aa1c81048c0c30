#pragma once
#include <cstdint>
#include <string>

namespace xui {
class CMenuItemData;
}

// The fields of one menu item that the item panel edits, as one value, apart from any window.
namespace xui::editor {

// Which fields differ between two values (a bit each), so that whoever shows an item redraws
// only what changed.
enum ItemField : uint32_t {
    kFieldName = 1u << 0,
    kFieldX = 1u << 1,
    kFieldY = 1u << 2,
    kFieldHAlign = 1u << 3,
    kFieldVAlign = 1u << 4,
    kFieldPicWidth = 1u << 5,
    kFieldPicHeight = 1u << 6,
    kFieldNormalPic = 1u << 7,
    kFieldHoverPic = 1u << 8,
    kFieldDownPic = 1u << 9,
    kFieldTipText = 1u << 10,
    kFieldTipPos = 1u << 11,
    // The fields that place the button on the screen.
    kFieldsOffset = kFieldX | kFieldY,
    kFieldsAll = (1u << 12) - 1,
};
using ItemFieldSet = uint32_t;

// An item's own fields: everything but its actions, children and place in the tree.
struct ItemFields {
    std::string name;
    int32_t x = 0;
    int32_t y = 0;
    int32_t hAlign = 1;
    int32_t vAlign = 1;
    int32_t picWidth = 96;
    int32_t picHeight = 32;
    std::string normalPic;
    std::string hoverPic;
    std::string downPic;
    std::string tipText;
    int32_t tipPos = 1;

    bool operator==(const ItemFields&) const = default;
};

// The fields of an item, and the fields written into one.
ItemFields FieldsOf(const CMenuItemData& item);
void WriteFields(const ItemFields& fields, CMenuItemData* item);
// The fields in which two values differ.
ItemFieldSet DifferentFields(const ItemFields& a, const ItemFields& b);

}  // namespace xui::editor
