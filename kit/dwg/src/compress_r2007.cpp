// The R2007 page compression: a greedy LZ77 pass (the last position of each 4-byte sequence
// in a hash table; long stretches without a match are sampled ever more sparsely) whose matches take the shortest of the scheme's four reference forms, and
// literal runs in the scheme's shuffled byte order.
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "kit/dwg/decompress.h"
#include "match_length.h"
#include "r2007_literals.h"

namespace kit::dwg {

namespace {

constexpr size_t kMinMatch = 4;
constexpr size_t kMaxMatch = 0x100 + 0xFFFF;
constexpr int kHashBits = 13;

// For each literal length up to 32, where each stored byte comes from (the inverse of the
// decoder's order).
struct LiteralOrders {
    std::array<std::array<uint8_t, 32>, 33> to{};
    // A whole 32-byte block moves in 8-byte words: stored word w is source word words[w].
    std::array<uint8_t, 4> words{};
    LiteralOrders()
    {
        for (size_t n = 0; n <= 32; ++n) {
            uint8_t from[32];
            detail::r2007LiteralSources(n, from);
            for (size_t i = 0; i < n; ++i)
                to[n][from[i]] = uint8_t(i);
        }
        for (size_t w = 0; w < 4; ++w) {
            words[w] = uint8_t(to[32][8 * w] / 8);
            for (size_t b = 0; b < 8; ++b)
                Q_ASSERT(to[32][8 * w + b] == 8 * words[w] + b);
        }
    }
};

uint32_t hash4(const uint8_t* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return (v * 2654435761u) >> (32 - kHashBits);
}

class Encoder {
public:
    Encoder(const uint8_t* src, size_t size, QByteArray& out) : m_src(src), m_size(size), m_out(out) {}

    void run()
    {
        std::array<uint16_t, size_t(1) << kHashBits> last{};  // position + 1; 0: none yet
        size_t literalStart = 0;
        size_t i = 1;  // a reference needs at least one byte before it
        size_t misses = 0;  // since the last match: data without repeats is stepped over faster
        while (i + kMinMatch <= m_size) {
            const uint32_t h = hash4(m_src + i);
            const size_t candidate = last[h];
            last[h] = uint16_t(i + 1);
            // A match needs its first four bytes equal (the hash may have come from others).
            if (candidate != 0 && std::memcmp(m_src + candidate - 1, m_src + i, kMinMatch) == 0) {
                const size_t from = candidate - 1;
                const size_t length = kMinMatch + detail::matchLength(m_src + from + kMinMatch, m_src + i + kMinMatch,
                                                              std::min(m_size - i, kMaxMatch) - kMinMatch);
                literal(literalStart, i - literalStart);
                reference(i - from, length);
                // Later matches may start inside this one.
                for (size_t k = i + 1; k < i + length && k + kMinMatch <= m_size; ++k)
                    last[hash4(m_src + k)] = uint16_t(k + 1);
                i += length;
                literalStart = i;
                misses = 0;
                continue;
            }
            i += 1 + (misses++ >> 5);
        }
        literal(literalStart, m_size - literalStart);
    }

private:
    void put(uint8_t b) { m_out.push_back(char(b)); }

    // A literal run: after a reference, up to 7 bytes are counted in the reference's last byte;
    // longer runs (and the first run) have a length opcode of their own.
    void literal(size_t start, size_t n)
    {
        if (n == 0)
            return;
        if (m_afterReference && n < 8) {
            m_out[m_countAt] = char(uint8_t(m_out[m_countAt]) | uint8_t(n));
        } else if (!m_afterReference && m_out.size() == m_begin && n < 8) {
            put(0x20);  // the first run's short form: two unused bytes, then the length
            put(0);
            put(0);
            put(uint8_t(n));
        } else if (n < 0x17) {
            put(uint8_t(n - 8));
        } else {
            put(0x0F);
            size_t rest = n - 0x17;
            if (rest < 0xFF) {
                put(uint8_t(rest));
            } else {
                put(0xFF);
                rest -= 0xFF;
                while (rest >= 0xFFFF) {
                    put(0xFF);
                    put(0xFF);
                    rest -= 0xFFFF;
                }
                put(uint8_t(rest));
                put(uint8_t(rest >> 8));
            }
        }
        static const LiteralOrders orders;
        const uint8_t* p = m_src + start;
        char* d = nullptr;
        const qsizetype at = m_out.size();
        m_out.resize(at + qsizetype(n));
        d = m_out.data() + at;
        for (; n >= 32; n -= 32, p += 32, d += 32)
            for (size_t w = 0; w < 4; ++w)
                std::memcpy(d + 8 * w, p + 8 * orders.words[w], 8);
        for (size_t k = 0; k < n; ++k)
            d[k] = char(p[orders.to[n][k]]);
        m_afterReference = false;
    }

    // A back reference; its last byte's low three bits are left for the count of a short
    // literal run after it.
    void reference(size_t offset, size_t length)
    {
        // Right after a reference a first nibble of 0 starts a literal run: the long-short form
        // (first nibble 0 after a literal) is then written with first nibble F.
        const uint8_t longShort = m_afterReference ? 0xF0 : 0x00;
        const size_t o = offset - 1;
        if (length <= 14 && o < 0x200) {
            put(uint8_t(length << 4 | (o & 0x0F)));
            put(uint8_t((o >> 4) << 3));
        } else if (length <= 18 && o < 0x2000) {
            put(uint8_t(0x10 | (length - 3)));
            put(uint8_t(o));
            put(uint8_t((o >> 8) << 3));
        } else if (length >= 0x13 && length <= 0x32 && o < 0x1000) {
            const size_t l = length - 0x13;
            put(uint8_t(longShort | (l & 0x0F)));
            put(uint8_t(o));
            put(uint8_t((l & 0x10) << 3 | (o >> 8) << 3));
        } else if (length <= 0xFF) {
            put(uint8_t(0x20 | (length & 7)));
            put(uint8_t(offset));
            put(uint8_t(offset >> 8));
            put(uint8_t(length & 0xF8));
        } else {
            const size_t l = length - 0x100;
            put(uint8_t(0x28 | (l & 7)));
            put(uint8_t(o));
            put(uint8_t(o >> 8));
            put(uint8_t(l >> 3));
            put(uint8_t((l >> 11) << 3));
        }
        m_countAt = m_out.size() - 1;
        m_afterReference = true;
    }

    const uint8_t* m_src;
    size_t m_size;
    QByteArray& m_out;
    const qsizetype m_begin = m_out.size();
    qsizetype m_countAt = 0;
    bool m_afterReference = false;
};

}  // namespace

void compressR2007(const uint8_t* src, size_t size, QByteArray& out)
{
    out.reserve(out.size() + qsizetype(size + size / 16 + 16));
    Encoder(src, size, out).run();
}

}  // namespace kit::dwg
