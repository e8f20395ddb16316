#pragma once
// Writes the bit codes of a DWG data stream: the mirror of BitReader, with the same method names.
// Bits go most significant first within each byte; multi-byte raw values are little-endian.
// Compressed codes take the shortest form the reader accepts for the value (a double of 1.0 is
// the two bits "01", a short of 256 the bits "11", a modular char as few bytes as it needs).
#include <QByteArray>
#include <QString>
#include <algorithm>
#include <bit>
#include <cstring>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "kit/dwg/types.h"
#include "kit/dwg/version.h"

namespace kit::dwg {

class BitWriter {
public:
    explicit BitWriter(Version version) : m_version(version) {}
    ~BitWriter() { release(); }
    BitWriter(const BitWriter& other);
    BitWriter& operator=(const BitWriter& other);
    BitWriter(BitWriter&& other) noexcept;
    BitWriter& operator=(BitWriter&& other) noexcept;

    Version version() const { return m_version; }
    uint64_t position() const { return m_pos; }  // in bits from the buffer start
    size_t sizeBytes() const { return size_t((m_pos + 7) >> 3); }
    const uint8_t* data() const { return m_data; }
    // The written bytes (the last one padded with zero bits).
    QByteArray bytes() const { return QByteArray(reinterpret_cast<const char*>(data()), qsizetype(sizeBytes())); }
    std::vector<uint8_t> buffer() const { return std::vector<uint8_t>(data(), data() + sizeBytes()); }
    // Room for this many bytes without moving the buffer; room never written is never touched.
    void reserve(size_t bytes)
    {
        if (bytes + kSlack > m_capacity)
            reallocate(bytes + kSlack);
    }
    void clear() { m_pos = 0; }
    void alignByte() { m_pos = (m_pos + 7) & ~uint64_t(7); }

    // Raw values (the most frequent written here, where the compiler sees the bit counts)
    void B(bool v)
    {
        ensure(1);
        const unsigned sh = unsigned(m_pos & 7);
        uint8_t* p = at();
        p[0] = uint8_t(written(p, sh) | (unsigned(v) << (7 - sh)));
        ++m_pos;
    }
    void BB(uint8_t v) { bits(v & 3, 2); }
    void threeB(uint8_t v);  // 0, 2 (10), 6 (110) or 7 (111)
    void RC(uint8_t v)
    {
        ensure(8);
        const unsigned sh = unsigned(m_pos & 7);
        uint8_t* p = at();
        if (sh == 0) {
            p[0] = v;
        } else {
            p[0] = uint8_t(written(p, sh) | (v >> sh));
            p[1] = uint8_t(unsigned(v) << (8 - sh));
        }
        m_pos += 8;
    }
    void RS(uint16_t v);
    void RL(uint32_t v);
    void RLL(uint64_t v);
    void RD(double v);
    // n <= 64, the most significant of the n bits first.
    void bits(uint64_t v, unsigned n)
    {
        if (n == 0)
            return;
        if (n > 56) {
            wideBits(v, n);  // more than one eight-byte store holds past a partial byte
            return;
        }
        ensure(n);
        const unsigned sh = unsigned(m_pos & 7);
        uint8_t* p = at();
        v &= (uint64_t(1) << n) - 1;
        storeBigEndian(p, (uint64_t(written(p, sh)) << 56) | (v << (64 - sh - n)));
        m_pos += n;
    }

    // Compressed values
    void BS(int16_t v);
    void BL(int32_t v);
    void BLL(uint64_t v);
    void BD(double v);
    void DD(double v, double defaultValue);
    void BT(double v);             // thickness (R2000+: one bit for 0.0)
    void BE(const Point3& v);      // extrusion (R2000+: one bit for 0,0,1)
    void RD2(const Point2& p) { RD(p.x), RD(p.y); }
    void RD3(const Point3& p) { RD(p.x), RD(p.y), RD(p.z); }
    void BD2(const Point2& p) { BD(p.x), BD(p.y); }
    void BD3(const Point3& p) { BD(p.x), BD(p.y), BD(p.z); }
    void MC(int32_t v);
    void UMC(uint64_t v);
    void MS(uint32_t v);
    void H(uint8_t code, uint64_t value);
    void H(const HandleRef& h) { H(h.code, h.value); }
    void OT(int type);

    // Texts: a TV is stored with its terminating zero (as files write it), a TU too.
    void TV(const QString& s);        // Latin-1
    void TVBytes(const QByteArray& s);  // the bytes as they are (code-page text)
    // `terminated`: with the zero counted and stored (the texts of objects are stored without it).
    void TU(const QString& s, bool terminated = true);
    void text(const QString& s) { m_version >= Version::R2007 ? TU(s) : TV(s); }

    // The bit size of a string stream (from R2007: an object's texts, the classes' names), after
    // the texts: one raw short below 0x8000, else the high part, then the low part with 0x8000.
    void textStreamSize(uint64_t bits);

    void CMC(const Color& c);
    // The 32-bit colour value of R2004 and later: the method in the high byte, then the RGB or
    // the index.
    static uint32_t colorValue(const Color& c);
    void ENC(const Color& c);

    void bytes(const uint8_t* src, size_t n);
    void bytes(const QByteArray& b) { bytes(reinterpret_cast<const uint8_t*>(b.constData()), size_t(b.size())); }
    // Appends the bits of another stream.
    void append(const BitWriter& other);
    // Overwrites a raw long already written at a bit position (sizes known only later).
    void patchRL(uint64_t bitPosition, uint32_t v);

private:
    void littleEndian(uint64_t v, unsigned n);  // n bytes, the lowest first (raw shorts and longs)
    void wideBits(uint64_t v, unsigned n);  // bits() of 57 to 64 bits
    // Eight bytes, the most significant first: the bits of a value in the stream's order.
    static void storeBigEndian(uint8_t* p, uint64_t v)
    {
        if constexpr (std::endian::native == std::endian::little)
            v = __builtin_bswap64(v);
        std::memcpy(p, &v, 8);
    }
    // The buffer has room for at least kSlack bytes past the one that holds the position, so a
    // value goes in with one eight-byte store there. Bytes past the position are not kept zero
    // (the buffer is not cleared when it grows or is reused): each write keeps the bits of the
    // partial byte before the position and sets everything after them.
    static constexpr size_t kSlack = 16;
    void ensure(uint64_t nbits)
    {
        const size_t need = size_t((m_pos + nbits) >> 3) + kSlack;
        if (need > m_capacity)
            reallocate(std::max(need, 2 * m_capacity));
    }
    void reallocate(size_t capacity);
    void release();
    uint8_t* at() { return m_data + size_t(m_pos >> 3); }
    // The bits of the partial byte at the position that are already written (none on a byte
    // boundary, where the byte is not read).
    uint8_t written(const uint8_t* p, unsigned sh) const { return sh ? uint8_t(p[0] & uint8_t(0xFF00 >> sh)) : 0; }

    uint8_t* m_data = nullptr;  // kit::detail::allocateLarge's from kLargeFrom bytes, malloc's below
    size_t m_capacity = 0;
    uint64_t m_pos = 0;
    Version m_version;
};

// The number of value bytes a handle takes (0 for the null handle).
inline uint8_t handleSize(uint64_t value)
{
    uint8_t n = 0;
    while (value) {
        ++n;
        value >>= 8;
    }
    return n;
}

}  // namespace kit::dwg
