// The encoder of the R2004 LZ77 variant (the mirror of decompress_r2004.cpp): back references
// found through a hash of three bytes with a short chain of earlier places, literal runs between
// them. A run of up to three literals rides in the low bits of the reference before it; longer
// runs take an opcode of their own; 0x11 ends the stream.
#include <algorithm>
#include <vector>

#include "kit/dwg/decompress.h"
#include "kit/dwg/format_error.h"

namespace kit::dwg {

namespace {

constexpr size_t kNearOffset = 0x400;   // two-byte references (3 to 14 bytes long)
constexpr size_t kMidOffset = 0x4000;   // opcode 0x20 references
constexpr size_t kFarOffset = 0xBFFF;   // opcode 0x10 references
constexpr size_t kMaxLength = 0xFFFF;
constexpr int kHashBits = 15;
constexpr int kChainSteps = 8;
// Data that does not repeat is walked in growing steps (one more byte per 32 places without a
// reference): bit-packed object data mostly does not.
constexpr int kSkipShift = 5;

class Encoder {
public:
    explicit Encoder(QByteArray& out) : m_out(out) {}

    void run(const uint8_t* src, size_t size)
    {
        // The hash heads and chains stay with the thread from page to page (a file has many
        // pages; filling a fresh table for each cost more than compressing it). Places are
        // stored as base + place + 1, so entries of earlier pages (at most the base) read as
        // empty and the table is never cleared; the chain of a place is written before it is
        // read.
        struct Tables {
            std::vector<uint32_t> head;
            std::vector<uint32_t> previous;
            uint32_t base = 0;
        };
        static thread_local Tables t;
        if (t.head.empty() || uint64_t(t.base) + size + 2 >= 0xFFFFFFF0u) {
            t.head.assign(size_t(1) << kHashBits, 0);
            t.base = 0;
        }
        if (t.previous.size() < size)
            t.previous.resize(size);
        uint32_t* const head = t.head.data();
        uint32_t* const previous = t.previous.data();
        const uint32_t base = t.base;
        t.base += uint32_t(size) + 1;
        // The place an entry names on this page, -1 for none.
        auto placeOf = [base](uint32_t v) { return v > base ? int64_t(v - base - 1) : int64_t(-1); };
        auto hash = [src](size_t at) {
            const uint32_t v = uint32_t(src[at]) | (uint32_t(src[at + 1]) << 8) | (uint32_t(src[at + 2]) << 16);
            return (v * 2654435761u) >> (32 - kHashBits);
        };
        auto insert = [&](size_t at) {
            if (at + 3 > size)
                return;
            const uint32_t h = hash(at);
            previous[at] = head[h];
            head[h] = base + uint32_t(at) + 1;
        };
        size_t literalsFrom = 0;
        size_t pos = 0;
        size_t misses = 0;
        // The stream opens with a literal run of at least four bytes.
        for (; pos < std::min<size_t>(4, size); ++pos)
            insert(pos);
        while (pos + 3 <= size) {
            size_t bestLength = 0, bestOffset = 0;
            int64_t candidate = placeOf(head[hash(pos)]);
            const size_t most = std::min(kMaxLength, size - pos);
            for (int step = 0; step < kChainSteps && candidate >= 0; ++step) {
                const size_t offset = pos - size_t(candidate);
                if (offset > kFarOffset)
                    break;
                // A longer match must at least agree at the best one's length.
                if (bestLength && (bestLength >= most || src[size_t(candidate) + bestLength] != src[pos + bestLength])) {
                    candidate = placeOf(previous[size_t(candidate)]);
                    continue;
                }
                size_t n = 0;
                while (n < most && src[size_t(candidate) + n] == src[pos + n])
                    ++n;
                if (n > bestLength) {
                    bestLength = n;
                    bestOffset = offset;
                    if (n == most)
                        break;
                }
                candidate = placeOf(previous[size_t(candidate)]);
            }
            // A reference must save bytes: three-byte ones only in the two-byte form.
            if (bestLength < 3 || (bestLength == 3 && bestOffset > kNearOffset)) {
                insert(pos);
                pos += 1 + (misses++ >> kSkipShift);
                continue;
            }
            misses = 0;
            literals(src + literalsFrom, pos - literalsFrom);
            reference(bestOffset, bestLength);
            for (size_t k = 0; k < bestLength; ++k)
                insert(pos + k);
            pos += bestLength;
            literalsFrom = pos;
        }
        literals(src + literalsFrom, size - literalsFrom);
        m_out.push_back(char(0x11));
    }

private:
    void byte(size_t v) { m_out.push_back(char(uint8_t(v))); }

    // A count past what the opcode holds: each 0x00 adds 0xFF, the last byte (1 to 255) itself.
    void extend(size_t v)
    {
        while (v > 0xFF) {
            byte(0);
            v -= 0xFF;
        }
        byte(v);
    }

    void literals(const uint8_t* p, size_t n)
    {
        if (n == 0)
            return;
        if (m_lastOpcode >= 0 && n <= 3) {
            m_out[m_lastOpcode] = char(uint8_t(m_out[m_lastOpcode]) | n);
        } else if (n - 3 <= 0x0F) {
            byte(n - 3);
        } else {
            byte(0);
            extend(n - 3 - 0x0F);
        }
        m_out.append(reinterpret_cast<const char*>(p), qsizetype(n));
    }

    void reference(size_t offset, size_t length)
    {
        if (length <= 14 && offset <= kNearOffset) {
            byte(((length + 1) << 4) | (((offset - 1) & 3) << 2));
            m_lastOpcode = m_out.size() - 1;
            byte((offset - 1) >> 2);
            return;
        }
        const size_t count = length - 2;
        size_t rest;
        if (offset <= kMidOffset) {
            rest = offset - 1;
            if (count <= 0x1F) {
                byte(0x20 | count);
            } else {
                byte(0x20);
                extend(count - 0x1F);
            }
        } else {
            rest = offset - kMidOffset;
            const size_t high = (rest >> 14) & 1;
            if (count <= 7) {
                byte(0x10 | (high << 3) | count);  // never 0x11: those references are four bytes or longer
            } else {
                byte(0x10 | (high << 3));
                extend(count - 7);
            }
        }
        byte((rest & 0x3F) << 2);
        m_lastOpcode = m_out.size() - 1;
        byte((rest >> 6) & 0xFF);
    }

    QByteArray& m_out;
    qsizetype m_lastOpcode = -1;  // the byte whose low bits count the literals after a reference
};

}  // namespace

void compressR2004(const uint8_t* src, size_t size, QByteArray& out)
{
    // The first opcode cannot say fewer than four literals.
    if (size > 0 && size < 4)
        throw FormatError(ErrorCode::BadSection, "a compressed page needs at least 4 bytes");
    Encoder(out).run(src, size);
}

}  // namespace kit::dwg
