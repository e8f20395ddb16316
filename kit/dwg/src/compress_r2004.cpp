// The encoder of the R2004 LZ77 variant (the mirror of decompress_r2004.cpp): back references
// found through a hash of three bytes with a short chain of earlier places, literal runs between
// them. A run of up to three literals rides in the low bits of the reference before it; longer
// runs take an opcode of their own; 0x11 ends the stream.
#include <algorithm>
#include <cstring>
#include <vector>

#include "kit/dwg/decompress.h"
#include "kit/dwg/format_error.h"
#include "match_length.h"

namespace kit::dwg {

namespace {

constexpr size_t kNearOffset = 0x400;   // two-byte references (3 to 14 bytes long)
constexpr size_t kMidOffset = 0x4000;   // opcode 0x20 references
constexpr size_t kFarOffset = 0xBFFF;   // opcode 0x10 references
constexpr size_t kMaxLength = 0xFFFF;
constexpr int kHashBits = 15;
constexpr int kChainSteps = 4;
// The places of a match longer than this join the hash chains at its two ends only.
constexpr size_t kInsertAll = 8;
// Data that does not repeat is walked in growing steps (one more byte per 32 places without a
// reference): bit-packed object data mostly does not.
constexpr int kSkipShift = 5;

class Encoder {
public:
    // Writes into room the caller made: the stream is never longer than `worstSize`.
    explicit Encoder(uint8_t* out) : m_begin(out), m_out(out) {}

    static size_t worstSize(size_t size)
    {
        // Literals cost one opcode byte, plus one per 255 of a long run; a reference never takes
        // more bytes than it stands for, but one of length 3 to 0xFFFF may add its count bytes.
        return size + size / 128 + 16;
    }
    size_t written() const { return size_t(m_out - m_begin); }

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
        // The hash of the three bytes at a place; the fourth byte read is masked off (a place
        // three bytes before the end reads one byte before it: the caller stops four before).
        auto hash = [src](size_t at) {
            uint32_t v;
            std::memcpy(&v, src + at, 4);
            return ((v & 0xFFFFFFu) * 2654435761u) >> (32 - kHashBits);
        };
        auto hashAtEnd = [src](size_t at) {
            const uint32_t v = uint32_t(src[at]) | (uint32_t(src[at + 1]) << 8) | (uint32_t(src[at + 2]) << 16);
            return (v * 2654435761u) >> (32 - kHashBits);
        };
        // Places up to four bytes before the end take the fast hash, the last one the byte-wise.
        const size_t fastEnd = size >= 4 ? size - 3 : 0;
        auto insert = [&](size_t at) {
            if (at + 3 > size)
                return;
            const uint32_t h = at < fastEnd ? hash(at) : hashAtEnd(at);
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
            const uint32_t h = pos < fastEnd ? hash(pos) : hashAtEnd(pos);
            int64_t candidate = placeOf(head[h]);
            // The place goes into its chain now: its own search has read the chain's head.
            previous[pos] = head[h];
            head[h] = base + uint32_t(pos) + 1;
            const size_t most = std::min(kMaxLength, size - pos);
            for (int step = 0; step < kChainSteps && candidate >= 0; ++step) {
                const size_t offset = pos - size_t(candidate);
                if (offset > kFarOffset)
                    break;
                // A longer match must at least agree at the best one's length.
                if (!bestLength || src[size_t(candidate) + bestLength] == src[pos + bestLength]) {
                    const size_t n = detail::matchLength(src + size_t(candidate), src + pos, most);
                    if (n > bestLength) {
                        bestLength = n;
                        bestOffset = offset;
                        if (n == most)
                            break;
                    }
                }
                candidate = placeOf(previous[size_t(candidate)]);
            }
            // A reference must save bytes: three-byte ones only in the two-byte form.
            if (bestLength < 3 || (bestLength == 3 && bestOffset > kNearOffset)) {
                pos += 1 + (misses++ >> kSkipShift);
                continue;
            }
            misses = 0;
            literals(src + literalsFrom, pos - literalsFrom);
            reference(bestOffset, bestLength);
            // The places inside the match join the chains; of a long one (a run of one byte, a
            // repeated block) only its first and last bytes, which is where later matches of
            // such data start.
            if (bestLength <= kInsertAll) {
                for (size_t k = 1; k < bestLength; ++k)
                    insert(pos + k);
            } else {
                for (size_t k = 1; k < kInsertAll / 2; ++k)
                    insert(pos + k);
                for (size_t k = bestLength - kInsertAll / 2; k < bestLength; ++k)
                    insert(pos + k);
            }
            pos += bestLength;
            literalsFrom = pos;
        }
        literals(src + literalsFrom, size - literalsFrom);
        *m_out++ = 0x11;
    }

private:
    void byte(size_t v) { *m_out++ = uint8_t(v); }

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
        if (m_lastOpcode && n <= 3) {
            *m_lastOpcode |= uint8_t(n);
        } else if (n - 3 <= 0x0F) {
            byte(n - 3);
        } else {
            byte(0);
            extend(n - 3 - 0x0F);
        }
        std::memcpy(m_out, p, n);
        m_out += n;
    }

    void reference(size_t offset, size_t length)
    {
        if (length <= 14 && offset <= kNearOffset) {
            m_lastOpcode = m_out;
            byte(((length + 1) << 4) | (((offset - 1) & 3) << 2));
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
        m_lastOpcode = m_out;
        byte((rest & 0x3F) << 2);
        byte((rest >> 6) & 0xFF);
    }

    uint8_t* const m_begin;
    uint8_t* m_out;
    uint8_t* m_lastOpcode = nullptr;  // the byte whose low bits count the literals after a reference
};

}  // namespace

void compressR2004(const uint8_t* src, size_t size, QByteArray& out)
{
    // The first opcode cannot say fewer than four literals.
    if (size > 0 && size < 4)
        throw FormatError(ErrorCode::BadSection, "a compressed page needs at least 4 bytes");
    const qsizetype at = out.size();
    out.resize(at + qsizetype(Encoder::worstSize(size)));
    Encoder encoder(reinterpret_cast<uint8_t*>(out.data()) + at);
    encoder.run(src, size);
    out.resize(at + qsizetype(encoder.written()));
}

}  // namespace kit::dwg
