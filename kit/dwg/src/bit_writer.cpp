#include "kit/dwg/bit_writer.h"

#include "kit/arena.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace kit::dwg {

namespace {

uint64_t loadBigEndian(const uint8_t* p)
{
    uint64_t v;
    std::memcpy(&v, p, 8);
    return std::endian::native == std::endian::little ? __builtin_bswap64(v) : v;
}

uint64_t rawOf(double d)
{
    uint64_t u;
    std::memcpy(&u, &d, sizeof u);
    return u;
}

}  // namespace

BitWriter::BitWriter(const BitWriter& other) : m_version(other.m_version)
{
    if (other.sizeBytes()) {
        reallocate(other.sizeBytes() + kSlack);
        std::memcpy(m_data, other.data(), other.sizeBytes());
    }
    m_pos = other.m_pos;
}

BitWriter::BitWriter(BitWriter&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)), m_capacity(std::exchange(other.m_capacity, 0)),
      m_pos(std::exchange(other.m_pos, 0)), m_version(other.m_version)
{
}

BitWriter& BitWriter::operator=(BitWriter&& other) noexcept
{
    if (this != &other) {
        release();
        m_data = std::exchange(other.m_data, nullptr);
        m_capacity = std::exchange(other.m_capacity, 0);
        m_pos = std::exchange(other.m_pos, 0);
        m_version = other.m_version;
    }
    return *this;
}

BitWriter& BitWriter::operator=(const BitWriter& other)
{
    if (this != &other) {
        m_pos = 0;
        m_version = other.m_version;
        if (other.sizeBytes()) {
            if (other.sizeBytes() + kSlack > m_capacity)
                reallocate(other.sizeBytes() + kSlack);
            std::memcpy(m_data, other.data(), other.sizeBytes());
        }
        m_pos = other.m_pos;
    }
    return *this;
}

void BitWriter::reallocate(size_t capacity)
{
    // Not cleared: the room is written before it is read. A large buffer (an object stream)
    // takes whole huge pages; room reserved ahead and never used is never touched.
    uint8_t* grown = static_cast<uint8_t*>(capacity >= kit::detail::kLargeFrom ? kit::detail::allocateLarge(capacity)
                                                                                : std::malloc(capacity));
    if (!grown)
        throw std::bad_alloc();
    if (m_pos)
        std::memcpy(grown, m_data, sizeBytes());
    release();
    m_data = grown;
    m_capacity = capacity;
}

void BitWriter::release()
{
    if (m_capacity >= kit::detail::kLargeFrom)
        kit::detail::freeLarge(m_data, m_capacity);
    else
        std::free(m_data);
    m_data = nullptr;
    m_capacity = 0;
}

void BitWriter::wideBits(uint64_t v, unsigned n)
{
    // 57 to 64 bits: eight bytes from the partial one, and what is left in the ninth.
    ensure(n);
    const unsigned sh = unsigned(m_pos & 7);
    uint8_t* p = at();
    if (n < 64)
        v = (v & ((uint64_t(1) << n) - 1)) << (64 - n);  // left-aligned
    storeBigEndian(p, (uint64_t(written(p, sh)) << 56) | (v >> sh));
    p[8] = uint8_t(v << (8 - sh));  // the bits shifted out (none on a byte boundary)
    m_pos += n;
}

void BitWriter::threeB(uint8_t v)
{
    // The reader stops at the first zero bit: 0 is "0", 2 "10", 6 "110", 7 "111".
    switch (v) {
    case 0: bits(0, 1); break;
    case 2: bits(2, 2); break;
    case 6: bits(6, 3); break;
    default: bits(7, 3); break;
    }
}

void BitWriter::littleEndian(uint64_t v, unsigned n)
{
    ensure(uint64_t(n) * 8);
    const unsigned sh = unsigned(m_pos & 7);
    if (sh == 0) {
        if constexpr (std::endian::native == std::endian::big)
            v = __builtin_bswap64(v);
        std::memcpy(at(), &v, 8);  // the bytes past the n are not part of the stream yet
        m_pos += uint64_t(n) * 8;
        return;
    }
    // The n bytes in file order, as one big-endian number.
    const uint64_t inOrder = __builtin_bswap64(v) >> (64 - 8 * n);
    bits(inOrder, 8 * n);
}

void BitWriter::RS(uint16_t v) { littleEndian(v, 2); }

void BitWriter::RL(uint32_t v) { littleEndian(v, 4); }

