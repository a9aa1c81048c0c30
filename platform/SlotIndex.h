#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace xui::platform {

// The index of a hash table whose entries lie elsewhere, numbered, in a list of the caller's:
// each slot holds the upper half of an entry's hash and its number, probed in turn from the
// hash's place, the index at most three quarters full. A lookup reads a slot or a few of its
// neighbours (eight share a cache line) and, when the hash's half matches, that entry; a
// node-based hash table reads a bucket, the node before the wanted one and that node, each in a
// place of its own, and makes a node for every entry, which at a hundred thousand entries left
// the caches and made a list of them grow faster than its length. Numbers are never removed.
class SlotIndex {
public:
    bool Empty() const { return slots_.empty(); }

    // Makes room for `count` numbers in all; `hashOf(number)` gives the hash of each number
    // held so far, for the index built again at its new size.
    template <typename HashOf>
    void Reserve(size_t count, const HashOf& hashOf) {
        const size_t wanted = SlotsFor(count);
        if (wanted <= slots_.size())
            return;
        std::vector<uint64_t> old(wanted, 0);
        old.swap(slots_);
        for (const uint64_t slot : old) {
            if (slot != 0) {
                const size_t number = Number(slot);
                const size_t hash = hashOf(number);
                Put(Find(hash, [](size_t) { return false; }), hash, number);
            }
        }
    }
    // The slot that holds the number for which `matches(number)` is true among those of
    // `hash`, or the empty slot where it would go; the index must not be empty.
    template <typename Matches>
    size_t Find(size_t hash, const Matches& matches) const {
        const size_t mask = slots_.size() - 1;
        const uint64_t tag = Tag(hash);
        for (size_t at = hash & mask;; at = (at + 1) & mask) {
            const uint64_t slot = slots_[at];
            if (slot == 0 || ((slot >> 32) == tag && matches(Number(slot))))
                return at;
        }
    }
    // Whether the slot Find gave holds a number, and which.
    bool Holds(size_t at) const { return slots_[at] != 0; }
    size_t NumberAt(size_t at) const { return Number(slots_[at]); }
    // Puts `number` of `hash` into the empty slot Find gave for it.
    void Put(size_t at, size_t hash, size_t number) {
        slots_[at] = Tag(hash) << 32 | uint64_t(number + 1);
    }
    void Clear() { slots_.clear(); }

private:
    static uint64_t Tag(size_t hash) { return uint64_t(hash) >> 32; }
    static size_t Number(uint64_t slot) { return size_t(uint32_t(slot)) - 1; }
    // The power of two that holds `count` at most three quarters full: probing a few slots
    // more, which mostly share a cache line, costs less than an index twice the size, which
    // leaves the cache sooner.
    static size_t SlotsFor(size_t count) {
        size_t wanted = 16;
        while (wanted * 3 < count * 4)
            wanted *= 2;
        return wanted;
    }

    std::vector<uint64_t> slots_;
};

}  // namespace xui::platform
