// Both page decompressors on small hand-made streams, and their refusal of malformed ones.
#include <gtest/gtest.h>

#include <QByteArray>

#include "kit/dwg/decompress.h"
#include "kit/dwg/format_error.h"

using namespace kit::dwg;

namespace {

using Fn = size_t (*)(const uint8_t*, size_t, uint8_t*, size_t);

QByteArray run(Fn fn, const QByteArray& in, size_t outSize = 64)
{
    QByteArray out(qsizetype(outSize), '\0');
    const size_t n = fn(reinterpret_cast<const uint8_t*>(in.constData()), size_t(in.size()),
                        reinterpret_cast<uint8_t*>(out.data()), outSize);
    out.truncate(qsizetype(n));
    return out;
}

QByteArray bytes(std::initializer_list<int> b)
{
    QByteArray out;
    for (int c : b)
        out.append(char(c));
    return out;
}

}  // namespace

TEST(DwgDecompressR2004, DecodesLiteralsAndBackReferences)
{
    struct Case {
        const char* what;
        QByteArray in;
        QByteArray out;
    } cases[] = {
        // First byte 0x02: a literal run of 2 + 3 bytes; 0x11 ends.
        {"literal", bytes({0x02}) + "HELLO" + bytes({0x11}), "HELLO"},
        // A literal length of 0x00 continues: 0x0F + 0x01 + 3 = 19 bytes.
        {"long literal", bytes({0x00, 0x01}) + "0123456789abcdefghi" + bytes({0x11}), "0123456789abcdefghi"},
        // 0x5C 0x00: copy (5 - 1) = 4 bytes from offset ((0x5C >> 2) & 3 | 0 << 2) + 1 = 4.
        {"short back reference", bytes({0x01}) + "abcd" + bytes({0x5C, 0x00, 0x11}), "abcdabcd"},
        // Overlapping copy of 7 - 1 = 6 bytes from offset 1; the low two bits add one literal.
        {"run with trailing literals", bytes({0x01}) + "wxyz" + bytes({0x71, 0x00}) + "!" + bytes({0x11}),
         "wxyzzzzzzz!"},
        // 0x21: copy 1 + 2 = 3 bytes from a two-byte offset ((0x0C >> 2) | 0 << 6) + 1 = 4.
        {"two-byte offset", bytes({0x01}) + "abcd" + bytes({0x21, 0x0C, 0x00, 0x11}), "abcdabc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(run(decompressR2004, c.in), c.out);
    }
}

TEST(DwgDecompressR2004, RejectsMalformedStreams)
{
    const QByteArray cases[] = {
        QByteArray(),                                          // empty
        bytes({0x02}) + "HEL",                                 // literal past the input
        bytes({0x02}) + "HELLO",                               // no end marker
        bytes({0x01}) + "abcd" + bytes({0x5C, 0x10, 0x11}),    // reference before the start
        bytes({0x01}) + "abcd" + bytes({0x20, 0x00, 0x00}),    // long count never ends
        bytes({0x00, 0x00, 0x00, 0x00}),                       // literal length running off
    };
    for (const QByteArray& in : cases)
        EXPECT_THROW(run(decompressR2004, in), FormatError) << in.toHex().constData();
    // Output larger than the page.
    EXPECT_THROW(run(decompressR2004, bytes({0x02}) + "HELLO" + bytes({0x11}), 4), FormatError);
    EXPECT_THROW(run(decompressR2004, bytes({0x01}) + "abcd" + bytes({0x5C, 0x00, 0x11}), 6), FormatError);
}

TEST(DwgDecompressR2007, DecodesLiteralsAndBackReferences)
{
    struct Case {
        const char* what;
        QByteArray in;
        QByteArray out;
    } cases[] = {
        // Opcode 0x00: a literal run of 0 + 8 bytes, stored as they are.
        {"eight literals", bytes({0x00}) + "abcdefgh", "abcdefgh"},
        // Nine literals: the ninth byte is stored last but comes first.
        {"nine literals", bytes({0x01}) + "123456789", "912345678"},
        // Sixteen literals: the 8-byte halves are swapped.
        {"sixteen literals", bytes({0x08}) + "ABCDEFGHabcdefgh", "abcdefghABCDEFGH"},
        // After the literals, 0x37 0x00 copies 3 bytes from offset 7 + 1 = 8.
        {"back reference", bytes({0x00}) + "abcdefgh" + bytes({0x37, 0x00}), "abcdefghabc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(run(decompressR2007, c.in), c.out);
    }
}

TEST(DwgDecompressR2007, RejectsMalformedStreams)
{
    const QByteArray cases[] = {
        bytes({0x00}) + "abc",                                // literal past the input
        bytes({0x00}) + "abcdefgh" + bytes({0x37, 0xF8}),     // reference before the start
        bytes({0x00}) + "abcdefgh" + bytes({0x37}),           // instruction cut short
        bytes({0x20, 0x00, 0x00, 0x00}),                      // zero first literal length
    };
    for (const QByteArray& in : cases)
        EXPECT_THROW(run(decompressR2007, in), FormatError) << in.toHex().constData();
    EXPECT_THROW(run(decompressR2007, bytes({0x00}) + "abcdefgh", 4), FormatError);
}

// What the R2007 encoder writes decodes to its input, for data taking every literal and reference
// form: literal runs of every length class (short first run, runs after references, runs past the
// one- and two-byte length extensions), overlapping runs, references near and far (past 512, 4096
// and 8192 bytes back) and long ones (past 255 and 50 bytes), repeats after long stretches without
// any. Data with repeats comes out shorter.
TEST(DwgCompressR2007, RoundTripsEveryForm)
{
    auto noise = [](qsizetype n, uint32_t seed) {
        QByteArray b(n, '\0');
        for (qsizetype i = 0; i < n; ++i) {
            seed = seed * 1103515245u + 12345u;
            b[i] = char(seed >> 23);
        }
        return b;
    };
    const QByteArray text = "LINE 0 10 20 30 AcDbEntity AcDbLine layer 0 colour 7 ";
    struct Case {
        const char* what;
        QByteArray in;
        bool shrinks;
    } cases[] = {
        {"empty", QByteArray(), false},
        {"three bytes", "abc", false},
        {"short first run", "abcabcabcabcabcabcabcabc", true},
        {"one run of each short length", "x1xx2xxx3xxxx4xxxxx5xxxxxx6xxxxxxx7xxxxxxxx8", false},
        {"repeated text", text.repeated(200), true},
        {"zeros", QByteArray(0x7400, '\0'), true},
        {"noise", noise(0x7400, 1), false},
        {"noise runs between repeats", (noise(9, 2) + text + noise(30, 3) + text + noise(300, 4) + text
                                        + noise(70000 - 4 * text.size(), 5) + text).left(0xFFFF),
         true},
        {"far references", noise(600, 6) + noise(5000, 7) + noise(600, 6) + noise(9000, 8) + noise(600, 6)
                               + noise(3000, 9) + noise(40, 6),
         true},
        {"short references far back", noise(10, 15) + QByteArray(1000, 'a') + noise(10, 15) + QByteArray(6000, 'b')
                                           + noise(16, 15) + QByteArray(10000, 'c') + noise(12, 15),
         true},
        {"middle lengths", noise(64, 10) + noise(5, 11) + noise(20, 10) + noise(7, 12) + noise(50, 10)
                               + noise(3, 13) + noise(51, 10) + noise(9, 14) + noise(18, 10),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray packed = "keep";
        compressR2007(reinterpret_cast<const uint8_t*>(c.in.constData()), size_t(c.in.size()), packed);
        ASSERT_TRUE(packed.startsWith("keep"));  // appended
        packed.remove(0, 4);
        if (c.shrinks)
            EXPECT_LT(packed.size(), c.in.size());
        EXPECT_EQ(run(decompressR2007, packed, size_t(c.in.size())), c.in);
    }
}

// The R2004 encoder: what it makes decodes to the input, for data that takes every form of
// reference (near, up to 0x4000 and up to 0xBFFF back, short and extended lengths) and every
// length of literal run; data that repeats comes out smaller.
TEST(DwgCompressR2004, DecodesToItsInput)
{
    uint32_t seed = 12345;
    auto random = [&seed] { return uint8_t((seed = seed * 1103515245u + 12345u) >> 16); };
    QByteArray noise;
    for (int i = 0; i < 0x9000; ++i)
        noise.append(char(random()));
    QByteArray mixed;
    for (int i = 0; i < 200; ++i)
        mixed += noise.mid(i * 7, i % 23) + QByteArray("LINE\0AcDbEntity", 15).left(3 + i % 13);
    const struct Case {
        const char* name;
        QByteArray data;
    } cases[] = {
        {"four bytes", QByteArray("abcd")},
        {"a repeat in the last bytes", QByteArray("abcabca")},
        {"noise", noise.left(0x7400)},
        {"one byte repeated", QByteArray(0x7400, 'x')},
        {"short repeats with literals between", mixed},
        {"repeats 0x2000 back", noise.left(0x2000) + noise.left(0x2000)},
        {"repeats 0x6000 back", noise.left(0x6000) + noise.left(0x1400)},
        {"repeats 0xB000 back", noise.left(0xB000) + noise.left(0x300)},
        {"a long literal run then a repeat", noise.left(600) + noise.left(600)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray packed;
        compressR2004(reinterpret_cast<const uint8_t*>(c.data.constData()), size_t(c.data.size()), packed);
        EXPECT_EQ(run(decompressR2004, packed, size_t(c.data.size())), c.data);
    }
    QByteArray packed;
    const QByteArray same(0x7400, 'x');
    compressR2004(reinterpret_cast<const uint8_t*>(same.constData()), size_t(same.size()), packed);
    EXPECT_LT(packed.size(), same.size() / 100);
    packed.clear();
    compressR2004(nullptr, 0, packed);
    EXPECT_EQ(packed, bytes({0x11}));
}
