#pragma once
#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/SlotIndex.h"

namespace xui::platform {

// A map from names to values for tables of many names read at once (the keys of a settings
// section, the layers an action switches): the entries lie in the order they were added and a
// SlotIndex finds them, so an entry costs no allocation beyond its name's and a lookup few
// cache misses. Names compare exactly (callers fold case themselves). Entries are never
// removed, and an entry stays where it is while others are added.
template <typename Value>
class NameMap {
public:
    using Entry = std::pair<std::string, Value>;

    // Makes room for `count` entries in all, so that adding them builds no index again.
    void Reserve(size_t count) {
        index_.Reserve(count, [&](size_t number) { return Hash(entries_[number].first); });
    }
    // Adds `name` with `value`; false, and nothing changed, when the name is there already (the
    // first value added stays).
    bool Add(std::string name, Value value) {
        Reserve(entries_.size() + 1);
        const size_t hash = Hash(name);
        const size_t at = Slot(name, hash);
        if (index_.Holds(at))
            return false;
        entries_.emplace_back(std::move(name), std::move(value));
        index_.Put(at, hash, entries_.size() - 1);
        return true;
    }
    // The entry of `name`; null when there is none.
    Entry* Find(std::string_view name) {
        return const_cast<Entry*>(static_cast<const NameMap*>(this)->Find(name));
    }
    const Entry* Find(std::string_view name) const {
        const size_t place = Place(name);
        return place == kNone ? nullptr : &entries_[place];
    }
    // Find for names looked up in about the order they were added (a list switched again, the
    // keys of a file named in its own order): the entry at `*next` is tried first, and `*next`
    // becomes the place after the entry found. Names are unique, so an entry whose name is
    // equal is the one; such lookups read the entries one after the other instead of the index
    // at random places, which leaves the cache once the table outgrows it.
    Entry* Find(std::string_view name, size_t* next) {
        return const_cast<Entry*>(static_cast<const NameMap*>(this)->Find(name, next));
    }
    const Entry* Find(std::string_view name, size_t* next) const {
        size_t place = *next;
        if (place >= entries_.size() || entries_[place].first != name) {
            place = Place(name);
            if (place == kNone)
                return nullptr;
        }
        *next = place + 1;
        return &entries_[place];
    }
    // Every entry in the order it was added.
    const std::deque<Entry>& Entries() const { return entries_; }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    size_t Size() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }
    void Clear() {
        entries_.clear();
        index_.Clear();
    }

private:
    static constexpr size_t kNone = ~size_t{0};

    static size_t Hash(std::string_view name) { return std::hash<std::string_view>{}(name); }
    // The place of `name` among the entries; kNone when it has none.
    size_t Place(std::string_view name) const {
        if (index_.Empty())
            return kNone;
        const size_t at = Slot(name, Hash(name));
        return index_.Holds(at) ? index_.NumberAt(at) : kNone;
    }
    size_t Slot(std::string_view name, size_t hash) const {
        return index_.Find(hash, [&](size_t number) { return entries_[number].first == name; });
    }

    // A deque: adding an entry moves none of the others, so a reference to one stays good
    // across a call that may add more.
    std::deque<Entry> entries_;
    SlotIndex index_;
};

}  // namespace xui::platform
