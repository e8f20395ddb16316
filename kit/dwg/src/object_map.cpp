// The object map: handle/offset pairs in delta form, in sections of at most 2032 data bytes, each
// with a big-endian size in front and a big-endian CRC behind.
#include <algorithm>
#include <utility>

#include "kit/arena.h"
#include "kit/dwg/bit_writer.h"
#include "kit/dwg/crc.h"
#include "kit/dwg/format_error.h"
#include "parsers.h"
#include "sections.h"

namespace kit::dwg::detail {

std::vector<std::pair<uint64_t, qint64>> parseObjectMap(const QByteArray& section, qint64 objectStreamSize,
                                                        QStringList& findings)
{
    std::vector<std::pair<uint64_t, qint64>> map;
    // A pair takes at least two bytes (room never touched costs no memory).
    kit::detail::reserveLarge(map, size_t(section.size()) / 2);
    const auto* p = reinterpret_cast<const uint8_t*>(section.constData());
    const qint64 total = section.size();
    qint64 at = 0;
    int badOffsets = 0;
    while (true) {
        if (at + 2 > total)
            throw FormatError(ErrorCode::BadObjectMap, "DWG object map ends without its closing section");
        const int size = (p[at] << 8) | p[at + 1];
        if (size == 2)
            break;
        if (size < 2 || size > 2040)
            throw FormatError(ErrorCode::BadObjectMap, "DWG object map section at " + std::to_string(at)
                                                           + " has an invalid size " + std::to_string(size));
        if (at + size + 2 > total)
            throw FormatError(ErrorCode::BadObjectMap, "DWG object map section at " + std::to_string(at)
                                                           + " runs past the map's end");
        const uint16_t stored = uint16_t((p[at + size] << 8) | p[at + size + 1]);
        const uint16_t computed = crc8(0xC0C1, p + at, size_t(size));
        if (stored != computed)
            findings << QStringLiteral("object map section at %1: CRC mismatch (stored %2, computed %3)")
                            .arg(at)
                            .arg(hex(stored), hex(computed));

        BitReader r(p + at, size_t(size), Version::R2000);
        r.seek(16);
        uint64_t handle = 0;
        qint64 offset = 0;
        while (r.remaining() >= 8) {
            const uint64_t dh = r.UMC();
            const int32_t doff = r.MC();
            handle += dh;
            offset += doff;
            if (offset < 0 || offset >= objectStreamSize) {
                if (badOffsets++ < 10)
                    findings << QStringLiteral("object map: handle %1 points outside the object data (%2)")
                                    .arg(hex(qint64(handle)))
                                    .arg(offset);
                continue;
            }
            map.emplace_back(handle, offset);
        }
        at += size + 2;
    }
    if (badOffsets > 10)
        findings << QStringLiteral("object map: %1 entries pointing outside the object data in all").arg(badOffsets);
    return map;
}

}  // namespace kit::dwg::detail

namespace kit::dwg::detail {

namespace {

// Sorts the pairs by handle (each handle is there once): a radix sort over the bits in which the
// handles differ, eleven a pass, linear in the number of objects (a comparison sort of a large
// drawing's objects took several times the work).
void sortByHandle(std::span<std::pair<uint64_t, qint64>> map)
{
    using Pair = std::pair<uint64_t, qint64>;
    if (map.size() < 1024) {
        std::sort(map.begin(), map.end());
        return;
    }
    uint64_t differing = 0;
    for (const Pair& p : map)
        differing |= p.first ^ map[0].first;
    constexpr unsigned kBits = 11;
    constexpr uint64_t kMask = (uint64_t(1) << kBits) - 1;
    kit::detail::LargeVector<Pair> other(map.size());
    Pair* from = map.data();
    Pair* to = other.data();
    for (unsigned shift = 0; shift < 64 && (differing >> shift) != 0; shift += kBits) {
        if (((differing >> shift) & kMask) == 0)
            continue;  // a digit all handles share leaves the order as it is
        uint32_t start[kMask + 1] = {};
        for (size_t i = 0; i < map.size(); ++i)
            ++start[(from[i].first >> shift) & kMask];
        uint32_t sum = 0;
        for (uint32_t& s : start)
            sum += std::exchange(s, sum);
        for (size_t i = 0; i < map.size(); ++i)
            to[start[(from[i].first >> shift) & kMask]++] = from[i];
        std::swap(from, to);
    }
    if (from != map.data())
        std::copy(from, from + map.size(), map.data());
}

}  // namespace

QByteArray writeObjectMap(std::span<std::pair<uint64_t, qint64>> map)
{
    sortByHandle(map);
    // Room for the longest map the pairs can make (most take far fewer bytes; room not written
    // is never touched): growing it would copy it.
    QByteArray out;
    out.reserve(qsizetype(map.size()) * 16 + 64);
    kit::detail::adviseHugePages(out.constData(), size_t(out.capacity()));
    size_t i = 0;
    BitWriter w(Version::R2000);
    // Sections of at most 2032 data bytes; a pair takes at most 10 (handle) + 5 (offset) bytes.
    while (true) {
        w.clear();
        w.RS(0);  // size, set below
        uint64_t handle = 0;
        qint64 offset = 0;
        while (i < map.size() && w.sizeBytes() + 15 <= 2032) {
            w.UMC(map[i].first - handle);
            w.MC(int32_t(map[i].second - offset));
            handle = map[i].first;
            offset = map[i].second;
            ++i;
        }
        const size_t size = w.sizeBytes();
        const qsizetype at = out.size();
        out.append(reinterpret_cast<const char*>(w.data()), qsizetype(size));
        auto* section = reinterpret_cast<uint8_t*>(out.data()) + at;
        section[0] = uint8_t(size >> 8);
        section[1] = uint8_t(size);
        const uint16_t crc = crc8(0xC0C1, section, size);
        out.push_back(char(uint8_t(crc >> 8)));
        out.push_back(char(uint8_t(crc)));
        if (size == 2)
            break;  // the closing empty section
    }
    return out;
}

}  // namespace kit::dwg::detail
