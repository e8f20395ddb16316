#include "kit/dwg/bit_reader.h"

#include <cstring>
#include <string>

#include "kit/dwg/format_error.h"

namespace kit::dwg {

namespace {

// The longest text the 16-bit length field holds (the data's own end bounds it further): drawing
// programs store texts of up to 65535 units, longer than a signed short.
constexpr int kMaxTextLength = 0xffff;

}  // namespace

BitReader::BitReader(const uint8_t* data, size_t size, Version version)
    : m_data(data), m_size(size), m_end(uint64_t(size) * 8), m_version(version)
{
}

void BitReader::need(uint64_t nbits) const
{
    if (nbits > m_end - m_pos)
        throw FormatError(ErrorCode::Truncated,
                          "DWG data ends early: needed " + std::to_string(nbits) + " bits at bit "
                              + std::to_string(m_pos) + " of " + std::to_string(m_end));
}

void BitReader::seek(uint64_t bitPosition)
{
    if (bitPosition > m_end)
        throw FormatError(ErrorCode::Truncated, "DWG data position " + std::to_string(bitPosition)
                                                    + " lies beyond the data end " + std::to_string(m_end));
    m_pos = bitPosition;
}

void BitReader::setEnd(uint64_t bitEnd)
{
    const uint64_t hard = uint64_t(m_size) * 8;
    if (bitEnd > hard)
        throw FormatError(ErrorCode::Truncated, "DWG data range ends at bit " + std::to_string(bitEnd)
                                                    + " beyond the buffer of " + std::to_string(hard));
    m_end = bitEnd;
    if (m_pos > m_end)
        m_pos = m_end;
}

void BitReader::skipBits(uint64_t n)
{
    need(n);
    m_pos += n;
}

inline uint8_t BitReader::byteAt()
{
    const size_t i = size_t(m_pos >> 3);
    const unsigned sh = unsigned(m_pos & 7);
    m_pos += 8;
    if (sh == 0)
        return m_data[i];
    return uint8_t((m_data[i] << sh) | (m_data[i + 1] >> (8 - sh)));
}

bool BitReader::B()
{
    need(1);
    const bool v = (m_data[m_pos >> 3] >> (7 - (m_pos & 7))) & 1;
    ++m_pos;
    return v;
}

uint64_t BitReader::bits(unsigned n)
{
    need(n);
    uint64_t v = 0;
    while (n >= 8) {
        v = (v << 8) | byteAt();
        n -= 8;
    }
    while (n--) {
        v = (v << 1) | ((m_data[m_pos >> 3] >> (7 - (m_pos & 7))) & 1);
        ++m_pos;
    }
    return v;
}

uint8_t BitReader::BB() { return uint8_t(bits(2)); }

uint8_t BitReader::threeB()
{
    // Up to three bits, stopping at the first zero.
    uint8_t v = 0;
    for (int i = 0; i < 3; ++i) {
        const bool b = B();
        v = uint8_t((v << 1) | (b ? 1 : 0));
        if (!b)
            break;
    }
    return v;
}

uint8_t BitReader::RC()
{
    need(8);
    return byteAt();
}

uint16_t BitReader::RS()
{
    need(16);
    const uint8_t lo = byteAt();
    const uint8_t hi = byteAt();
    return uint16_t(lo | (hi << 8));
}

uint32_t BitReader::RL()
{
    need(32);
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= uint32_t(byteAt()) << (8 * i);
    return v;
}

uint64_t BitReader::RLL()
{
    need(64);
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v |= uint64_t(byteAt()) << (8 * i);
    return v;
}

double BitReader::RD()
{
    const uint64_t raw = RLL();
    double d;
    std::memcpy(&d, &raw, sizeof d);
    return d;
}

void BitReader::bytes(uint8_t* dst, size_t n)
{
    need(uint64_t(n) * 8);
    if ((m_pos & 7) == 0) {
        std::memcpy(dst, m_data + (m_pos >> 3), n);
        m_pos += uint64_t(n) * 8;
        return;
    }
    // Each byte straddles two stored bytes; need() above guarantees the last one exists.
    const unsigned shift = unsigned(m_pos & 7);
    const uint8_t* src = m_data + (m_pos >> 3);
    for (size_t i = 0; i < n; ++i)
        dst[i] = uint8_t((src[i] << shift) | (src[i + 1] >> (8 - shift)));
    m_pos += uint64_t(n) * 8;
}

int16_t BitReader::BS()
{
    switch (BB()) {
    case 0: return int16_t(RS());
    case 1: return int16_t(RC());
    case 2: return 0;
    default: return 256;
    }
}

int32_t BitReader::BL()
{
    switch (BB()) {
    case 0: return int32_t(RL());
    case 1: return int32_t(RC());
    case 2: return 0;
    default:
        throw FormatError(ErrorCode::BadObject, "invalid bit-long code 3 at bit " + std::to_string(m_pos - 2));
    }
}

uint64_t BitReader::BLL()
{
    const unsigned n = unsigned(bits(3));
    uint64_t v = 0;
    for (unsigned i = 0; i < n; ++i)
        v |= uint64_t(RC()) << (8 * i);
    return v;
}

double BitReader::BD()
{
    switch (BB()) {
    case 0: return RD();
    case 1: return 1.0;
    case 2: return 0.0;
    default:
        throw FormatError(ErrorCode::BadObject, "invalid bit-double code 3 at bit " + std::to_string(m_pos - 2));
    }
}

double BitReader::DD(double defaultValue)
{
    uint8_t b[8];
    std::memcpy(b, &defaultValue, 8);
    switch (BB()) {
    case 0: return defaultValue;
    case 1:  // the four low-order bytes replaced
        for (int i = 0; i < 4; ++i)
            b[i] = RC();
        break;
    case 2:  // bytes 4 and 5, then the four low-order bytes
        b[4] = RC();
        b[5] = RC();
        for (int i = 0; i < 4; ++i)
            b[i] = RC();
        break;
    default: return RD();
    }
    double d;
    std::memcpy(&d, b, 8);
    return d;
}

double BitReader::BT()
{
    if (m_version >= Version::R2000 && B())
        return 0.0;
    return BD();
}

Point3 BitReader::BE()
{
    if (m_version >= Version::R2000 && B())
        return {0.0, 0.0, 1.0};
    return BD3();
}

Point2 BitReader::RD2()
{
    Point2 p;
    p.x = RD();
    p.y = RD();
    return p;
}

Point3 BitReader::RD3()
{
    Point3 p;
    p.x = RD();
    p.y = RD();
    p.z = RD();
    return p;
}

Point2 BitReader::BD2()
{
    Point2 p;
    p.x = BD();
    p.y = BD();
    return p;
}

Point3 BitReader::BD3()
{
    Point3 p;
    p.x = BD();
    p.y = BD();
    p.z = BD();
    return p;
}

int32_t BitReader::MC()
{
    // Bytes of 7 value bits, low group first; the high bit continues; the last byte's 0x40 is the sign.
    uint32_t v = 0;
    for (int i = 0; i < 5; ++i) {
        uint8_t c = RC();
        if (!(c & 0x80)) {
            const bool negative = c & 0x40;
            c &= 0x3f;
            v |= uint32_t(c) << (7 * i);
            return negative ? -int32_t(v) : int32_t(v);
        }
        v |= uint32_t(c & 0x7f) << (7 * i);
    }
    throw FormatError(ErrorCode::BadObject, "modular char longer than 5 bytes at bit " + std::to_string(m_pos));
}

uint64_t BitReader::UMC()
{
    uint64_t v = 0;
    for (int i = 0; i < 9; ++i) {
        const uint8_t c = RC();
        v |= uint64_t(c & 0x7f) << (7 * i);
        if (!(c & 0x80))
            return v;
    }
    throw FormatError(ErrorCode::BadObject, "modular char longer than 9 bytes at bit " + std::to_string(m_pos));
}

uint32_t BitReader::MS()
{
    // Little-endian 16-bit words of 15 value bits; the high bit continues.
    uint32_t v = 0;
    for (int i = 0; i < 3; ++i) {
        const uint16_t w = RS();
        v |= uint32_t(w & 0x7fff) << (15 * i);
        if (!(w & 0x8000))
            return v;
    }
    throw FormatError(ErrorCode::BadObject, "modular short longer than 3 words at bit " + std::to_string(m_pos));
}

HandleRef BitReader::H()
{
    HandleRef h;
    const uint8_t head = RC();
    h.code = head >> 4;
    h.size = head & 0x0f;
    if (h.size > 8)
        throw FormatError(ErrorCode::BadObject, "handle of " + std::to_string(h.size) + " bytes at bit "
                                                    + std::to_string(m_pos - 8));
    for (unsigned i = 0; i < h.size; ++i)
        h.value = (h.value << 8) | RC();
    return h;
}

int BitReader::OT()
{
    if (m_version < Version::R2010)
        return uint16_t(BS());
    switch (BB()) {
    case 0: return RC();
    case 1: return 0x1f0 + RC();
    default: return RS();
    }
}

QByteArray BitReader::TVBytes()
{
    const int len = uint16_t(BS());
    if (len > kMaxTextLength)
        throw FormatError(ErrorCode::BadObject, "text length " + std::to_string(len) + " is implausible");
    need(uint64_t(len) * 8);
    QByteArray raw(len, Qt::Uninitialized);
    bytes(reinterpret_cast<uint8_t*>(raw.data()), size_t(len));
    // Stored texts often carry their terminating zero.
    const qsizetype nul = raw.indexOf('\0');
    if (nul >= 0)
        raw.truncate(nul);
    return raw;
}

QString BitReader::TV() { return QString::fromLatin1(TVBytes()); }

void BitReader::skipTV()
{
    const int len = uint16_t(BS());
    skipBits(uint64_t(len) * 8);
}

QString BitReader::TU()
{
    const int len = uint16_t(BS());
    if (len > kMaxTextLength)
        throw FormatError(ErrorCode::BadObject, "text length " + std::to_string(len) + " is implausible");
    need(uint64_t(len) * 16);
    QString s(len, Qt::Uninitialized);
    for (int i = 0; i < len; ++i)
        s[i] = QChar(RS());
    const qsizetype nul = s.indexOf(QChar(0));
    if (nul >= 0)
        s.truncate(nul);
    return s;
}

Color BitReader::CMC()
{
    Color c;
    c.index = BS();
    if (m_version >= Version::R2004) {
        const uint32_t v = uint32_t(BL());
        const uint8_t flags = RC();
        // The high byte says what the colour is: 0xC0 ByLayer, 0xC1 ByBlock, 0xC2 a true
        // colour, 0xC3 an index colour (in the low byte); the index field is then often 0.
        c.method = uint8_t(v >> 24);
        switch (c.method) {
        case 0xC0: c.index = 256; break;
        case 0xC1: c.index = 0; break;
        case 0xC2:
            c.hasRgb = true;
            c.rgb = v & 0xffffff;
            break;
        case 0xC3: c.index = int16_t(v & 0xff); break;
        default: break;
        }
        if (flags & 1)
            c.colorName = text();
        if (flags & 2)
            c.bookName = text();
    }
    return c;
}

Color BitReader::ENC()
{
    if (m_version < Version::R2004)
        return CMC();
    Color c;
    const uint16_t v = uint16_t(BS());
    c.index = int16_t(v & 0x1ff);
    // 0x8000: a true colour follows; 0x4000: a colour-book colour, whose values live in the
    // colour object the handle stream refers to (no true colour is stored inline then).
    if (v & 0x4000) {
        c.isReference = true;
    } else if (v & 0x8000) {
        const uint32_t rgb = uint32_t(BL());
        c.method = uint8_t(rgb >> 24);
        c.hasRgb = true;
        c.rgb = rgb & 0xffffff;
    }
    if (v & 0x2000) {
        c.hasTransparency = true;
        c.transparency = uint32_t(BL());
    }
    return c;
}

}  // namespace kit::dwg
