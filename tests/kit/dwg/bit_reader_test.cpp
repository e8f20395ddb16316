// The bit codes on hand-made bit strings, the checksums on known vectors, and reads past the end.
#include <gtest/gtest.h>

#include <QVariant>
#include <functional>
#include <cmath>
#include <cstring>
#include <map>

#include "bit_writer.h"
#include "kit/dwg/bit_reader.h"
#include "kit/dwg/bit_writer.h"
#include "kit/dwg/crc.h"
#include "kit/dwg/format_error.h"

using namespace kit::dwg;

namespace {

struct Case {
    const char* what;
    Version version;
    QString bits;
    std::function<QVariant(BitReader&)> read;
    QVariant expected;
    int consumedBits;
};

QString le16(unsigned v) { return byteBits(v) + byteBits(v >> 8); }
QString le32(uint32_t v) { return le16(v) + le16(v >> 16); }
QString le64(uint64_t v) { return le32(uint32_t(v)) + le32(uint32_t(v >> 32)); }
uint64_t rawOf(double d)
{
    uint64_t u;
    std::memcpy(&u, &d, 8);
    return u;
}

QVariant point(const Point3& p) { return QString("%1,%2,%3").arg(p.x).arg(p.y).arg(p.z); }

using Write = std::function<void(BitWriter&)>;

// The writing direction of the cases below: what writes each case's value. Cases whose bits
// hold a form the writer never chooses have none: the raw-short object type (a shorter form
// exists) and the TU without its terminating zero (the writer stores it, as TV).
const std::map<QString, Write>& writes()
{
    static const std::map<QString, Write> w = {
        {"B one", [](BitWriter& b) { b.B(true); }},
        {"BB", [](BitWriter& b) { b.BB(2); }},
        {"3B stops at zero", [](BitWriter& b) { b.threeB(2); }},
        {"3B full", [](BitWriter& b) { b.threeB(7); }},
        {"BS raw short", [](BitWriter& b) { b.BS(0x1234); }},
        {"BS byte", [](BitWriter& b) { b.BS(200); }},
        {"BS zero", [](BitWriter& b) { b.BS(0); }},
        {"BS 256", [](BitWriter& b) { b.BS(256); }},
        {"BL raw long", [](BitWriter& b) { b.BL(0x01020304); }},
        {"BL byte", [](BitWriter& b) { b.BL(7); }},
        {"BL zero", [](BitWriter& b) { b.BL(0); }},
        {"BD raw", [](BitWriter& b) { b.BD(2.5); }},
        {"BD one", [](BitWriter& b) { b.BD(1.0); }},
        {"BD zero", [](BitWriter& b) { b.BD(0.0); }},
        {"BLL two bytes", [](BitWriter& b) { b.BLL(0x1234); }},
        {"RC unaligned", [](BitWriter& b) { b.B(true); b.RC(0xA5); }},
        {"RS", [](BitWriter& b) { b.RS(0xBEEF); }},
        {"RL", [](BitWriter& b) { b.RL(0xDEADBEEF); }},
        {"RD", [](BitWriter& b) { b.RD(-0.125); }},
        {"MC one byte", [](BitWriter& b) { b.MC(63); }},
        {"MC negative", [](BitWriter& b) { b.MC(-5); }},
        {"MC two bytes", [](BitWriter& b) { b.MC(130); }},
        {"UMC two bytes", [](BitWriter& b) { b.UMC(0x3FFF); }},
        {"MS one word", [](BitWriter& b) { b.MS(0x1234); }},
        {"MS two words", [](BitWriter& b) { b.MS(1 + (2 << 15)); }},
        {"H absolute", [](BitWriter& b) { b.H(5, 0x12C); }},
        {"H relative +offset", [](BitWriter& b) { b.H(0xA, 0x10); }},
        {"H next", [](BitWriter& b) { b.H(6, 0); }},
        {"TV", [](BitWriter& b) { b.TV("ab"); }},
        {"DD default", [](BitWriter& b) { b.DD(3.0, 3.0); }},
        {"DD full", [](BitWriter& b) { b.DD(-7.5, 3.0); }},
        {"DD patch low four", [](BitWriter& b) {
             const uint64_t raw = 0x3FF800009ABCDEF0ull;
             double d;
             std::memcpy(&d, &raw, 8);
             b.DD(d, 1.5);
         }},
        {"DD patch six", [](BitWriter& b) {
             const uint64_t raw = 0x3FF812349ABCDEF0ull;
             double d;
             std::memcpy(&d, &raw, 8);
             b.DD(d, 1.5);
         }},
        {"BT zero bit", [](BitWriter& b) { b.BT(0.0); }},
        {"BT value", [](BitWriter& b) { b.BT(1.0); }},
        {"BT before R2000 is BD", [](BitWriter& b) { b.BT(1.0); }},
        {"BE default", [](BitWriter& b) { b.BE({0, 0, 1}); }},
        {"BE explicit", [](BitWriter& b) { b.BE({1, 0, 0}); }},
        {"BE before R2000 is 3BD", [](BitWriter& b) { b.BE({0, 0, 1}); }},
        {"OT before R2010 is BS", [](BitWriter& b) { b.OT(77); }},
        {"OT byte", [](BitWriter& b) { b.OT(19); }},
        {"OT byte + 0x1F0", [](BitWriter& b) { b.OT(0x1F3); }},
        {"CMC index", [](BitWriter& b) { Color c; c.index = 5; b.CMC(c); }},
        {"CMC true colour", [](BitWriter& b) { Color c; c.hasRgb = true; c.rgb = 0x102030; b.CMC(c); }},
        {"CMC index in the colour value", [](BitWriter& b) { Color c; c.index = 193; b.CMC(c); }},
        {"CMC ByLayer in the colour value", [](BitWriter& b) { Color c; b.CMC(c); }},
        {"ENC rgb + transparency", [](BitWriter& b) {
             Color c;
             c.index = 7;
             c.hasRgb = true;
             c.rgb = 0x010203;
             c.hasTransparency = true;
             c.transparency = 9;
             b.ENC(c);
         }},
        {"ENC colour-book reference", [](BitWriter& b) { Color c; c.index = 42; c.isReference = true; b.ENC(c); }},
    };
    return w;
}

// The first consumedBits bits of a buffer as a "0101" text.
QString bitText(const QByteArray& bytes, int n)
{
    QString s;
    for (int i = 0; i < n && i / 8 < bytes.size(); ++i)
        s += (uint8_t(bytes[i / 8]) >> (7 - i % 8)) & 1 ? u'1' : u'0';
    return s;
}

}  // namespace

