// Writing the R2007 (AC1021) layout: data pages from 0x480 (each section cut into pieces of
// 0x7400 bytes, compressed, Reed-Solomon (255,251) encoded with the codewords interleaved), then
// the section map and the page map as system pages ((255,239) codewords), and the file header
// record at 0x80: compressed, with its check values, in three interleaved (255,239) codewords.
// A piece that does not compress is stored as pages of one codeword, which readers copy as they
// are.
#include <algorithm>
#include <cstring>

#include "kit/arena.h"
#include "kit/dwg/crc.h"
#include "kit/dwg/decompress.h"
#include "reed_solomon.h"
#include "le_bytes.h"
#include "sections.h"

namespace kit::dwg::detail {

namespace {

constexpr qint64 kPagesBase = 0x480;
constexpr qint64 kHeaderAt = 0x80;
constexpr int kHeaderBlocks = 3;
constexpr qsizetype kPageSize = 0x7400;  // the most data a page of a section holds
constexpr qsizetype kStoredPage = 248;   // a stored page fits one codeword with its padding
constexpr int64_t kEncoding = 4;

// The hash codes the section map gives the sections it names.
struct SectionHash {
    const char* name;
    uint32_t hash;
};
constexpr SectionHash kHashes[] = {
    {"AcDb:Header", 0x32B803D9},      {"AcDb:AuxHeader", 0x54F0050A},   {"AcDb:Classes", 0x3F54045F},
    {"AcDb:Handles", 0x3F6E0450},     {"AcDb:AcDbObjects", 0x674C05A9}, {"AcDb:Template", 0x4A1404CE},
    {"AcDb:ObjFreeSpace", 0x77E2061F}, {"AcDb:SummaryInfo", 0x717A060F}, {"AcDb:Preview", 0x40AA0473},
    {"AcDb:AppInfo", 0x3FA0043E},
};

uint32_t sectionHash(const QString& name)
{
    for (const SectionHash& h : kHashes)
        if (name == QLatin1StringView(h.name))
            return h.hash;
    return 0;
}

void put64(uint8_t* at, uint64_t v)
{
    for (int k = 0; k < 8; ++k)
        at[k] = uint8_t(v >> (8 * k));
}

// `blocks` codewords of `code` holding `data` (zeros after it), interleaved into `out`, which
// holds zeros: byte j of codeword i at i + j * blocks. The data bytes are copied straight from
// `data` and the check bytes computed from it where it lies.
void encodeInterleaved(uint8_t* out, const uint8_t* data, size_t size, size_t blocks, const ReedSolomon& code)
{
    const size_t k = size_t(code.dataBytes());
    const size_t m = size_t(code.checkBytes());
    uint8_t checks[4][64];
    uint8_t* const check[4] = {checks[0], checks[1], checks[2], checks[3]};
    auto store = [&](size_t b, const uint8_t* from, size_t n, const uint8_t* parity) {
        if (blocks == 1) {
            std::memcpy(out, from, n);
        } else {
            for (size_t j = 0; j < n; ++j)
                out[b + j * blocks] = from[j];
        }
        for (size_t j = 0; j < m; ++j)
            out[b + (k + j) * blocks] = parity[j];
    };
    // The full codewords four at a time, the rest one by one.
    const size_t full = std::min(blocks, size / k);
    size_t b = 0;
    for (; b + 4 <= full; b += 4) {
        const uint8_t* const from[4] = {data + b * k, data + (b + 1) * k, data + (b + 2) * k, data + (b + 3) * k};
        code.parity4(from, k, check);
        for (size_t c = 0; c < 4; ++c)
            store(b + c, from[c], k, check[c]);
    }
    for (; b < blocks; ++b) {
        const size_t from = b * k;
        const size_t n = from < size ? std::min(k, size - from) : 0;
        code.parity(data + from, n, check[0]);
        store(b, data + from, n, check[0]);
    }
}

// The bytes of `blocks` codewords in the file: a multiple of 8.
qint64 encodedSize(size_t blocks) { return qint64(blocks * ReedSolomon::kLength + 7) & ~qint64(7); }

// Appends the codewords of `data` padded with zeros to a multiple of 8 bytes; returns the bytes
// appended (a multiple of 8).
qint64 appendEncoded(QByteArray& file, const uint8_t* data, size_t size, const ReedSolomon& code)
{
    const size_t k = size_t(code.dataBytes());
    const size_t padded = (size + 7) & ~size_t(7);
    const size_t blocks = std::max<size_t>(1, (padded + k - 1) / k);
    const qint64 bytes = encodedSize(blocks);
    const qsizetype at = file.size();
    file.resize(at + qsizetype(bytes), '\0');
    encodeInterleaved(reinterpret_cast<uint8_t*>(file.data()) + at, data, size, blocks, code);
    return bytes;
}

// Appends `count` pages of one codeword each, page i holding the `n` bytes at data + i * n (the
// last page `last` bytes): four codewords at a time. Each page takes encodedSize(1) bytes.
void appendStoredPages(QByteArray& file, const uint8_t* data, size_t n, size_t count, size_t last,
                       const ReedSolomon& code)
{
    const size_t k = size_t(code.dataBytes());
    const qint64 step = encodedSize(1);
    const qsizetype at = file.size();
    file.resize(at + qsizetype(step) * qsizetype(count), '\0');
    uint8_t* const out = reinterpret_cast<uint8_t*>(file.data()) + at;
    size_t i = 0;
    for (; i + 4 <= count && (i + 4 < count || last == n); i += 4) {
        const uint8_t* const from[4] = {data + i * n, data + (i + 1) * n, data + (i + 2) * n, data + (i + 3) * n};
        uint8_t* const page[4] = {out + i * step, out + (i + 1) * step, out + (i + 2) * step, out + (i + 3) * step};
        uint8_t* const check[4] = {page[0] + k, page[1] + k, page[2] + k, page[3] + k};
        code.parity4(from, n, check);
        for (size_t c = 0; c < 4; ++c)
            std::memcpy(page[c], from[c], n);
    }
    for (; i < count; ++i) {
        const size_t size = i + 1 == count ? last : n;
        uint8_t* const page = out + i * step;
        code.parity(data + i * n, size, page + k);
        std::memcpy(page, data + i * n, size);
    }
}

const uint8_t* bytesOf(const QByteArray& b) { return reinterpret_cast<const uint8_t*>(b.constData()); }

struct SystemPage {
    qint64 offset = 0;  // from the first page
    qint64 size = 0;    // in the file
    uint64_t crc = 0;   // of the stored bytes; they are the data (system pages are stored)
};

SystemPage appendSystemPage(QByteArray& file, const QByteArray& data)
{
    SystemPage p;
    p.offset = file.size() - kPagesBase;
    p.size = appendEncoded(file, bytesOf(data), size_t(data.size()), r2007SystemCode());
    p.crc = r2007Crc64(bytesOf(data), size_t(data.size()));
    return p;
}

}  // namespace

QByteArray writeR2007Container(const std::vector<NamedSection>& sections, int maintenance, int codepage)
{
    qsizetype total = kPagesBase;
    for (const NamedSection& s : sections)
        total += s.data.size() + s.data.size() / 16;
    QByteArray file(kPagesBase, '\0');
    file.reserve(total + 4096);
    kit::detail::adviseHugePages(file.constData(), size_t(file.capacity()));  // a large file's pages come 2 MiB at a time

    // The plain file header: release, maintenance, no preview, code page; its record at 0x80.
    {
        const QByteArray release = releaseCode(Version::R2007).toLatin1();
        std::memcpy(file.data(), release.constData(), size_t(release.size()));
        file[0x0B] = char(maintenance);
        file[0x0C] = char(3);
        file[0x11] = char(0x1F);
        file[0x12] = char(0x08);
        file[0x13] = char(uint8_t(codepage));
        file[0x14] = char(uint8_t(codepage >> 8));
        file[0x28] = char(0x80);
    }

    // Data pages, section by section.
    struct PageEntry {
        int64_t size, id;
    };
    std::vector<PageEntry> pages;
    struct SectionPage {
        int64_t offset, size, id, uncomp, comp;
        uint64_t checksum, crc;
    };
    std::vector<std::vector<SectionPage>> sectionPages(sections.size());
    int64_t nextId = 1;
    QByteArray packed;
    for (size_t s = 0; s < sections.size(); ++s) {
        const auto* data = bytesOf(sections[s].data);
        auto addPage = [&](qsizetype offset, qsizetype uncomp, const uint8_t* stored, qsizetype comp, int64_t size) {
            const int64_t id = nextId++;
            pages.push_back({size, id});
            sectionPages[s].push_back({offset, size, id, uncomp, comp,
                                       r2007Checksum(data + offset, size_t(uncomp)),
                                       r2007Crc64(stored, size_t(comp))});
        };
        for (qsizetype start = 0; start < sections[s].data.size(); start += kPageSize) {
            const qsizetype n = std::min(kPageSize, sections[s].data.size() - start);
            packed.clear();
            compressR2007(data + start, size_t(n), packed);
            if (packed.size() < n) {
                const int64_t size = appendEncoded(file, bytesOf(packed), size_t(packed.size()), r2007DataCode());
                addPage(start, n, bytesOf(packed), packed.size(), size);
                continue;
            }
            // Stored: pages of one codeword.
            const size_t count = size_t((n + kStoredPage - 1) / kStoredPage);
            const size_t last = size_t(n) - (count - 1) * size_t(kStoredPage);
            appendStoredPages(file, data + start, size_t(kStoredPage), count, last, r2007DataCode());
            for (size_t i = 0; i < count; ++i) {
                const qsizetype at = start + qsizetype(i) * kStoredPage;
                const qsizetype m = i + 1 == count ? qsizetype(last) : kStoredPage;
                addPage(at, m, data + at, m, encodedSize(1));
            }
        }
    }

    // The section map: per section its sizes, hash code and name, then its pages.
    QByteArray map;
    {
        qsizetype size = 0;
        for (size_t s = 0; s < sections.size(); ++s)
            size += 8 * 8 + (sections[s].name.size() + 1) * 2 + qsizetype(sectionPages[s].size()) * 7 * 8;
        map.reserve(size);
    }
    for (size_t s = 0; s < sections.size(); ++s) {
        const QString& name = sections[s].name;
        le64(map, uint64_t(sections[s].data.size()));
        le64(map, kPageSize);
        le64(map, 0);  // not encrypted
        le64(map, sectionHash(name));
        le64(map, uint64_t(name.size() + 1) * 2);
        le64(map, 0);
        le64(map, kEncoding);
        le64(map, sectionPages[s].size());
        for (QChar c : name) {
            map.push_back(char(uint8_t(c.unicode())));
            map.push_back(char(uint8_t(c.unicode() >> 8)));
        }
        map.append(2, '\0');
        {
            // Seven fields a page, stored in place (a map has thousands of pages of stored data).
            const qsizetype at = map.size();
            map.resize(at + qsizetype(sectionPages[s].size()) * 7 * 8);
            uint8_t* out = reinterpret_cast<uint8_t*>(map.data()) + at;
            for (const SectionPage& p : sectionPages[s])
                for (uint64_t v : {uint64_t(p.offset), uint64_t(p.size), uint64_t(p.id), uint64_t(p.uncomp),
                                   uint64_t(p.comp), p.checksum, p.crc}) {
                    put64(out, v);
                    out += 8;
                }
        }
    }
    const int64_t sectionMapId = nextId++;
    const SystemPage sectionMap = appendSystemPage(file, map);
    pages.push_back({sectionMap.size, sectionMapId});

    // The page map: every page in file order, itself last (stored, so its size is known from
    // its entry count before it is written).
    const int64_t pageMapId = nextId++;
    QByteArray pageMap;
    {
        const size_t entries = pages.size() + 1;
        const size_t padded = (entries * 16 + 7) & ~size_t(7);
        const size_t k = size_t(r2007SystemCode().dataBytes());
        const int64_t ownSize = int64_t(((padded + k - 1) / k) * ReedSolomon::kLength + 7) & ~int64_t(7);
        pages.push_back({ownSize, pageMapId});
        pageMap.resize(qsizetype(pages.size()) * 16);
        uint8_t* out = reinterpret_cast<uint8_t*>(pageMap.data());
        for (const PageEntry& p : pages) {
            put64(out, uint64_t(p.size));
            put64(out + 8, uint64_t(p.id));
            out += 16;
        }
    }
    const SystemPage pageMapPage = appendSystemPage(file, pageMap);

    // The file header record: 34 little-endian 64-bit fields, the last its own CRC-64.
    uint8_t record[0x110] = {};
    auto field = [&](int index, uint64_t v) { put64(record + 8 * index, v); };
    field(0, 0x70);
    field(1, uint64_t(file.size()));
    field(2, pageMapPage.crc);
    field(3, 1);  // the page map's correction factor: stored once
    field(7, uint64_t(pageMapPage.offset));
    field(8, uint64_t(pageMapId));
    field(10, uint64_t(pageMap.size()));
    field(11, uint64_t(pageMap.size()));
    field(12, pages.size());
    field(13, uint64_t(pageMapId));
    field(14, 0x20);
    field(15, 0x40);
    field(16, pageMapPage.crc);
    field(17, 0xF800);
    field(18, 4);
    field(19, 1);
    field(20, sections.size() + 1);
    field(21, sectionMap.crc);
    field(22, uint64_t(map.size()));
    field(24, uint64_t(sectionMapId));
    field(25, uint64_t(map.size()));
    field(26, sectionMap.crc);
    field(27, 1);
    field(29, 0x60100);
    field(33, r2007HeaderCrc64(record, sizeof record));

    // Its codewords: check value and key, the CRC-64 and length of the compressed record, the
    // compressed record.
    QByteArray compressed;
    compressR2007(record, sizeof record, compressed);
    uint8_t head[kHeaderBlocks * 239] = {};
    constexpr uint64_t kKey = 0;
    put64(head, r2007KeyCrc64(kKey));
    put64(head + 8, kKey);
    put64(head + 16, r2007HeaderCrc64(bytesOf(compressed), size_t(compressed.size())));
    // The record compresses to far less than the room (mostly zeros).
    Q_ASSERT(compressed.size() <= qsizetype(sizeof head) - 32);
    for (int k = 0; k < 4; ++k)
        head[24 + k] = uint8_t(uint32_t(compressed.size()) >> (8 * k));
    std::memcpy(head + 32, compressed.constData(), size_t(compressed.size()));
    encodeInterleaved(reinterpret_cast<uint8_t*>(file.data()) + kHeaderAt, head, sizeof head, kHeaderBlocks,
                      r2007SystemCode());
    return file;
}

}  // namespace kit::dwg::detail
