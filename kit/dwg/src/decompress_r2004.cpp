// The LZ77 variant of R2004 and later: literal runs and back references with opcodes that encode
// a length and an offset; 0x11 ends the stream.
#include <cstring>

#include "kit/dwg/decompress.h"
#include "page_decoder.h"

namespace kit::dwg {

namespace {

class Decoder : detail::PageDecoder {
public:
    Decoder(const uint8_t* src, size_t srcSize, uint8_t* out, size_t outSize)
        : PageDecoder(src, srcSize, out, outSize, "input ends before the end marker")
    {
    }

    size_t run()
    {
        uint8_t op = next();
        if ((op & 0xF0) == 0)
            op = literal(literalLength(op) + 3);
        while (op != 0x11) {
            size_t count = 0;
            size_t offset = 0;
            if (op < 0x10 || op >= 0x40) {
                count = op >= 0x40 ? size_t(op >> 4) - 1 : 0;  // 0x00-0x0F here copy nothing
                const uint8_t op2 = next();
                offset = (((op >> 2) & 3) | (size_t(op2) << 2)) + 1;
            } else if (op < 0x20) {
                count = longCount(op & 7, 7);
                offset = size_t(op & 8) << 11;
                op = twoByteOffset(offset, 0x4000);
            } else {
                count = longCount(op & 0x1F, 0x1F);
                op = twoByteOffset(offset, 1);
            }
            if (count)
                copyBack(offset, count);
            size_t lits = op & 3;
            if (lits == 0) {
                op = next();
                if ((op & 0xF0) == 0)
                    lits = literalLength(op) + 3;
            }
            if (lits)
                op = literal(lits);
        }
        return m_pos;
    }

private:
    // A run length whose low bits are zero continues in following bytes: each 0x00 adds 0xFF, the
    // first non-zero byte adds itself and ends it.
    size_t extend(size_t base)
    {
        size_t n = base;
        uint8_t b;
        while ((b = next()) == 0) {
            n += 0xFF;
            if (n > m_outSize)
                fail("run longer than the page");
        }
        return n + b;
    }

    size_t literalLength(uint8_t op)
    {
        const size_t low = op & 0x0F;
        return low ? low : extend(0x0F);
    }

    size_t longCount(size_t bits, size_t mask) { return (bits ? bits : extend(mask)) + 2; }

    uint8_t twoByteOffset(size_t& offset, size_t add)
    {
        const uint8_t first = next();
        const uint8_t second = next();
        offset = (offset | (first >> 2) | (size_t(second) << 6)) + add;
        return first;
    }

    uint8_t literal(size_t n)
    {
        checkLiteral(n);
        std::memcpy(m_out + m_pos, m_src, n);
        m_pos += n;
        m_src += n;
        return next();
    }
};

}  // namespace

size_t decompressR2004(const uint8_t* src, size_t srcSize, uint8_t* out, size_t outSize)
{
    return Decoder(src, srcSize, out, outSize).run();
}

}  // namespace kit::dwg
