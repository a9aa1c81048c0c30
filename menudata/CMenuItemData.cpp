/*
 * Edits the tree of menu items: adding, moving, copying, numbering and removing children, keeping
 * each item's action list, and working out the size of its button. The slots in `children` own the
 * items, while `parent` is a plain back link that must name the item holding the slot, since
 * sibling moves and removal find an item's slot through it. A slot may be empty until Compact
 * drops it, so walks over the children test for null. AddChild gives an item a passing number and
 * level; Renumber later replaces them for the whole subtree.
 */
#include "menudata/CMenuItemData.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "composer/CAutoWidthImage.h"
#include "core/FileFunctions.h"

namespace xui {

namespace {

// The numbers AddChild hands out: process-wide, from 0 at load, never reset. Unsigned so that
// wrapping after four billion additions is defined.
uint32_t addChildCounter = 0;

// Numbers an item before its children, with `next` shared by the whole walk. A root holding A
// (with child A1) and B gives root 0, A 1, A1 2, B 3, at levels 0, 1, 2, 1. Empty slots use up no
// number.
void RenumberFrom(CMenuItemData* item, int32_t depth, int32_t* next) {
    item->id = (*next)++;
    item->level = depth;
    for (auto& child : item->children) {
        if (child)
            RenumberFrom(child.get(), depth + 1, next);
    }
}

}  // namespace

CMenuItemData::~CMenuItemData() = default;

bool CMenuItemData::AddChild(std::unique_ptr<CMenuItemData> child, const CMenuItemData* after) {
    if (!child)
        return false;
    child->parent = this;
    // Only the root keeps the level its file gave, whatever number that is; below the greatest
    // level the children stay at it rather than overflowing.
    child->level = level < INT32_MAX ? level + 1 : INT32_MAX;
    // Counting up first makes the first number 1. These numbers may coincide with those Renumber
    // gave, which start at 0 in each tree.
    child->id = static_cast<int32_t>(++addChildCounter);
    auto position = children.end();
    // `after` is sought among the direct children only; when it is null or not found, the new
    // child goes last.
    if (after != nullptr) {
        auto found = std::find_if(children.begin(), children.end(),
                                  [after](const auto& slot) { return slot.get() == after; });
        if (found != children.end())
            position = found + 1;
    }
    children.insert(position, std::move(child));
    return true;
}

// Looks for the return action, not the name, so a renamed return item still counts. False
// therefore means that one was already there.
bool CMenuItemData::EnsureReturnChild() {
    for (const auto& child : children) {
        if (child && child->FindAction(kReturnActionType, kNoParameter) >= 0)
            return false;
    }
    auto item = std::make_unique<CMenuItemData>();
    item->name = kReturnItemName;
    item->AddAction(kReturnActionType, kNoParameter);
    return AddChild(std::move(item));
}

// The result points into the parent's vector and is stale as soon as slots are inserted or erased
// there. Null for a root, or when the parent does not hold this item.
std::unique_ptr<CMenuItemData>* CMenuItemData::SlotInParent() {
    if (parent == nullptr)
        return nullptr;
    for (auto& slot : parent->children) {
        if (slot.get() == this)
            return &slot;
    }
    return nullptr;
}

bool CMenuItemData::RemoveItem(CMenuItemData* item) {
    // Contains only compares addresses, so `item` is not read before it was found somewhere below
    // this one.
    if (item == nullptr || item == this || !Contains(item))
        return false;
    std::unique_ptr<CMenuItemData>* slot = item->SlotInParent();
    if (slot == nullptr)
        return false;  // a parent link that does not match its holder
    // Empty the slot first, so that nothing reaches the item while it is taken apart.
    std::unique_ptr<CMenuItemData> dying = std::move(*slot);
    dying->Clear();
    dying.reset();
    // Drops the emptied slot and any other empty one in this subtree; `slot` must not be used
    // after it.
    Compact();
    return true;
}

void CMenuItemData::Compact() {
    std::erase_if(children, [](const auto& slot) { return !slot; });
    // No null test is needed here, as the empty slots have just been erased.
    for (auto& child : children)
        child->Compact();
}

bool CMenuItemData::Contains(const CMenuItemData* other) const {
    if (other == nullptr)
        return false;
    if (other == this)
        return true;
    for (const auto& child : children) {
        if (child && child->Contains(other))
            return true;
    }
    return false;
}

// Counts slots, empty ones included. 0 also stands for an item without a parent or not held by it,
// so it does not prove a first place.
int CMenuItemData::IndexInParent() const {
    if (parent == nullptr)
        return 0;
    const auto& siblings = parent->children;
    for (size_t index = 0; index < siblings.size(); ++index) {
        if (siblings[index].get() == this)
            return static_cast<int>(index);
    }
    return 0;
}

bool CMenuItemData::MoveUp() {
    std::unique_ptr<CMenuItemData>* slot = SlotInParent();
    if (slot == nullptr)
        return false;
    auto& siblings = parent->children;
    const auto index = slot - siblings.data();
    if (index == 0)
        return false;
    // Only the owning pointers change places; the items keep their addresses, so pointers to them
    // stay valid.
    std::swap(siblings[index], siblings[index - 1]);
    return true;
}

bool CMenuItemData::MoveDown() {
    std::unique_ptr<CMenuItemData>* slot = SlotInParent();
    if (slot == nullptr)
        return false;
    auto& siblings = parent->children;
    const auto index = slot - siblings.data();
    if (index + 1 >= static_cast<std::ptrdiff_t>(siblings.size()))
        return false;
    std::swap(siblings[index], siblings[index + 1]);
    return true;
}

bool CMenuItemData::MoveFirst() {
    std::unique_ptr<CMenuItemData>* slot = SlotInParent();
    if (slot == nullptr)
        return false;
    auto& siblings = parent->children;
    // Rotating keeps the order of the others: C in A, B, C gives C, A, B. An item already first
    // also yields true, unlike in MoveUp.
    std::rotate(siblings.begin(), siblings.begin() + (slot - siblings.data()),
                siblings.begin() + (slot - siblings.data()) + 1);
    return true;
}

bool CMenuItemData::MoveLast() {
    std::unique_ptr<CMenuItemData>* slot = SlotInParent();
    if (slot == nullptr)
        return false;
    auto& siblings = parent->children;
    std::rotate(siblings.begin() + (slot - siblings.data()),
                siblings.begin() + (slot - siblings.data()) + 1, siblings.end());
    return true;
}

// This item becomes number 0 at level 0 even if it has a parent, so call it on the root to number
// a menu.
void CMenuItemData::Renumber() {
    int32_t next = 0;
    RenumberFrom(this, 0, &next);
}

// The item itself is left out, so keeping its own name is no clash.
bool CMenuItemData::SiblingHasName(std::string_view other) const {
    if (parent == nullptr)
        return false;
    for (const auto& sibling : parent->children) {
        if (sibling && sibling.get() != this && sibling->name == other)
            return true;
    }
    return false;
}

void CMenuItemData::Clear() {
    for (auto& child : children) {
        if (child)
            child->Clear();
    }
    children.clear();
    actions.clear();
    // Only the back link goes: a holder's slot still owns the item, but SlotInParent no longer
    // finds it.
    parent = nullptr;
}

bool CMenuItemData::CopyItem(const CMenuItemData* source, bool suffix) {
    if (source == nullptr)
        return false;
    name = suffix ? source->name + kCopySuffix : source->name;
    x = source->x;
    y = source->y;
    hAlign = source->hAlign;
    vAlign = source->vAlign;
    picWidth = source->picWidth;
    picHeight = source->picHeight;
    normalPic = source->normalPic;
    hoverPic = source->hoverPic;
    downPic = source->downPic;
    tipText = source->tipText;
    tipPos = source->tipPos;
    actions = source->actions;
    // The copy names the source's parent without sitting in one of its slots; until it is inserted
    // and linked, SlotInParent gives null.
    parent = source->parent;
    level = source->level;
    id = source->id;
    // Targets are fresh items; should one hold children, they are owned here and so destroyed
    // rather than leaked.
    children.clear();
    return true;
}

// Copies the whole subtree; `suffix` applies to every descendant's name as well. Numbers and
// levels are the source's, and a later AddChild renews them for the top item only, so the rest
// need Renumber.
bool CMenuItemData::DeepCopy(const CMenuItemData* source, bool suffix) {
    if (!CopyItem(source, suffix))
        return false;
    for (const auto& child : source->children) {
        if (!child)
            continue;
        auto copy = std::make_unique<CMenuItemData>();
        copy->DeepCopy(child.get(), suffix);
        children.push_back(std::move(copy));
    }
    // CopyItem left each child's link on the source item; point it at the copy.
    for (auto& child : children)
        child->parent = this;
    return true;
}

int CMenuItemData::FindAction(std::string_view type, std::string_view parameter) const {
    for (size_t index = 0; index < actions.size(); ++index) {
        if (actions[index].type == type && actions[index].parameter == parameter) {
            return static_cast<int>(index);
        }
    }
    return -1;
}

int CMenuItemData::AddAction(std::string_view type, std::string_view parameter) {
    // An empty parameter is refused, so types without one must pass kNoParameter. A pair of type
    // and parameter occurs once at most, which lets the other action methods find it by value.
    if (type.empty() || parameter.empty() || FindAction(type, parameter) >= 0)
        return -1;
    actions.push_back({std::string(type), std::string(parameter)});
    return static_cast<int>(actions.size()) - 1;
}

bool CMenuItemData::ReplaceAction(std::string_view newType, std::string_view oldType,
                                  std::string_view oldParameter, std::string_view newParameter) {
    if (newType.empty() || newParameter.empty())
        return false;
    // This also refuses replacing an action by itself, so an unchanged edit returns false.
    if (FindAction(newType, newParameter) >= 0)
        return false;
    const int index = FindAction(oldType, oldParameter);
    if (index < 0)
        return false;
    actions[index] = {std::string(newType), std::string(newParameter)};
    return true;
}

bool CMenuItemData::MoveActionUp(std::string_view type, std::string_view parameter) {
    const int index = FindAction(type, parameter);
    if (index < 0)
        return false;
    // An action already at the top stays there and still yields true; false means only that it was
    // not found.
    if (index > 0)
        std::swap(actions[index], actions[index - 1]);
    return true;
}

bool CMenuItemData::MoveActionDown(std::string_view type, std::string_view parameter) {
    const int index = FindAction(type, parameter);
    if (index < 0)
        return false;
    if (index + 1 < static_cast<int>(actions.size()))
        std::swap(actions[index], actions[index + 1]);
    return true;
}

bool CMenuItemData::MoveActionTop(std::string_view type, std::string_view parameter) {
    const int index = FindAction(type, parameter);
    if (index < 0)
        return false;
    std::rotate(actions.begin(), actions.begin() + index, actions.begin() + index + 1);
    return true;
}

bool CMenuItemData::MoveActionBottom(std::string_view type, std::string_view parameter) {
    const int index = FindAction(type, parameter);
    if (index < 0)
        return false;
    std::rotate(actions.begin() + index, actions.begin() + index + 1, actions.end());
    return true;
}

// Tries normal, hover, then down. It tests only that the file exists, not that it can be loaded.
bool CMenuItemData::FirstPicture(std::string* path) const {
    for (const std::string* candidate : {&normalPic, &hoverPic, &downPic}) {
        if (!candidate->empty() && FileExists(*candidate)) {
            *path = *candidate;
            return true;
        }
    }
    path->clear();
    return false;
}

// The size comes from the first existing picture, else from the button composed for the name.
// Without a picture, a composed 80 by 30 stays so for a requested width of 0, and becomes 120 by
// 30 when the clamped width is 120.
void CMenuItemData::ButtonSize(int32_t* width, int32_t* height) const {
    *width = 0;
    *height = 0;
    CAutoWidthImage* composer = GetButtonComposer();
    std::string picture;
    // A picture too large to show gives the item its default button, as on screen.
    bool tooLarge = false;
    for (const std::string* candidate : {&normalPic, &hoverPic, &downPic}) {
        const QImage* image = nullptr;
        // All three pictures are checked, so one too large for hover alone also rules out a usable
        // normal picture.
        tooLarge |= !candidate->empty() && FileExists(*candidate) &&
                    composer->LoadPictureChecked(*candidate, &image) == PictureLoad::kTooLarge;
    }
    if (!tooLarge && FirstPicture(&picture)) {
        // A picture that exists but yields no size gives 0 by 0; the composed button is not tried.
        if (!composer->PictureSize(picture, width, height))
            *width = *height = 0;
        return;
    }
    int32_t composedWidth = 0;
    int32_t composedHeight = 0;
    // On failure both outputs keep the 0 set at the start.
    if (!composer->ComposedSize(name, &composedWidth, &composedHeight))
        return;
    // A negative width from a damaged file counts as automatic, as it does for the composer.
    const int32_t requested = ClampButtonWidth(picWidth);
    *width = requested != 0 ? requested : composedWidth;
    *height = composedHeight;
}

}  // namespace xui
