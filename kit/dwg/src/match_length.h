#pragma once
// The length of a back reference's match, shared by the page compressors of R2004 and R2007.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace kit::dwg::detail {

// How many leading bytes of a and b are equal, at most `room` (b + room within the data); eight
// bytes a step.
inline size_t matchLength(const uint8_t* a, const uint8_t* b, size_t room)
{
    size_t n = 0;
    for (; n + 8 <= room; n += 8) {
        uint64_t x, y;
        std::memcpy(&x, a + n, 8);
        std::memcpy(&y, b + n, 8);
        if (x != y) {
            const uint64_t d = x ^ y;  // the first differing byte is the lowest one in memory order
            return n + size_t(std::endian::native == std::endian::little ? std::countr_zero(d) : std::countl_zero(d)) / 8;
        }
    }
    while (n < room && a[n] == b[n])
        ++n;
    return n;
}

}  // namespace kit::dwg::detail