TEST(DwgBitReader, DecodesEveryBitCode)
{
    const Version R2000 = Version::R2000, R14 = Version::R14, R2010 = Version::R2010, R2004 = Version::R2004,
                  R2007 = Version::R2007;
    const Case cases[] = {
        {"B one", R2000, "1", [](BitReader& r) { return QVariant(r.B()); }, true, 1},
        {"BB", R2000, "10", [](BitReader& r) { return QVariant(r.BB()); }, 2, 2},
        {"3B stops at zero", R2000, "10", [](BitReader& r) { return QVariant(r.threeB()); }, 2, 2},
        {"3B full", R2000, "111", [](BitReader& r) { return QVariant(r.threeB()); }, 7, 3},
        {"BS raw short", R2000, "00" + le16(0x1234), [](BitReader& r) { return QVariant(r.BS()); }, 0x1234, 18},
        {"BS byte", R2000, "01" + byteBits(200), [](BitReader& r) { return QVariant(r.BS()); }, 200, 10},
        {"BS zero", R2000, "10", [](BitReader& r) { return QVariant(r.BS()); }, 0, 2},
        {"BS 256", R2000, "11", [](BitReader& r) { return QVariant(r.BS()); }, 256, 2},
        {"BL raw long", R2000, "00" + le32(0x01020304), [](BitReader& r) { return QVariant(r.BL()); }, 0x01020304, 34},
        {"BL byte", R2000, "01" + byteBits(7), [](BitReader& r) { return QVariant(r.BL()); }, 7, 10},
        {"BL zero", R2000, "10", [](BitReader& r) { return QVariant(r.BL()); }, 0, 2},
        {"BD raw", R2000, "00" + le64(rawOf(2.5)), [](BitReader& r) { return QVariant(r.BD()); }, 2.5, 66},
        {"BD one", R2000, "01", [](BitReader& r) { return QVariant(r.BD()); }, 1.0, 2},
        {"BD zero", R2000, "10", [](BitReader& r) { return QVariant(r.BD()); }, 0.0, 2},
        {"BLL two bytes", R2010, "010" + byteBits(0x34) + byteBits(0x12),
         [](BitReader& r) { return QVariant(qulonglong(r.BLL())); }, 0x1234, 19},
        {"RC unaligned", R2000, "1" + byteBits(0xA5), [](BitReader& r) { r.B(); return QVariant(r.RC()); }, 0xA5, 9},
        {"RS", R2000, le16(0xBEEF), [](BitReader& r) { return QVariant(r.RS()); }, 0xBEEF, 16},
        {"RL", R2000, le32(0xDEADBEEF), [](BitReader& r) { return QVariant(r.RL()); }, 0xDEADBEEFu, 32},
        {"RD", R2000, le64(rawOf(-0.125)), [](BitReader& r) { return QVariant(r.RD()); }, -0.125, 64},
        {"MC one byte", R2000, byteBits(0x3F), [](BitReader& r) { return QVariant(r.MC()); }, 63, 8},
        {"MC negative", R2000, byteBits(0x45), [](BitReader& r) { return QVariant(r.MC()); }, -5, 8},
        {"MC two bytes", R2000, byteBits(0x82) + byteBits(0x01), [](BitReader& r) { return QVariant(r.MC()); }, 130, 16},
        {"UMC two bytes", R2000, byteBits(0xFF) + byteBits(0x7F),
         [](BitReader& r) { return QVariant(qulonglong(r.UMC())); }, 0x3FFF, 16},
        {"MS one word", R2000, le16(0x1234), [](BitReader& r) { return QVariant(r.MS()); }, 0x1234, 16},
        {"MS two words", R2000, le16(0x8001) + le16(0x0002),
         [](BitReader& r) { return QVariant(r.MS()); }, 1 + (2 << 15), 32},
        {"H absolute", R2000, byteBits(0x52) + byteBits(0x01) + byteBits(0x2C),
         [](BitReader& r) {
             const HandleRef h = r.H();
             return QVariant(QString("%1/%2").arg(h.code).arg(h.value, 0, 16));
         },
         "5/12c", 24},
        {"H relative +offset", R2000, byteBits(0xA1) + byteBits(0x10),
         [](BitReader& r) { return QVariant(qulonglong(r.H().absolute(0x100))); }, 0x110, 16},
        {"H next", R2000, byteBits(0x60), [](BitReader& r) { return QVariant(qulonglong(r.H().absolute(0x100))); }, 0x101, 8},
        {"TV", R2000, "01" + byteBits(3) + byteBits('a') + byteBits('b') + byteBits(0),
         [](BitReader& r) { return QVariant(r.TV()); }, "ab", 34},
        {"TU", R2007, "01" + byteBits(2) + le16(0x00E4) + le16(0x20AC),
         [](BitReader& r) { return QVariant(r.TU()); }, QString::fromUtf8("ä€"), 42},
        {"DD default", R2000, "00", [](BitReader& r) { return QVariant(r.DD(3.0)); }, 3.0, 2},
        {"DD full", R2000, "11" + le64(rawOf(-7.5)), [](BitReader& r) { return QVariant(r.DD(3.0)); }, -7.5, 66},
        // 1.5 is 0x3FF8000000000000; the patched forms keep its two high bytes.
        {"DD patch low four", R2000, "01" + le32(0x9ABCDEF0u),
         [](BitReader& r) { return QVariant(qulonglong(rawOf(r.DD(1.5)))); }, qulonglong(0x3FF800009ABCDEF0ull), 34},
        {"DD patch six", R2000, "10" + byteBits(0x34) + byteBits(0x12) + le32(0x9ABCDEF0u),
         [](BitReader& r) { return QVariant(qulonglong(rawOf(r.DD(1.5)))); }, qulonglong(0x3FF812349ABCDEF0ull), 50},
        {"BT zero bit", R2000, "1", [](BitReader& r) { return QVariant(r.BT()); }, 0.0, 1},
        {"BT value", R2000, "0 01", [](BitReader& r) { return QVariant(r.BT()); }, 1.0, 3},
        {"BT before R2000 is BD", R14, "01", [](BitReader& r) { return QVariant(r.BT()); }, 1.0, 2},
        {"BE default", R2000, "1", [](BitReader& r) { return point(r.BE()); }, "0,0,1", 1},
        {"BE explicit", R2000, "0 01 10 10", [](BitReader& r) { return point(r.BE()); }, "1,0,0", 7},
        {"BE before R2000 is 3BD", R14, "10 10 01", [](BitReader& r) { return point(r.BE()); }, "0,0,1", 6},
        {"OT before R2010 is BS", R2000, "01" + byteBits(77), [](BitReader& r) { return QVariant(r.OT()); }, 77, 10},
        {"OT byte", R2010, "00" + byteBits(19), [](BitReader& r) { return QVariant(r.OT()); }, 19, 10},
        {"OT byte + 0x1F0", R2010, "01" + byteBits(3), [](BitReader& r) { return QVariant(r.OT()); }, 0x1F3, 10},
        {"OT raw short", R2010, "10" + le16(500), [](BitReader& r) { return QVariant(r.OT()); }, 500, 18},
        {"CMC index", R14, "01" + byteBits(5), [](BitReader& r) { return QVariant(r.CMC().index); }, 5, 10},
        {"CMC true colour", R2004, "10" "00" + le32(0xC2102030) + byteBits(0),
         [](BitReader& r) {
             const Color c = r.CMC();
             return QVariant(c.hasRgb ? int(c.rgb) : -1);
         },
         0x102030, 44},
        {"CMC index in the colour value", R2004, "10" "00" + le32(0xC30000C1) + byteBits(0),
         [](BitReader& r) { return QVariant(r.CMC().index); }, 193, 44},
        {"CMC ByLayer in the colour value", R2004, "10" "00" + le32(0xC0000000) + byteBits(0),
         [](BitReader& r) { return QVariant(r.CMC().index); }, 256, 44},
        {"ENC rgb + transparency", R2004, "00" + le16(0xA000 | 7) + "00" + le32(0xC2010203) + "01" + byteBits(9),
         [](BitReader& r) {
             const Color c = r.ENC();
             return QVariant(QString("%1 %2 %3").arg(c.index).arg(c.rgb, 0, 16).arg(c.transparency));
         },
         "7 10203 9", 62},
        // A colour-book colour keeps its values in a colour object: no true colour inline.
        {"ENC colour-book reference", R2004, "00" + le16(0xC000 | 42) + "01",
         [](BitReader& r) {
             const Color c = r.ENC();
             return QVariant(QString("%1 %2 %3").arg(c.index).arg(c.isReference).arg(c.hasRgb));
         },
         "42 1 0", 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray bytes = bitsToBytes(c.bits);
        BitReader r(bytes, c.version);
        EXPECT_EQ(c.read(r), c.expected);
        EXPECT_EQ(int(r.position()), c.consumedBits);
        // The other direction: writing the value gives the same bits.
        const auto w = writes().find(c.what);
        if (w == writes().end())
            continue;
        BitWriter writer(c.version);
        w->second(writer);
        EXPECT_EQ(int(writer.position()), c.consumedBits);
        EXPECT_EQ(bitText(writer.bytes(), c.consumedBits), bitText(bytes, c.consumedBits));
    }
    // Every case but the two in forms the writer does not choose has its writing direction.
    EXPECT_EQ(writes().size(), std::size(cases) - 2);
}

TEST(DwgBitWriter, ReadsBackWhatItWrites)
{
    // Values across every code's forms, written in sequence and read back unaligned.
    for (const Version v : {Version::R14, Version::R2000, Version::R2004, Version::R2007, Version::R2010}) {
        SCOPED_TRACE(releaseCode(v).toStdString());
        BitWriter w(v);
        w.B(true);
        const int16_t shorts[] = {0, 1, 255, 256, 257, -1, 32767};
        const int32_t longs[] = {0, 1, 255, 256, -1, 0x7fffffff};
        const double doubles[] = {0.0, 1.0, -0.0, 3.25, 1e300, -2.0};
        const uint64_t handles[] = {0, 1, 0xff, 0x100, 0x123456789Aull};
        const int32_t mcs[] = {0, 63, 64, -64, 8191, -1000000, 0x7ffffff};
        for (int16_t s : shorts) w.BS(s);
        for (int32_t l : longs) w.BL(l);
        for (double d : doubles) w.BD(d), w.DD(d, 3.25), w.BT(d);
        for (uint64_t h : handles) w.H(4, h), w.BLL(h), w.UMC(h);
        for (int32_t m : mcs) w.MC(m), w.MS(uint32_t(m) & 0x3fffffff);
        w.BE({0, 0, 1});
        w.BE({0.5, 0, -1});
        w.text(QString::fromUtf8("Größe"));
        w.text(QString());
        for (int t : {0, 77, 0x1f3, 500, 0x2ef, 0x300}) w.OT(t);
        const QByteArray bytes = w.bytes();
        BitReader r(bytes, v);
        EXPECT_TRUE(r.B());
        for (int16_t s : shorts) EXPECT_EQ(r.BS(), s);
        for (int32_t l : longs) EXPECT_EQ(r.BL(), l);
        for (double d : doubles) {
            EXPECT_EQ(std::signbit(r.BD()), std::signbit(d));
            EXPECT_EQ(r.DD(3.25), d);
            EXPECT_EQ(r.BT(), d);
        }
        for (uint64_t h : handles) {
            const HandleRef ref = r.H();
            EXPECT_EQ(ref.code, 4);
            EXPECT_EQ(ref.value, h);
            EXPECT_EQ(r.BLL(), h);
            EXPECT_EQ(r.UMC(), h);
        }
        for (int32_t m : mcs) {
            EXPECT_EQ(r.MC(), m);
            EXPECT_EQ(r.MS(), uint32_t(m) & 0x3fffffff);
        }
        EXPECT_EQ(r.BE().z, 1.0);
        EXPECT_EQ(r.BE().x, 0.5);
        EXPECT_EQ(v >= Version::R2007 ? r.TU() : r.TV(), v >= Version::R2007 ? QString::fromUtf8("Größe") : QString::fromLatin1(QString::fromUtf8("Größe").toLatin1()));
        EXPECT_EQ(r.text(), QString());
        for (int t : {0, 77, 0x1f3, 500, 0x2ef, 0x300}) EXPECT_EQ(r.OT(), t);
        EXPECT_EQ(r.position(), w.position());
    }
}

TEST(DwgBitWriter, WideBitRunsAreTheirBitsOneByOne)
{
    // 57 to 64 bits go in with one store past the partial byte and the rest in the byte after:
    // at every bit offset they come out as the same bits written one at a time.
    const uint64_t value = 0xF0E1D2C3B4A59687ull;
    for (const unsigned n : {57u, 60u, 63u, 64u}) {
        for (unsigned offset = 0; offset < 8; ++offset) {
            SCOPED_TRACE(std::to_string(n) + " bits at bit " + std::to_string(offset));
            BitWriter whole(Version::R2000), single(Version::R2000);
            for (BitWriter* w : {&whole, &single})
                w->bits(0x55, offset);
            whole.bits(value, n);
            for (unsigned k = n; k-- > 0;)
                single.B((value >> k) & 1);
            whole.B(true);
            single.B(true);
            EXPECT_EQ(whole.position(), single.position());
            EXPECT_EQ(whole.bytes().toHex(), single.bytes().toHex());
        }
    }
}

TEST(DwgBitWriter, AWriterReusedAfterClearWritesWhatAFreshOneWrites)
{
    // A writer keeps its buffer from object to object without clearing it: the bytes past the
    // position hold what was written before. Every code, at every bit offset, must come out as
    // from a fresh writer, and so must unaligned runs of bytes that move the buffer.
    const QByteArray ones(300, char(0xFF));
    for (const auto& [name, write] : writes()) {
        for (int offset = 0; offset < 8; ++offset) {
            SCOPED_TRACE(name.toStdString() + " at bit " + std::to_string(offset));
            BitWriter fresh(Version::R2010), reused(Version::R2010);
            reused.bytes(ones);
            reused.clear();
            for (BitWriter* w : {&fresh, &reused}) {
                w->bits(0, unsigned(offset));
                write(*w);
                w->B(false);
                w->bytes(reinterpret_cast<const uint8_t*>("\x81\x42\x24\x18\x99\x66\xA5\x5A\x0F"), 9);
                w->alignByte();
            }
            EXPECT_EQ(reused.bytes().toHex(), fresh.bytes().toHex());
        }
    }
    BitWriter grown(Version::R2000);
    grown.B(true);
    grown.bytes(ones);  // past the first room: the buffer moves while the bytes are unaligned
    BitWriter copy = grown;
    const QByteArray expected = QByteArray(300, char(0xFF)) + QByteArray(1, char(0x80));
    EXPECT_EQ(grown.bytes(), expected);
    EXPECT_EQ(copy.bytes(), expected);
    BitWriter moved = std::move(copy);
    moved.RC(0x01);
    EXPECT_EQ(moved.bytes().right(2).toHex(), QByteArray("8080"));
    // Past a mebibyte the buffer moves into room of its own (whole huge pages): what it holds
    // moves with it.
    QByteArray large(3 << 19, '\0');
    for (qsizetype i = 0; i < large.size(); ++i)
        large[i] = char(i * 7 + i / 4096);
    BitWriter big(Version::R2000);
    big.bits(5, 3);
    for (qsizetype at = 0; at < large.size(); at += 4096)
        big.bytes(reinterpret_cast<const uint8_t*>(large.constData() + at), 4096);
    BitWriter reader(Version::R2000);
    reader.append(big);
    const QByteArray written = reader.bytes();
    ASSERT_EQ(written.size(), large.size() + 1);
    EXPECT_EQ(uint8_t(written[0]) >> 5, 5);
    bool same = true;
    for (qsizetype i = 0; i < large.size() && same; ++i)
        same = uint8_t((uint8_t(written[i]) << 3) | (uint8_t(written[i + 1]) >> 5)) == uint8_t(large[i]);
    EXPECT_TRUE(same);
}

TEST(DwgBitWriter, PatchesAndAppendsUnaligned)
{
    BitWriter a(Version::R2000), b(Version::R2000);
    a.bits(5, 3);
    const uint64_t at = a.position();
    a.RL(0);
    a.BD(2.5);
    a.patchRL(at, 0xCAFEBABE);
    b.bits(1, 1);
    b.BS(300);
    a.append(b);
    const QByteArray bytes = a.bytes();
    BitReader r(bytes, Version::R2000);
    EXPECT_EQ(r.bits(3), 5u);
    EXPECT_EQ(r.RL(), 0xCAFEBABEu);
    EXPECT_EQ(r.BD(), 2.5);
    EXPECT_TRUE(r.B());
    EXPECT_EQ(r.BS(), 300);
    EXPECT_EQ(r.position(), a.position());
}

// Byte runs written at every bit offset, of lengths below and past a few eight-byte steps, read
// back as they were, and the bits around them stay.
TEST(DwgBitWriter, ByteRunsAtEveryBitOffsetReadBack)
{
    QByteArray run(41, '\0');
    for (qsizetype i = 0; i < run.size(); ++i)
        run[i] = char(uint8_t(i * 73 + 19));
    for (unsigned offset = 0; offset < 8; ++offset)
        for (qsizetype n : {0, 1, 7, 8, 9, 16, 23, 41}) {
            SCOPED_TRACE(QStringLiteral("offset %1, %2 bytes").arg(offset).arg(n).toStdString());
            BitWriter w(Version::R2000);
            w.bits(0x5A >> (8 - offset), offset);
            w.bytes(reinterpret_cast<const uint8_t*>(run.constData()), size_t(n));
            w.bits(5, 3);
            const QByteArray bytes = w.bytes();
            BitReader r(bytes, Version::R2000);
            EXPECT_EQ(r.bits(offset), uint64_t(0x5A >> (8 - offset)));
            for (qsizetype i = 0; i < n; ++i)
                ASSERT_EQ(r.RC(), uint8_t(run[i])) << i;
            EXPECT_EQ(r.bits(3), 5u);
            EXPECT_EQ(r.position(), w.position());
        }
}

TEST(DwgBitReader, ReadingPastTheEndThrowsTruncated)
{
    const QByteArray one = bitsToBytes("01" + byteBits(9));  // BS needs 10 bits, buffer has 16
    const std::function<void(BitReader&)> reads[] = {
        [](BitReader& r) { r.RL(); },
        [](BitReader& r) { r.BS(); r.RS(); },
        [](BitReader& r) { r.skipBits(17); },
        [](BitReader& r) { r.seek(17); },
        [](BitReader& r) { r.BD(); r.BD(); r.BD(); r.BD(); r.BD(); r.BD(); r.BD(); r.BD(); r.BD(); },
    };
    for (const auto& read : reads) {
        BitReader r(one, Version::R2000);
        try {
            read(r);
            ADD_FAILURE() << "no error";
        } catch (const FormatError& e) {
            EXPECT_EQ(e.code(), ErrorCode::Truncated);
        }
    }
    // A narrowed end is honoured like the buffer end.
    BitReader r(one, Version::R2000);
    r.setEnd(4);
    EXPECT_THROW(r.RC(), FormatError);
    EXPECT_THROW(r.setEnd(17), FormatError);
}

TEST(DwgBitReader, RejectsImplausibleCodes)
{
    const QString cases[] = {
        "11",                               // BL code 3 does not exist
        byteBits(0x59) + QString(72, '0'),  // handle of 9 bytes
        byteBits(0x80).repeated(6),         // modular char that never ends
    };
    const std::function<void(BitReader&)> reads[] = {
        [](BitReader& r) { r.BL(); },
        [](BitReader& r) { r.H(); },
        [](BitReader& r) { r.MC(); },
    };
    for (int i = 0; i < 3; ++i) {
        const QByteArray bytes = bitsToBytes(cases[i]);
        BitReader r(bytes, Version::R2000);
        EXPECT_THROW(reads[i](r), FormatError) << i;
    }
}

TEST(DwgChecksums, MatchKnownVectors)
{
    const auto* s = reinterpret_cast<const uint8_t*>("123456789");
    EXPECT_EQ(crc8(0, s, 9), 0xBB3D);          // the reflected 0xA001 CRC, seed 0
    EXPECT_EQ(crc32(0, s, 9), 0xCBF43926u);    // standard CRC-32
    EXPECT_EQ(pageChecksum(0, s, 9), 0x091501DDu);  // sums 0x1DD and 0x915
    // The page checksum folds its sums modulo 0xFFF1 every 0x15B0 bytes.
    const QByteArray big(0x15B0 * 3 + 5, char(0xFF));
    uint64_t s1 = 0, s2 = 0;
    for (char c : big) {
        s1 += uint8_t(c);
        s2 += s1;
        s1 %= 0xFFF1;
        s2 %= 0xFFF1;
    }
    EXPECT_EQ(pageChecksum(0, reinterpret_cast<const uint8_t*>(big.constData()), size_t(big.size())),
              uint32_t((s2 << 16) | s1));
}
