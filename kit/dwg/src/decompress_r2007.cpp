// The R2007 compression: literal runs stored in a shuffled byte order, and back references
// whose opcodes encode length and offset in four forms.
#include "kit/dwg/decompress.h"
#include "page_decoder.h"
#include "r2007_literals.h"

namespace kit::dwg {

namespace {

// How a literal run of 1..31 bytes is laid out: segments (source offset, size) written in order.
// Segments of 2 and 3 bytes are stored reversed; 16-byte segments with their 8-byte halves swapped;
// 1, 4 and 8 bytes as they are. Runs of 32 and more are copied as 32-byte blocks of two 16-byte
// segments (offset 16 first).
struct Segment {
    uint8_t offset;
    uint8_t size;
};
struct Layout {
    uint8_t count;
    Segment seg[5];
};
// clang-format off
constexpr Layout kLayouts[32] = {
    {0, {}},
    {1, {{0, 1}}},
    {1, {{0, 2}}},
    {1, {{0, 3}}},
    {1, {{0, 4}}},
    {2, {{4, 1}, {0, 4}}},
    {3, {{5, 1}, {1, 4}, {0, 1}}},
    {3, {{5, 2}, {1, 4}, {0, 1}}},
    {1, {{0, 8}}},
    {2, {{8, 1}, {0, 8}}},
    {3, {{9, 1}, {1, 8}, {0, 1}}},
    {3, {{9, 2}, {1, 8}, {0, 1}}},
    {2, {{8, 4}, {0, 8}}},
    {3, {{12, 1}, {8, 4}, {0, 8}}},
    {4, {{13, 1}, {9, 4}, {1, 8}, {0, 1}}},
    {4, {{13, 2}, {9, 4}, {1, 8}, {0, 1}}},
    {1, {{0, 16}}},
    {3, {{9, 8}, {8, 1}, {0, 8}}},
    {3, {{17, 1}, {1, 16}, {0, 1}}},
    {2, {{16, 3}, {0, 16}}},
    {2, {{16, 4}, {0, 16}}},
    {3, {{20, 1}, {16, 4}, {0, 16}}},
    {3, {{20, 2}, {16, 4}, {0, 16}}},
    {3, {{20, 3}, {16, 4}, {0, 16}}},
    {2, {{16, 8}, {0, 16}}},
    {3, {{17, 8}, {16, 1}, {0, 16}}},
    {4, {{25, 1}, {17, 8}, {16, 1}, {0, 16}}},
    {4, {{25, 2}, {17, 8}, {16, 1}, {0, 16}}},
    {3, {{24, 4}, {16, 8}, {0, 16}}},
    {4, {{28, 1}, {24, 4}, {16, 8}, {0, 16}}},
    {4, {{28, 2}, {24, 4}, {16, 8}, {0, 16}}},
    {5, {{30, 1}, {26, 4}, {18, 8}, {2, 16}, {0, 2}}},
};
// clang-format on

class Decoder : detail::PageDecoder {
public:
    Decoder(const uint8_t* src, size_t srcSize, uint8_t* out, size_t outSize)
        : PageDecoder(src, srcSize, out, outSize, "input ends inside an instruction")
    {
    }

    size_t run()
    {
        if (m_src >= m_end)
            return 0;
        uint8_t op = next();
        size_t literal = 0;
        if ((op & 0xF0) == 0x20) {
            skip(2);
            literal = next() & 7;
            if (literal == 0)
                fail("zero literal length");
        }
        while (m_src < m_end) {
            if (literal == 0)
                literal = literalLength(op);
            copyLiteral(literal);
            literal = 0;
            if (m_src >= m_end)
                break;
            op = next();
            size_t offset = 0;
            size_t length = 0;
            instruction(op, offset, length);
            while (true) {
                copyBack(offset, length);
                literal = op & 7;
                if (literal != 0 || m_src >= m_end)
                    break;
                op = next();
                if ((op >> 4) == 0)
                    break;
                if ((op >> 4) == 0x0F)
                    op &= 0x0F;
                instruction(op, offset, length);
            }
        }
        return m_pos;
    }

private:
    void skip(size_t n)
    {
        if (n > size_t(m_end - m_src))
            fail("input ends inside an instruction");
        m_src += n;
    }

    size_t literalLength(uint8_t op)
    {
        size_t length = size_t(op) + 8;
        if (length == 0x17) {
            size_t n = next();
            length += n;
            if (n == 0xFF) {
                do {
                    n = next();
                    n |= size_t(next()) << 8;
                    length += n;
                    if (length > m_outSize)
                        fail("literal run longer than the page");
                } while (n == 0xFFFF);
            }
        }
        return length;
    }

    void instruction(uint8_t& op, size_t& offset, size_t& length)
    {
        switch (op >> 4) {
        case 0:
            length = (op & 0x0F) + 0x13;
            offset = next();
            op = next();
            length += (op >> 3) & 0x10;
            offset += (size_t(op & 0x78) << 5) + 1;
            break;
        case 1:
            length = (op & 0x0F) + 3;
            offset = next();
            op = next();
            offset += (size_t(op & 0xF8) << 5) + 1;
            break;
        case 2:
            offset = next();
            offset |= size_t(next()) << 8;
            length = op & 7;
            if ((op & 8) == 0) {
                op = next();
                length += op & 0xF8;
            } else {
                ++offset;
                length += size_t(next()) << 3;
                op = next();
                length += (size_t(op & 0xF8) << 8) + 0x100;
            }
            break;
        default:
            length = op >> 4;
            offset = op & 0x0F;
            op = next();
            offset += (size_t(op & 0xF8) << 1) + 1;
            break;
        }
    }

    void segment(const uint8_t* from, Segment s)
    {
        const uint8_t* p = from + s.offset;
        uint8_t* d = m_out + m_pos;
        switch (s.size) {
        case 2:
        case 3:
            for (unsigned i = 0; i < s.size; ++i)
                d[i] = p[s.size - 1 - i];
            break;
        case 16:
            for (unsigned i = 0; i < 8; ++i) {
                d[i] = p[8 + i];
                d[8 + i] = p[i];
            }
            break;
        default:
            for (unsigned i = 0; i < s.size; ++i)
                d[i] = p[i];
            break;
        }
        m_pos += s.size;
    }

    void copyLiteral(size_t n)
    {
        checkLiteral(n);
        while (n >= 32) {
            segment(m_src, {16, 16});
            segment(m_src, {0, 16});
            m_src += 32;
            n -= 32;
        }
        const Layout& l = kLayouts[n];
        for (unsigned i = 0; i < l.count; ++i)
            segment(m_src, l.seg[i]);
        m_src += n;
    }
};

}  // namespace

size_t decompressR2007(const uint8_t* src, size_t srcSize, uint8_t* out, size_t outSize)
{
    return Decoder(src, srcSize, out, outSize).run();
}

namespace detail {

void r2007LiteralSources(size_t n, uint8_t* from)
{
    const Layout whole{2, {{16, 16}, {0, 16}}};
    const Layout& l = n == 32 ? whole : kLayouts[n];
    size_t pos = 0;
    for (unsigned i = 0; i < l.count; ++i) {
        const Segment s = l.seg[i];
        for (unsigned k = 0; k < s.size; ++k) {
            unsigned at = k;  // the byte of the segment the decoder puts at pos + k
            if (s.size == 2 || s.size == 3)
                at = s.size - 1 - k;
            else if (s.size == 16)
                at = k ^ 8;
            from[pos + k] = uint8_t(s.offset + at);
        }
        pos += s.size;
    }
}

}  // namespace detail

}  // namespace kit::dwg
