// R2004 and later (except R2007): an encrypted file header points to the page map (where each
// page lies) and the section map (which pages, in which order, make each named section). Data
// pages carry an encrypted 32-byte header and LZ77-compressed data.
#include <QHash>
#include <cstring>

#include "kit/arena.h"
#include "kit/dwg/crc.h"
#include "kit/dwg/decompress.h"
#include "kit/dwg/format_error.h"
#include "le_bytes.h"
#include "sections.h"

namespace kit::dwg::detail {

QByteArray zeroedSection(qsizetype size)
{
    QByteArray data(size, Qt::Uninitialized);
    kit::detail::adviseHugePages(data.constData(), size_t(data.size()));
    std::memset(data.data(), 0, size_t(data.size()));
    return data;
}

namespace {

constexpr uint32_t kPageMapType = 0x41630E3B;
constexpr uint32_t kSectionMapType = 0x4163003B;
constexpr uint32_t kDataPageType = 0x4163043B;

[[noreturn]] void bad(const std::string& what) { throw FormatError(ErrorCode::BadSection, "DWG " + what); }

// The text of a data page that does not decode: the section and page, and whether the page's
// checksum fails (the file is damaged there) before the decoder's own words.
std::string pageFailure(const QString& section, uint32_t page, bool checksumFails, const char* what)
{
    return "DWG section " + section.toStdString() + ", page " + std::to_string(page)
           + (checksumFails ? " is damaged (its checksum fails): " : ": ") + what;
}

// The 0x6C bytes at 0x80 are XORed with a sequence from a linear congruential generator seeded 1.
QByteArray decryptFileHeader(const QByteArray& file)
{
    if (file.size() < 0x80 + 0x6C)
        throw FormatError(ErrorCode::Truncated, "DWG file is shorter than its file header");
    QByteArray h = file.mid(0x80, 0x6C);
    uint32_t seed = 1;
    for (char& c : h) {
        seed = seed * 0x343FD + 0x269EC3;
        c = char(uint8_t(c) ^ uint8_t(seed >> 16));
    }
    return h;
}

// A system page (page map, section map): 20-byte header, then compressed data.
QByteArray readSystemPage(const QByteArray& file, qint64 at, uint32_t expectedType, const char* what,
                          QStringList& findings)
{
    const uint32_t type = readLE32(file, at);
    if (type != expectedType)
        bad(std::string(what) + " at " + std::to_string(at) + " has page type " + hex(type).toStdString());
    const uint32_t decompSize = readLE32(file, at + 4);
    const uint32_t compSize = readLE32(file, at + 8);
    const uint32_t compression = readLE32(file, at + 12);
    const uint32_t checksum = readLE32(file, at + 16);
    if (decompSize > 64u * 1024 * 1024 || qint64(decompSize) > maxExpandedSize(file.size())
        || compSize > uint32_t(file.size()) || at + 20 + compSize > file.size())
        bad(std::string(what) + " sizes are implausible (" + std::to_string(compSize) + " compressed, "
            + std::to_string(decompSize) + " expanded)");
    const auto* p = reinterpret_cast<const uint8_t*>(file.constData()) + at;
    uint8_t head[20];
    std::memcpy(head, p, 20);
    std::memset(head + 16, 0, 4);
    const uint32_t computed = pageChecksum(pageChecksum(0, head, 20), p + 20, compSize);
    if (computed != checksum)
        findings << QStringLiteral("%1 checksum mismatch (stored %2, computed %3)")
                        .arg(QLatin1String(what), hex(checksum), hex(computed));
    QByteArray out(qsizetype(decompSize), '\0');
    if (compression == 2) {
        decompressR2004(p + 20, compSize, reinterpret_cast<uint8_t*>(out.data()), decompSize);
    } else {
        if (compSize < decompSize)
            bad(std::string(what) + " is shorter than its size");
        std::memcpy(out.data(), p + 20, decompSize);
    }
    return out;
}

struct SectionDescription {
    QString name;
    uint64_t size = 0;
    uint32_t maxDecompressed = 0;
    uint32_t compressed = 0;
    uint32_t encrypted = 0;
    struct Page {
        uint32_t number;
        uint32_t dataSize;
        uint64_t start;
    };
    QList<Page> pages;
};

}  // namespace

RawSections readR2004Container(const QByteArray& file, Version version)
{
    RawSections out;
    out.version = version;
    out.maintenance = uint8_t(file.size() > 0x0B ? file[0x0B] : 0);
    out.codepage = readLE16(file, 0x13);

    const QByteArray h = decryptFileHeader(file);
    if (!h.startsWith("AcFssFcAJMB"))
        bad("file header does not decrypt to its signature (damaged or not a DWG)");
    {
        QByteArray crcCopy = h;
        std::memset(crcCopy.data() + 0x68, 0, 4);
        const uint32_t stored = readLE32(h, 0x68);
        const uint32_t computed = crc32(0, reinterpret_cast<const uint8_t*>(crcCopy.constData()), 0x6C);
        if (stored != computed)
            out.findings << QStringLiteral("file header CRC-32 mismatch (stored %1, computed %2)")
                                .arg(hex(stored), hex(computed));
    }
    const uint64_t pageMapAddress = readLE64(h, 0x54) + 0x100;
    const uint32_t sectionMapId = readLE32(h, 0x5C);
    if (pageMapAddress >= uint64_t(file.size()))
        bad("page map address " + std::to_string(pageMapAddress) + " lies beyond the file");

    // Page map: (page number, size) pairs; pages follow each other from 0x100. Negative numbers
    // are gaps.
    const QByteArray pageMap = readSystemPage(file, qint64(pageMapAddress), kPageMapType, "page map", out.findings);
    QHash<uint32_t, qint64> pageAddress;
    {
        qint64 address = 0x100;
        qint64 at = 0;
        while (at + 8 <= pageMap.size()) {
            const int32_t number = int32_t(readLE32(pageMap, at));
            const uint32_t size = readLE32(pageMap, at + 4);
            at += 8;
            if (number >= 0) {
                if (pageAddress.size() >= kMaxPages)
                    throw FormatError(ErrorCode::LimitExceeded, "DWG page map lists too many pages");
                pageAddress.insert(uint32_t(number), address);
            } else {
                at += 16;  // parent, left, right, zero
            }
            address += size;
        }
    }

    const auto sectionMapIt = pageAddress.constFind(sectionMapId);
    if (sectionMapIt == pageAddress.constEnd())
        bad("section map page " + std::to_string(sectionMapId) + " is not in the page map");
    const QByteArray sm = readSystemPage(file, *sectionMapIt, kSectionMapType, "section map", out.findings);

    const uint32_t descriptions = readLE32(sm, 0);
    if (descriptions > 256)
        throw FormatError(ErrorCode::LimitExceeded, "DWG section map lists " + std::to_string(descriptions) + " sections");
    QList<SectionDescription> sections;
    qint64 at = 20;
    qint64 totalPages = 0;
    for (uint32_t i = 0; i < descriptions; ++i) {
        SectionDescription d;
        d.size = readLE64(sm, at);
        const uint32_t pageCount = readLE32(sm, at + 8);
        d.maxDecompressed = readLE32(sm, at + 12);
        d.compressed = readLE32(sm, at + 20);
        d.encrypted = readLE32(sm, at + 28);
        if (sm.size() < at + 32 + 64)
            throw FormatError(ErrorCode::Truncated, "DWG section map ends inside a section description");
        const QByteArray name = sm.mid(at + 32, 64);
        d.name = QString::fromLatin1(name.left(name.indexOf('\0') < 0 ? 64 : name.indexOf('\0')));
        at += 96;
        if (pageCount > uint32_t(kMaxPages) || qint64(pageCount) * 16 > sm.size() - at)
            bad("section " + d.name.toStdString() + " lists more pages than its map holds");
        // Every page has its own 32-byte header in the file.
        totalPages += pageCount;
        if (totalPages * 32 > file.size())
            bad("section map lists more pages than the file holds");
        for (uint32_t k = 0; k < pageCount; ++k) {
            d.pages.append({readLE32(sm, at), readLE32(sm, at + 4), readLE64(sm, at + 8)});
            at += 16;
        }
        sections.append(d);
    }

    qint64 expanded = 0;
    auto assemble = [&](const QString& name, bool required) -> QByteArray {
        const SectionDescription* d = nullptr;
        for (const SectionDescription& s : sections)
            if (s.name == name)
                d = &s;
        if (!d) {
            if (required)
                bad("section " + name.toStdString() + " is missing");
            return {};
        }
        if (d->encrypted == 1)
            throw FormatError(ErrorCode::UnsupportedVersion, "DWG section " + name.toStdString() + " is encrypted");
        if (d->size > uint64_t(kMaxSectionSize) || d->maxDecompressed > 0x100000
            || d->size > uint64_t(d->pages.size()) * d->maxDecompressed)
            bad("section " + name.toStdString() + " has an implausible size " + std::to_string(d->size));
        expanded += qint64(d->size);
        if (expanded > maxExpandedSize(file.size()))
            throw FormatError(ErrorCode::LimitExceeded, "DWG sections expand far beyond the file size");
        QByteArray data = zeroedSection(qsizetype(d->size));
        auto* dst = reinterpret_cast<uint8_t*>(data.data());
        QByteArray page(qsizetype(d->maxDecompressed), '\0');
        for (const SectionDescription::Page& pg : d->pages) {
            const auto addrIt = pageAddress.constFind(pg.number);
            if (addrIt == pageAddress.constEnd())
                bad("page " + std::to_string(pg.number) + " of section " + name.toStdString() + " is not in the page map");
            const qint64 addr = *addrIt;
            if (addr + 32 > file.size())
                throw FormatError(ErrorCode::Truncated, "DWG page " + std::to_string(pg.number) + " lies beyond the file");
            uint32_t head[8];
            const uint32_t mask = 0x4164536Bu ^ uint32_t(addr);
            for (int i = 0; i < 8; ++i)
                head[i] = readLE32(file, addr + 4 * i) ^ mask;
            if (head[0] != kDataPageType)
                bad("page " + std::to_string(pg.number) + " of section " + name.toStdString() + " has type "
                    + hex(head[0]).toStdString());
            const uint32_t compSize = head[2];
            const uint64_t start = uint64_t(head[4]) | uint64_t(head[5]) << 32;  // offset within the section
            if (start != pg.start)
                out.findings << QStringLiteral("section %1: page %2 header says offset %3, map says %4")
                                    .arg(name)
                                    .arg(pg.number)
                                    .arg(start)
                                    .arg(pg.start);
            if (compSize > uint32_t(file.size()) || addr + 32 + qint64(compSize) > file.size())
                throw FormatError(ErrorCode::Truncated, "DWG page " + std::to_string(pg.number) + " runs past the file end");
            if (pg.start >= d->size)
                bad("page " + std::to_string(pg.number) + " of section " + name.toStdString() + " starts beyond the section");
            const auto* src = reinterpret_cast<const uint8_t*>(file.constData()) + addr + 32;
            const size_t room = size_t(std::min<uint64_t>(d->maxDecompressed, d->size - pg.start));
            // Word 7 is the data checksum; word 6 the header's, seeded with the data checksum and
            // computed with word 6 zero.
            const uint32_t dataChecksum = pageChecksum(0, src, compSize);
            uint8_t plain[32];
            for (int i = 0; i < 8; ++i) {
                const uint32_t w = i == 6 ? 0 : head[i];
                for (int b = 0; b < 4; ++b)
                    plain[4 * i + b] = uint8_t(w >> (8 * b));
            }
            const bool damaged = dataChecksum != head[7] || pageChecksum(dataChecksum, plain, 32) != head[6];
            if (damaged)
                out.findings << QStringLiteral("section %1: page %2 checksum mismatch").arg(name).arg(pg.number);
            try {
                if (d->compressed == 2 && room == size_t(page.size())) {
                    // A whole page inside the section: decompressed where it belongs.
                    decompressR2004(src, compSize, dst + pg.start, room);
                } else if (d->compressed == 2) {
                    const size_t n = decompressR2004(src, compSize, reinterpret_cast<uint8_t*>(page.data()),
                                                     size_t(page.size()));
                    std::memcpy(dst + pg.start, page.constData(), std::min(n, room));
                } else {
                    std::memcpy(dst + pg.start, src, std::min<size_t>(compSize, room));
                }
            } catch (const FormatError& e) {
                // The reader is told which part of the file is damaged, and whether the file's own
                // checksum already says so.
                throw FormatError(e.code(), pageFailure(name, pg.number, damaged, e.what()));
            }
        }
        return data;
    };

    out.header = assemble(QStringLiteral("AcDb:Header"), true);
    out.classes = assemble(QStringLiteral("AcDb:Classes"), true);
    out.handles = assemble(QStringLiteral("AcDb:Handles"), true);
    out.objects = assemble(QStringLiteral("AcDb:AcDbObjects"), true);
    out.dataStorage = assemble(QStringLiteral("AcDb:AcDsPrototype_1b"), false);
    return out;
}

}  // namespace kit::dwg::detail