void BitWriter::RLL(uint64_t v) { littleEndian(v, 8); }

void BitWriter::RD(double v) { RLL(rawOf(v)); }

void BitWriter::bytes(const uint8_t* src, size_t n)
{
    if (n == 0)
        return;
    ensure(uint64_t(n) * 8);
    uint8_t* p = at();
    const unsigned sh = unsigned(m_pos & 7);
    m_pos += uint64_t(n) * 8;
    if (sh == 0) {
        std::memcpy(p, src, n);
        return;
    }
    // Unaligned: each byte split over the partial byte and the next one.
    p[0] = written(p, sh);
    size_t i = 0;
    // Eight bytes a step: the eight, read as one big-endian word, shifted right by the bits the
    // partial byte holds, fill that byte and the next seven; the low bits shifted out start the
    // byte after them (which the next step completes).
    for (; i + 8 <= n; i += 8, p += 8) {
        const uint64_t v = loadBigEndian(src + i);
        storeBigEndian(p, (uint64_t(p[0]) << 56) | (v >> sh));
        p[8] = uint8_t(v << (8 - sh));
    }
    for (; i < n; ++i, ++p) {
        p[0] |= uint8_t(src[i] >> sh);
        p[1] = uint8_t(src[i] << (8 - sh));
    }
}

void BitWriter::append(const BitWriter& other)
{
    const uint64_t whole = other.m_pos >> 3;
    bytes(other.data(), size_t(whole));
    const unsigned rest = unsigned(other.m_pos & 7);
    if (rest)
        bits(uint64_t(other.data()[size_t(whole)] >> (8 - rest)), rest);
}

void BitWriter::patchRL(uint64_t bitPosition, uint32_t v)
{
    // Each of the four bytes replaces the eight bits at its place (spread over two bytes when
    // the place is not on a byte boundary).
    const unsigned sh = unsigned(bitPosition & 7);
    uint8_t* p = m_data + size_t(bitPosition >> 3);
    for (unsigned k = 0; k < 4; ++k, ++p) {
        const uint8_t b = uint8_t(v >> (8 * k));
        if (sh == 0) {
            p[0] = b;
        } else {
            p[0] = uint8_t((p[0] & ~(0xFF >> sh)) | (b >> sh));
            p[1] = uint8_t((p[1] & ~(0xFF << (8 - sh))) | (b << (8 - sh)));
        }
    }
}

void BitWriter::BS(int16_t v)
{
    const uint16_t u = uint16_t(v);
    if (u == 0) {
        BB(2);
    } else if (u == 256) {
        BB(3);
    } else if (u < 256) {
        BB(1);
        RC(uint8_t(u));
    } else {
        BB(0);
        RS(u);
    }
}

void BitWriter::BL(int32_t v)
{
    const uint32_t u = uint32_t(v);
    if (u == 0) {
        BB(2);
    } else if (u < 256) {
        BB(1);
        RC(uint8_t(u));
    } else {
        BB(0);
        RL(u);
    }
}

void BitWriter::BLL(uint64_t v)
{
    const unsigned n = handleSize(v);
    bits(n, 3);
    for (unsigned i = 0; i < n; ++i)
        RC(uint8_t(v >> (8 * i)));
}

void BitWriter::BD(double v)
{
    const uint64_t raw = rawOf(v);
    if (raw == rawOf(1.0)) {
        BB(1);
    } else if (raw == 0) {  // +0.0 only: a negative zero keeps its sign
        BB(2);
    } else {
        BB(0);
        RLL(raw);
    }
}

void BitWriter::DD(double v, double defaultValue)
{
    const uint64_t raw = rawOf(v);
    const uint64_t def = rawOf(defaultValue);
    if (raw == def) {
        BB(0);
    } else if ((raw >> 32) == (def >> 32)) {
        BB(1);
        RL(uint32_t(raw));
    } else if ((raw >> 48) == (def >> 48)) {
        BB(2);
        RC(uint8_t(raw >> 32));
        RC(uint8_t(raw >> 40));
        RL(uint32_t(raw));
    } else {
        BB(3);
        RLL(raw);
    }
}

void BitWriter::BT(double v)
{
    if (m_version >= Version::R2000) {
        const bool zero = rawOf(v) == 0;
        B(zero);
        if (zero)
            return;
    }
    BD(v);
}

