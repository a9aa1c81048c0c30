#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace xui::platform {

// A map from names to values for tables of many names read at once (the keys of a settings
// section, the layers an action switches). The entries lie in the order they were added, and an
// index of slots finds them: each slot holds the upper half of a name's hash and its entry's
// number, probed in turn from the hash's place, the index at most half full. A lookup reads one
// slot (four names share a cache line of them) and, when the hash's half matches, its entry;
// a node-based hash map reads a bucket, the node before the wanted one and that node, each in a
// place of its own, and makes a node for every entry. Names compare exactly (callers fold case
// themselves). Entries are never removed, and an entry stays where it is while others are added.
template <typename Value>
class NameMap {
public:
    using Entry = std::pair<std::string, Value>;

    // Makes room for `count` entries in all, so that adding them builds no index again.
    void Reserve(size_t count) {
        if (SlotsFor(count) > slots_.size())
            Rebuild(SlotsFor(count));
    }
    // Adds `name` with `value`; false, and nothing changed, when the name is there already (the
    // first value added stays).
    bool Add(std::string name, Value value) {
        Reserve(entries_.size() + 1);
        const size_t hash = Hash(name);
        const size_t at = Probe(name, hash);
        if (slots_[at] != 0)
            return false;
        entries_.emplace_back(std::move(name), std::move(value));
        slots_[at] = Tag(hash) << 32 | uint64_t(entries_.size());
        return true;
    }
    // The entry of `name`; null when there is none.
    Entry* Find(std::string_view name) {
        return const_cast<Entry*>(static_cast<const NameMap*>(this)->Find(name));
    }
    const Entry* Find(std::string_view name) const {
        if (slots_.empty())
            return nullptr;
        const uint64_t slot = slots_[Probe(name, Hash(name))];
        return slot == 0 ? nullptr : &entries_[Number(slot)];
    }
    // Every entry in the order it was added.
    const std::deque<Entry>& Entries() const { return entries_; }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    size_t Size() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }
    void Clear() {
        entries_.clear();
        slots_.clear();
    }

private:
    static size_t Hash(std::string_view name) { return std::hash<std::string_view>{}(name); }
    static uint64_t Tag(size_t hash) { return uint64_t(hash) >> 32; }
    // The entry number a used slot holds.
    static size_t Number(uint64_t slot) { return size_t(uint32_t(slot)) - 1; }
    // A power of two at least twice `count`.
    static size_t SlotsFor(size_t count) {
        size_t wanted = 16;
        while (wanted < 2 * count)
            wanted *= 2;
        return wanted;
    }
    // The slot of `name`, or the empty slot where it would go.
    size_t Probe(std::string_view name, size_t hash) const {
        const size_t mask = slots_.size() - 1;
        const uint64_t tag = Tag(hash);
        for (size_t at = hash & mask;; at = (at + 1) & mask) {
            const uint64_t slot = slots_[at];
            if (slot == 0 || ((slot >> 32) == tag && entries_[Number(slot)].first == name))
                return at;
        }
    }
    void Rebuild(size_t count) {
        slots_.assign(count, 0);
        const size_t mask = count - 1;
        for (size_t i = 0; i < entries_.size(); ++i) {
            const size_t hash = Hash(entries_[i].first);
            size_t at = hash & mask;
            while (slots_[at] != 0)
                at = (at + 1) & mask;
            slots_[at] = Tag(hash) << 32 | uint64_t(i + 1);
        }
    }

    // A deque: adding an entry moves none of the others, so a reference to one stays good
    // across a call that may add more.
    std::deque<Entry> entries_;
    std::vector<uint64_t> slots_;
};

}  // namespace xui::platform