namespace kit::dwg::detail {

namespace {

constexpr uint32_t kPageSize = 0x7400;  // the most data a page of a section holds


// Data pages and system pages take whole 32-byte units of the file.
void alignPage(QByteArray& file)
{
    while (file.size() % 32)
        file.push_back('\0');
}

}  // namespace

QByteArray writeR2004Container(const std::vector<NamedSection>& sections, Version version, int maintenance, int codepage)
{
    // Room for the whole file (compression makes the pages smaller, each page adds a header and
    // its alignment), so that it is never copied over as it grows.
    qsizetype total = 0x100;
    for (const NamedSection& section : sections)
        total += section.data.size() + (section.data.size() / kPageSize + 1) * 64;
    QByteArray file;
    file.reserve(total + 4096);
    kit::detail::adviseHugePages(file.constData(), size_t(file.capacity()));  // a large file's pages come 2 MiB at a time
    file.append(releaseCode(version).toLatin1());
    file.append(5, '\0');
    file.push_back(char(maintenance));
    file.push_back(char(3));
    le32(file, 0);  // preview address: none
    file.push_back(char(0x1F));
    file.push_back(char(0x08));
    file.push_back(char(uint8_t(codepage)));
    file.push_back(char(uint8_t(codepage >> 8)));
    file.append(3, '\0');
    le32(file, 0);  // security flags
    le32(file, 0);
    le32(file, 0);  // summary info address
    le32(file, 0);  // VBA project address
    le32(file, 0x80);
    file.append(0x100 - file.size(), '\0');

    // Data pages, section by section, from 0x100.
    struct PageEntry {
        uint32_t number;
        uint32_t size;  // bytes the page takes in the file
    };
    std::vector<PageEntry> pages;
    struct SectionPages {
        uint32_t number, dataSize;
        uint64_t start;
    };
    std::vector<std::vector<SectionPages>> sectionPages(sections.size());
    uint32_t pageNumber = 1;
    QByteArray padded;
    QByteArray body;  // one page compressed, its room kept from page to page
    body.reserve(kPageSize + 64);
    for (size_t s = 0; s < sections.size(); ++s) {
        const QByteArray& data = sections[s].data;
        for (qsizetype start = 0; start < data.size() || (start == 0 && data.isEmpty()); start += kPageSize) {
            const qsizetype n = std::min<qsizetype>(kPageSize, data.size() - start);
            // A page holds at least four bytes (zeros after a shorter tail); others are
            // compressed where they lie.
            const uint8_t* page = reinterpret_cast<const uint8_t*>(data.constData()) + start;
            size_t pageSize = size_t(n);
            if (n < 4) {
                padded = data.mid(start, n);
                padded.append(4 - padded.size(), '\0');
                page = reinterpret_cast<const uint8_t*>(padded.constData());
                pageSize = size_t(padded.size());
            }
            body.clear();
            compressR2004(page, pageSize, body);
            const qint64 address = file.size();
            uint32_t head[8] = {0x4163043B, uint32_t(s + 1), uint32_t(body.size()), uint32_t(n),
                                uint32_t(start), uint32_t(uint64_t(start) >> 32), 0, 0};
            head[7] = pageChecksum(0, reinterpret_cast<const uint8_t*>(body.constData()), size_t(body.size()));
            uint8_t plain[32];
            for (int i = 0; i < 8; ++i)
                for (int b = 0; b < 4; ++b)
                    plain[4 * i + b] = uint8_t(head[i] >> (8 * b));
            head[6] = pageChecksum(head[7], plain, 32);
            const uint32_t mask = 0x4164536Bu ^ uint32_t(address);
            for (uint32_t w : head)
                le32(file, w ^ mask);
            file.append(body);
            alignPage(file);
            pages.push_back({pageNumber, uint32_t(file.size() - address)});
            sectionPages[s].push_back({pageNumber, uint32_t(body.size()), uint64_t(start)});
            ++pageNumber;
            if (data.isEmpty())
                break;
        }
    }

    // A system page: 20-byte header, then the compressed data.
    auto systemPage = [&](uint32_t type, const QByteArray& data) {
        QByteArray body;
        compressR2004(reinterpret_cast<const uint8_t*>(data.constData()), size_t(data.size()), body);
        QByteArray head;
        le32(head, type);
        le32(head, uint32_t(data.size()));
        le32(head, uint32_t(body.size()));
        le32(head, 2);
        le32(head, 0);
        const uint32_t sum = pageChecksum(pageChecksum(0, reinterpret_cast<const uint8_t*>(head.constData()), 20),
                                          reinterpret_cast<const uint8_t*>(body.constData()), size_t(body.size()));
        put32(head, 16, sum);
        const qint64 address = file.size();
        file.append(head);
        file.append(body);
        alignPage(file);
        return std::pair<qint64, uint32_t>(address, uint32_t(file.size() - address));
    };

    // Section map.
    QByteArray map;
    le32(map, uint32_t(sections.size()));
    le32(map, 2);
    le32(map, kPageSize);
    le32(map, 0);
    le32(map, uint32_t(sections.size()));
    for (size_t s = 0; s < sections.size(); ++s) {
        le64(map, uint64_t(sections[s].data.size()));
        le32(map, uint32_t(sectionPages[s].size()));
        le32(map, kPageSize);
        le32(map, 1);
        le32(map, 2);  // compressed
        le32(map, uint32_t(s + 1));
        le32(map, 0);  // not encrypted
        QByteArray name = sections[s].name.toLatin1();
        name.resize(64, '\0');
        map.append(name);
        for (const SectionPages& p : sectionPages[s]) {
            le32(map, p.number);
            le32(map, p.dataSize);
            le64(map, p.start);
        }
    }
    const uint32_t sectionMapNumber = pageNumber++;
    const auto [sectionMapAddress, sectionMapSize] = systemPage(0x4163003B, map);
    pages.push_back({sectionMapNumber, sectionMapSize});

    // Page map: every page in file order, itself included (its size is known before it is
    // written: the map's data has a fixed size per page).
    const uint32_t pageMapNumber = pageNumber++;
    QByteArray pageMap;
    const qint64 pageMapAddress = file.size();
    {
        const size_t entries = pages.size() + 1;
        QByteArray probe(qsizetype(entries * 8), '\0');
        QByteArray body;
        compressR2004(reinterpret_cast<const uint8_t*>(probe.constData()), size_t(probe.size()), body);
        const uint32_t ownSize = uint32_t((20 + body.size() + 31) / 32 * 32);
        pages.push_back({pageMapNumber, ownSize});
        for (const PageEntry& p : pages) {
            le32(pageMap, p.number);
            le32(pageMap, p.size);
        }
    }
    systemPage(0x41630E3B, pageMap);

    // The file header, encrypted at 0x80.
    QByteArray h;
    h.append("AcFssFcAJMB", 12);
    le32(h, 0);
    le32(h, 0x6C);
    le32(h, 4);
    le32(h, 0);  // root tree node gap
    le32(h, 0);  // lowermost left tree node gap
    le32(h, 0);  // lowermost right tree node gap
    le32(h, 1);
    le32(h, pageMapNumber);  // last page
    le64(h, uint64_t(pageMapAddress - 0x100));
    le64(h, 0);  // second header: none
    le32(h, 0);  // gaps
    le32(h, uint32_t(pages.size()));
    le32(h, 0x20);
    le32(h, 0x80);
    le32(h, 0x40);
    le32(h, pageMapNumber);
    le64(h, uint64_t(pageMapAddress - 0x100));
    le32(h, sectionMapNumber);
    le32(h, uint32_t(pages.size()));
    le32(h, 0);  // gap array size
    le32(h, 0);  // CRC, set below
    put32(h, 0x68, crc32(0, reinterpret_cast<const uint8_t*>(h.constData()), size_t(h.size())));
    uint32_t seed = 1;
    for (qsizetype i = 0; i < 0x6C; ++i) {
        seed = seed * 0x343FD + 0x269EC3;
        file[0x80 + i] = char(uint8_t(h[i]) ^ uint8_t(seed >> 16));
    }
    // The 20 bytes after it: the generator's sequence on zeros.
    for (qsizetype i = 0x6C; i < 0x80; ++i) {
        seed = seed * 0x343FD + 0x269EC3;
        file[0x80 + i] = char(uint8_t(seed >> 16));
    }
    return file;
}

}  // namespace kit::dwg::detail