void BitWriter::BE(const Point3& v)
{
    if (m_version >= Version::R2000) {
        const bool standard = rawOf(v.x) == 0 && rawOf(v.y) == 0 && v.z == 1.0;
        B(standard);
        if (standard)
            return;
    }
    BD3(v);
}

void BitWriter::MC(int32_t v)
{
    const bool negative = v < 0;
    uint32_t u = negative ? uint32_t(-int64_t(v)) : uint32_t(v);
    // Seven value bits a byte, low group first; the last byte has six, and 0x40 for the sign.
    while (u > 0x3f) {
        RC(uint8_t((u & 0x7f) | 0x80));
        u >>= 7;
    }
    RC(uint8_t(u | (negative ? 0x40 : 0)));
}

void BitWriter::UMC(uint64_t v)
{
    while (v > 0x7f) {
        RC(uint8_t((v & 0x7f) | 0x80));
        v >>= 7;
    }
    RC(uint8_t(v));
}

void BitWriter::MS(uint32_t v)
{
    while (v > 0x7fff) {
        RS(uint16_t((v & 0x7fff) | 0x8000));
        v >>= 15;
    }
    RS(uint16_t(v));
}

void BitWriter::H(uint8_t code, uint64_t value)
{
    const uint8_t n = handleSize(value);
    const uint64_t head = uint8_t((code << 4) | n);
    if (n == 8) {
        RC(uint8_t(head));
        bits(value, 64);
        return;
    }
    // The code byte and the handle's bytes, most significant first, in one write.
    bits(head << (8 * n) | value, 8 * (n + 1u));
}

void BitWriter::OT(int type)
{
    if (m_version < Version::R2010) {
        BS(int16_t(type));
    } else if (type >= 0 && type < 256) {
        BB(0);
        RC(uint8_t(type));
    } else if (type >= 0x1f0 && type < 0x1f0 + 256) {
        BB(1);
        RC(uint8_t(type - 0x1f0));
    } else {
        BB(2);
        RS(uint16_t(type));
    }
}

void BitWriter::TVBytes(const QByteArray& s)
{
    if (s.isEmpty()) {
        BS(0);
        return;
    }
    BS(int16_t(s.size() + 1));
    bytes(s);
    RC(0);
}

void BitWriter::TV(const QString& s) { TVBytes(s.toLatin1()); }

void BitWriter::TU(const QString& s, bool terminated)
{
    if (s.isEmpty()) {
        BS(0);
        return;
    }
    BS(int16_t(s.size() + (terminated ? 1 : 0)));
    for (const QChar c : s)
        RS(c.unicode());
    if (terminated)
        RS(0);
}

void BitWriter::textStreamSize(uint64_t bits)
{
    if (bits >= 0x8000) {
        RS(uint16_t(bits >> 15));
        RS(uint16_t((bits & 0x7FFF) | 0x8000));
    } else {
        RS(uint16_t(bits));
    }
}

uint32_t BitWriter::colorValue(const Color& c)
{
    if (c.hasRgb)
        return 0xC2000000u | (c.rgb & 0xffffff);
    if (c.index == 256)
        return 0xC0000000u;
    if (c.index == 0)
        return 0xC1000000u;
    return 0xC3000000u | uint8_t(c.index);
}

void BitWriter::CMC(const Color& c)
{
    if (m_version < Version::R2004) {
        BS(c.index);
        return;
    }
    // From R2004 the index field is 0 and the colour value says what the colour is.
    BS(0);
    BL(int32_t(colorValue(c)));
    const uint8_t flags = uint8_t((c.colorName.isEmpty() ? 0 : 1) | (c.bookName.isEmpty() ? 0 : 2));
    RC(flags);
    if (flags & 1)
        text(c.colorName);
    if (flags & 2)
        text(c.bookName);
}

void BitWriter::ENC(const Color& c)
{
    if (m_version < Version::R2004) {
        CMC(c);
        return;
    }
    uint16_t v = uint16_t(c.index) & 0x1ff;
    if (c.isReference)
        v |= 0xC000;
    else if (c.hasRgb)
        v |= 0x8000;
    if (c.hasTransparency)
        v |= 0x2000;
    BS(int16_t(v));
    if (!c.isReference && c.hasRgb)
        BL(int32_t(uint32_t(c.method ? c.method : 0xC2) << 24 | (c.rgb & 0xffffff)));
    if (c.hasTransparency)
        BL(int32_t(c.transparency));
}

}  // namespace kit::dwg
