#pragma once
// Writes the bit codes of a DWG data stream: the mirror of BitReader, with the same method names.
// Bits go most significant first within each byte; multi-byte raw values are little-endian.
// Compressed codes take the shortest form the reader accepts for the value (a double of 1.0 is
// the two bits "01", a short of 256 the bits "11", a modular char as few bytes as it needs).
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "kit/dwg/types.h"
#include "kit/dwg/version.h"

namespace kit::dwg {

class BitWriter {
public:
    explicit BitWriter(Version version) : m_version(version) {}

    Version version() const { return m_version; }
    uint64_t position() const { return m_pos; }  // in bits from the buffer start
    size_t sizeBytes() const { return size_t((m_pos + 7) >> 3); }
    const uint8_t* data() const { return m_buf.data(); }
    // The written bytes (the last one padded with zero bits).
    QByteArray bytes() const { return QByteArray(reinterpret_cast<const char*>(m_buf.data()), qsizetype(sizeBytes())); }
    std::vector<uint8_t> buffer() const { return std::vector<uint8_t>(m_buf.data(), m_buf.data() + sizeBytes()); }
    // Room for this many bytes without moving the buffer; room never written is never touched.
    void reserve(size_t bytes) { m_buf.reserve(bytes + kSlack); }
    void clear()
    {
        // Every bit past the position is zero (values are or-ed in): the written ones are cleared.
        if (m_pos)
            std::memset(m_buf.data(), 0, sizeBytes());
        m_pos = 0;
    }
    void alignByte() { m_pos = (m_pos + 7) & ~uint64_t(7); }

    // Raw values
    void B(bool v);
    void BB(uint8_t v) { bits(v & 3, 2); }
    void threeB(uint8_t v);  // 0, 2 (10), 6 (110) or 7 (111)
    void RC(uint8_t v);
    void RS(uint16_t v);
    void RL(uint32_t v);
    void RLL(uint64_t v);
    void RD(double v);
    void bits(uint64_t v, unsigned n);  // n <= 64, the most significant of the n bits first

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
    // The buffer is kept longer than the bytes written by at least kSlack zero bytes, so a value
    // is or-ed in with one eight-byte load and store at the byte that holds the position.
    static constexpr size_t kSlack = 16;
    void ensure(uint64_t nbits)
    {
        const size_t need = size_t((m_pos + nbits) >> 3) + kSlack;
        if (need > m_buf.size())
            growTo(need);
    }
    void growTo(size_t need);
    uint8_t* at() { return m_buf.data() + size_t(m_pos >> 3); }

    std::vector<uint8_t> m_buf;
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
