#pragma once
#include <cstdint>
#include <cstring>

namespace zkv3d {

// A 128-bit identifier in the Windows GUID layout (Data1, Data2, Data3, Data4[8]).
struct Guid {
    uint32_t data1 = 0;
    uint16_t data2 = 0;
    uint16_t data3 = 0;
    uint8_t data4[8] = {};

    // True for the all-zero ("null") identifier.
    bool IsNull() const { return *this == Guid{}; }
    // Equal when all 128 bits are.
    friend bool operator==(const Guid& a, const Guid& b) {
        return a.data1 == b.data1 && a.data2 == b.data2 && a.data3 == b.data3 &&
               std::memcmp(a.data4, b.data4, sizeof a.data4) == 0;
    }
    friend bool operator!=(const Guid& a, const Guid& b) { return !(a == b); }
    // Orders identifiers so they can key a std::map.
    friend bool operator<(const Guid& a, const Guid& b) {
        if (a.data1 != b.data1)
            return a.data1 < b.data1;
        if (a.data2 != b.data2)
            return a.data2 < b.data2;
        if (a.data3 != b.data3)
            return a.data3 < b.data3;
        return std::memcmp(a.data4, b.data4, sizeof a.data4) < 0;
    }
};

}  // namespace zkv3d
