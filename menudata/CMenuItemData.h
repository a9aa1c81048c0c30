#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "menudata/ActionPair.h"

namespace xui {

// The name of the item EnsureReturnChild appends.
inline constexpr const char* kReturnItemName = "返回上级";
// The suffix CopyItem / DeepCopy append to copied names when asked.
inline constexpr const char* kCopySuffix = "-副本";

// Horizontal alignment, vertical alignment and tooltip side values.
enum : int32_t { kAlignLeft = 1, kAlignCentre = 2, kAlignRight = 3 };
enum : int32_t { kAlignTop = 1, kAlignMiddle = 2, kAlignBottom = 3 };
enum : int32_t { kTipLeft = 0, kTipRight = 1, kTipAbove = 2, kTipBelow = 3 };

// One item of an on-screen menu: one image button and the level of items below it. Items are
// made with the defaults below and copied only through CopyItem and DeepCopy.
class CMenuItemData {
public:
    CMenuItemData() = default;
    CMenuItemData(const CMenuItemData&) = delete;
    CMenuItemData& operator=(const CMenuItemData&) = delete;
    ~CMenuItemData();

    std::string name;  // caption and identity among siblings; the menu's name at the root
    int32_t x = 0;     // horizontal offset from the side chosen by hAlign
    int32_t y = 0;     // vertical offset from the side chosen by vAlign
    int32_t hAlign = kAlignLeft;
    int32_t vAlign = kAlignTop;
    int32_t picWidth = 96;   // width of the composed default button; 0 automatic
    int32_t picHeight = 32;  // kept and copied, neither stored nor used for layout
    std::string normalPic;   // picture paths; empty when the composed button is used
    std::string hoverPic;
    std::string downPic;
    std::string tipText;  // no tooltip when empty
    int32_t tipPos = kTipRight;
    std::vector<ActionPair> actions;
    // Owned children; a slot is empty only inside a removal (readers skip empty slots).
    std::vector<std::unique_ptr<CMenuItemData>> children;
    CMenuItemData* parent = nullptr;  // the holder; null for the root
    int32_t level = 0;
    int32_t id = 0;

    // --- tree ---

    // Takes `child` as a child of this item, right after `after` when that is one of the
    // children, else at the end. Gives it this item as parent, the level below and the next
    // number of the process-wide counter. False (nothing taken) for a null child.
    bool AddChild(std::unique_ptr<CMenuItemData> child, const CMenuItemData* after = nullptr);
    // Appends a "返回上级" item holding the return action, unless a child holds that action
    // already; true when one was added.
    bool EnsureReturnChild();
    // Destroys `item`, which must lie strictly below this item, and compacts this subtree.
    bool RemoveItem(CMenuItemData* item);
    // Removes the empty child slots of this subtree, keeping the order.
    void Compact();
    // True when `other` is this item or lies anywhere below it.
    bool Contains(const CMenuItemData* other) const;
    // The position among the parent's children (empty slots counted); 0 for the root and for
    // an item its parent does not hold.
    int IndexInParent() const;
    // Reorder this item among its siblings; false for the root and where the move is refused.
    bool MoveUp();
    bool MoveDown();
    bool MoveFirst();
    bool MoveLast();
    // Rewrites id and level of this whole tree in pre-order: this item 0 at level 0, then every
    // following item the next number at its depth. Leaves the AddChild counter alone.
    void Renumber();
    // True when another non-empty child of the parent has exactly this name.
    bool SiblingHasName(std::string_view other) const;
    // Clears and destroys every child, empties the actions and forgets the parent.
    void Clear();
    // Takes every field of `source` (name + "-副本" when `suffix`), its parent, level and id;
    // forgets this item's children without destroying them (targets are fresh items).
    bool CopyItem(const CMenuItemData* source, bool suffix);
    // CopyItem, then fresh deep copies of the source's children appended below this item.
    bool DeepCopy(const CMenuItemData* source, bool suffix);

    // --- actions (pairs match on both texts, case-sensitive) ---

    // The index of the pair, or -1.
    int FindAction(std::string_view type, std::string_view parameter) const;
    // Appends the pair and returns its index; -1 when it exists or a text is empty.
    int AddAction(std::string_view type, std::string_view parameter);
    // Overwrites the old pair in place; false when the new pair exists, the old one is missing
    // or a new text is empty.
    bool ReplaceAction(std::string_view newType, std::string_view oldType,
                       std::string_view oldParameter, std::string_view newParameter);
    // Swap the pair with its neighbour; false only when the pair is missing.
    bool MoveActionUp(std::string_view type, std::string_view parameter);
    bool MoveActionDown(std::string_view type, std::string_view parameter);
    // Put the pair first / last; false only when the pair is missing.
    bool MoveActionTop(std::string_view type, std::string_view parameter);
    bool MoveActionBottom(std::string_view type, std::string_view parameter);

    // --- pictures ---

    // The first of normalPic, hoverPic and downPic that names a readable file; `path` is
    // empty when there is none.
    bool FirstPicture(std::string* path) const;
    // The button's pixel size: of its first picture, or of the composed button for its name
    // (width = picWidth unless automatic). 0 by 0 when that cannot be measured.
    void ButtonSize(int32_t* width, int32_t* height) const;

private:
    // The slot of this item in its parent's children, or null.
    std::unique_ptr<CMenuItemData>* SlotInParent();
};

}  // namespace xui
