// R2007 (AC1021): the file header, system pages and data pages are Reed-Solomon (255,239 or
// 255,251) encoded with the codewords interleaved. The file header's codewords are corrected
// where damaged; elsewhere de-interleaving gets the data back and the CRC-64s and checksums the
// layout carries tell damage. The header and maps are little-endian 64-bit records; pages use the
// R2007 compression.
#include <QHash>
#include <cstring>

#include "kit/dwg/crc.h"
#include "kit/dwg/decompress.h"
#include "kit/dwg/format_error.h"
#include "reed_solomon.h"
#include "sections.h"

namespace kit::dwg::detail {

namespace {

constexpr qint64 kPagesBase = 0x480;  // pages are laid out from here
constexpr qint64 kHeaderAt = 0x80;     // the file header's codewords
constexpr int kHeaderBlocks = 3;

[[noreturn]] void bad(const std::string& what) { throw FormatError(ErrorCode::BadSection, "DWG " + what); }

// `blocks` interleaved codewords of 255 bytes -> the `k` data bytes of each, concatenated.
QByteArray deinterleave(const uint8_t* src, qint64 available, qint64 blocks, int k)
{
    if (blocks <= 0 || blocks * 255 > available)
        throw FormatError(ErrorCode::Truncated, "DWG encoded page runs past the file end");
    QByteArray out(qsizetype(blocks * k), Qt::Uninitialized);
    auto* d = reinterpret_cast<uint8_t*>(out.data());
    for (qint64 i = 0; i < blocks; ++i)
        for (int j = 0; j < k; ++j)
            *d++ = src[i + qint64(j) * blocks];
    return out;
}

void expand(const QByteArray& packed, qint64 compSize, uint8_t* out, qint64 uncompSize, const char* what)
{
    if (compSize < 0 || compSize > packed.size())
        bad(std::string(what) + ": compressed size exceeds its page");
    const auto* src = reinterpret_cast<const uint8_t*>(packed.constData());
    if (compSize < uncompSize)
        decompressR2007(src, size_t(compSize), out, size_t(uncompSize));
    else
        std::memcpy(out, src, size_t(uncompSize));
}

void checkCrc(uint64_t stored, uint64_t computed, const QString& what, QStringList& findings)
{
    if (stored != computed)
        findings << QStringLiteral("%1 CRC-64 mismatch (stored %2, computed %3)")
                        .arg(what, QString::number(stored, 16).toUpper(), QString::number(computed, 16).toUpper());
}

// The 0x3D8 bytes at 0x80 hold three interleaved (255,239) codewords: corrected block by block,
// their data bytes concatenated.
QByteArray readFileHeaderBlocks(const QByteArray& file, QStringList& findings)
{
    const ReedSolomon& code = r2007SystemCode();
    const int k = code.dataBytes();
    QByteArray out(kHeaderBlocks * k, Qt::Uninitialized);
    const auto* src = reinterpret_cast<const uint8_t*>(file.constData()) + kHeaderAt;
    for (int b = 0; b < kHeaderBlocks; ++b) {
        uint8_t codeword[ReedSolomon::kLength];
        for (int j = 0; j < ReedSolomon::kLength; ++j)
            codeword[j] = src[b + j * kHeaderBlocks];
        const int corrected = code.correct(codeword);
        if (corrected > 0)
            findings << QStringLiteral("file header block %1: %2 damaged bytes corrected").arg(b + 1).arg(corrected);
        else if (corrected < 0)
            findings << QStringLiteral("file header block %1: damage beyond what its Reed-Solomon check bytes correct")
                            .arg(b + 1);
        std::memcpy(out.data() + qsizetype(b) * k, codeword, size_t(k));
    }
    return out;
}

// A system page (page map, section map): its compressed bytes and its expanded data each carry a
// CRC-64 in the file header.
QByteArray readSystemPage(const QByteArray& file, qint64 at, int64_t compSize, int64_t uncompSize,
                          int64_t repeat, uint64_t compCrc, uint64_t uncompCrc, const char* what,
                          QStringList& findings)
{
    if (compSize <= 0 || uncompSize <= 0 || compSize > file.size() || uncompSize > 64 * 1024 * 1024
        || uncompSize > maxExpandedSize(file.size())
        || repeat <= 0 || repeat > 64)
        bad(std::string(what) + " has implausible sizes");
    if (at < 0 || at >= file.size())
        throw FormatError(ErrorCode::Truncated, std::string("DWG ") + what + " lies beyond the file end");
    const qint64 pe = ((compSize + 7) & ~int64_t(7)) * repeat;
    const qint64 blocks = (pe + 238) / 239;
    const QByteArray packed = deinterleave(reinterpret_cast<const uint8_t*>(file.constData()) + at,
                                           file.size() - at, blocks, 239);
    QByteArray out(qsizetype(uncompSize), '\0');
    expand(packed, compSize, reinterpret_cast<uint8_t*>(out.data()), uncompSize, what);
    const QString name = QLatin1String(what);
    checkCrc(compCrc, r2007Crc64(reinterpret_cast<const uint8_t*>(packed.constData()), size_t(compSize)),
             name + QLatin1String(" compressed"), findings);
    checkCrc(uncompCrc, r2007Crc64(reinterpret_cast<const uint8_t*>(out.constData()), size_t(uncompSize)),
             name, findings);
    return out;
}

int64_t i64(const QByteArray& b, qint64 at) { return int64_t(readLE64(b, at)); }

}  // namespace

RawSections readR2007Container(const QByteArray& file)
{
    RawSections out;
    out.version = Version::R2007;
    out.maintenance = uint8_t(file.size() > 0x0B ? file[0x0B] : 0);
    out.codepage = readLE16(file, 0x13);

    if (file.size() < kHeaderAt + 0x3D8)
        throw FormatError(ErrorCode::Truncated, "DWG file is shorter than its file header");
    // The header's data: a check value and the key it checks, the CRC-64 of the compressed
    // record, the compressed length, then the record of 0x110 bytes.
    const QByteArray head = readFileHeaderBlocks(file, out.findings);
    checkCrc(readLE64(head, 0), r2007KeyCrc64(readLE64(head, 8)), QStringLiteral("file header check"), out.findings);
    const int32_t comprLen = int32_t(readLE32(head, 24));
    QByteArray h(0x110, '\0');
    if (comprLen > 0) {
        if (comprLen > head.size() - 32)
            bad("file header: compressed length exceeds the header");
        const auto* packed = reinterpret_cast<const uint8_t*>(head.constData()) + 32;
        checkCrc(readLE64(head, 16), r2007HeaderCrc64(packed, size_t(comprLen)),
                 QStringLiteral("file header compressed data"), out.findings);
        decompressR2007(packed, size_t(comprLen), reinterpret_cast<uint8_t*>(h.data()), size_t(h.size()));
    } else {
        std::memcpy(h.data(), head.constData() + 32, size_t(h.size()));
    }
    {
        // The record's own CRC-64, computed with its field zero.
        QByteArray zeroed = h;
        std::memset(zeroed.data() + 0x108, 0, 8);
        checkCrc(readLE64(h, 0x108),
                 r2007HeaderCrc64(reinterpret_cast<const uint8_t*>(zeroed.constData()), size_t(zeroed.size())),
                 QStringLiteral("file header"), out.findings);
    }
    auto field = [&](int index) { return i64(h, qint64(index) * 8); };
    auto crcField = [&](int index) { return readLE64(h, qint64(index) * 8); };
    const int64_t pagesMapCorrection = field(3);
    const int64_t pagesMapOffset = field(7);
    const int64_t pagesMapComp = field(10);
    const int64_t pagesMapUncomp = field(11);
    const int64_t sectionsMapComp = field(22);
    const int64_t sectionsMapId = field(24);
    const int64_t sectionsMapUncomp = field(25);
    const int64_t sectionsMapCorrection = field(27);
    if (pagesMapOffset < 0 || pagesMapOffset > file.size())
        bad("page map offset lies beyond the file");

    const QByteArray pages = readSystemPage(file, kPagesBase + pagesMapOffset, pagesMapComp, pagesMapUncomp,
                                            pagesMapCorrection, crcField(2), crcField(16), "page map", out.findings);
    struct Page {
        qint64 offset;
        qint64 size;
    };
    QHash<int64_t, Page> pageById;
    {
        qint64 offset = kPagesBase;
        for (qint64 at = 0; at + 16 <= pages.size(); at += 16) {
            const int64_t size = i64(pages, at);
            const int64_t id = i64(pages, at + 8);
            if (size < 0 || size > file.size())
                bad("page map lists a page of implausible size");
            if (pageById.size() >= kMaxPages)
                throw FormatError(ErrorCode::LimitExceeded, "DWG page map lists too many pages");
            pageById.insert(id < 0 ? -id : id, {offset, size});
            offset += size;
        }
    }

    const auto smIt = pageById.constFind(sectionsMapId);
    if (smIt == pageById.constEnd())
        bad("section map page is not in the page map");
    const QByteArray sm = readSystemPage(file, smIt->offset, sectionsMapComp, sectionsMapUncomp,
                                         sectionsMapCorrection, crcField(26), crcField(21), "section map",
                                         out.findings);

    struct SectionPage {
        int64_t offset, size, id, uncomp, comp;
        uint64_t checksum, crc;  // of the expanded data; of the compressed bytes
    };
    struct Section {
        QString name;
        int64_t dataSize = 0;
        QList<SectionPage> pages;
    };
    QList<Section> sections;
    qint64 at = 0;
    qint64 totalPages = 0;
    while (at + 64 <= sm.size()) {
        Section s;
        s.dataSize = i64(sm, at);
        const int64_t encrypted = i64(sm, at + 16);
        const int64_t pageCount = i64(sm, at + 56);
        at += 64;
        if (encrypted == 1)
            throw FormatError(ErrorCode::UnsupportedVersion, "DWG file has encrypted sections");
        // Name: UTF-16, zero-terminated.
        while (at + 2 <= sm.size()) {
            const uint16_t c = readLE16(sm, at);
            at += 2;
            if (c == 0)
                break;
            s.name.append(QChar(c));
            if (s.name.size() > 256)
                bad("section map holds an overlong section name");
        }
        if (pageCount < 0 || pageCount > (sm.size() - at) / 56)
            bad("section map lists more pages than it holds");
        // Every encoded page takes at least one 255-byte codeword in the file.
        totalPages += pageCount;
        if (totalPages * 255 > file.size())
            bad("section map lists more pages than the file holds");
        for (int64_t i = 0; i < pageCount; ++i) {
            s.pages.append({i64(sm, at), i64(sm, at + 8), i64(sm, at + 16), i64(sm, at + 24), i64(sm, at + 32),
                            readLE64(sm, at + 40), readLE64(sm, at + 48)});
            at += 56;
        }
        sections.append(s);
    }

    qint64 expanded = 0;
    auto assemble = [&](const QString& name, bool required = true) -> QByteArray {
        const Section* s = nullptr;
        for (const Section& c : sections)
            if (c.name == name)
                s = &c;
        if (!s) {
            if (required)
                bad("section " + name.toStdString() + " is missing");
            return {};
        }
        if (s->dataSize < 0 || s->dataSize > kMaxSectionSize)
            bad("section " + name.toStdString() + " has an implausible size");
        expanded += s->dataSize;
        if (expanded > maxExpandedSize(file.size()))
            throw FormatError(ErrorCode::LimitExceeded, "DWG sections expand far beyond the file size");
        QByteArray data = zeroedSection(qsizetype(s->dataSize));
        for (const SectionPage& p : s->pages) {
            const auto pit = pageById.constFind(p.id);
            if (pit == pageById.constEnd())
                bad("page " + std::to_string(p.id) + " of section " + name.toStdString() + " is not in the page map");
            if (p.offset < 0 || p.uncomp < 0 || p.comp < 0 || p.offset > s->dataSize || p.uncomp > s->dataSize - p.offset)
                bad("page " + std::to_string(p.id) + " of section " + name.toStdString() + " lies outside the section");
            if (pit->offset + pit->size > file.size())
                throw FormatError(ErrorCode::Truncated, "DWG page " + std::to_string(p.id) + " runs past the file end");
            const qint64 blocks = (((p.comp + 7) & ~int64_t(7)) + 250) / 251;
            const QByteArray packed = deinterleave(reinterpret_cast<const uint8_t*>(file.constData()) + pit->offset,
                                                   pit->size, blocks, 251);
            auto* expanded = reinterpret_cast<uint8_t*>(data.data()) + p.offset;
            // The compressed bytes' CRC first: a page that does not decode is named, and said to be
            // damaged when its CRC already fails.
            const bool packedDamaged =
                p.comp > packed.size()
                || p.crc != r2007Crc64(reinterpret_cast<const uint8_t*>(packed.constData()), size_t(p.comp));
            try {
                expand(packed, p.comp, expanded, p.uncomp, "data page");
            } catch (const FormatError& e) {
                throw FormatError(e.code(), "DWG section " + name.toStdString() + ", page " + std::to_string(p.id)
                                                + (packedDamaged ? " is damaged (its checksum fails): " : ": ")
                                                + e.what());
            }
            if (packedDamaged || p.checksum != r2007Checksum(expanded, size_t(p.uncomp)))
                out.findings << QStringLiteral("section %1: page %2 checksum mismatch").arg(name).arg(p.id);
        }
        return data;
    };

    out.header = assemble(QStringLiteral("AcDb:Header"));
    out.classes = assemble(QStringLiteral("AcDb:Classes"));
    out.handles = assemble(QStringLiteral("AcDb:Handles"));
    out.objects = assemble(QStringLiteral("AcDb:AcDbObjects"));
    out.dataStorage = assemble(QStringLiteral("AcDb:AcDsPrototype_1b"), false);
    return out;
}

}  // namespace kit::dwg::detail
