#pragma once
// The data sections a container reader (one per file layout) hands to the section parsers.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "kit/dwg/version.h"

namespace kit::dwg::detail {

// Hard limits that keep damaged or hostile files bounded in memory and time.
constexpr qint64 kMaxSectionSize = qint64(256) * 1024 * 1024;

// Compressed pages expand at most this much in real drawings; more is a decompression bomb.
inline qint64 maxExpandedSize(qint64 fileSize) { return 128 * fileSize + 16 * 1024 * 1024; }
constexpr int kMaxPages = 1 << 20;

// A section's room, zeroed, on huge pages (the objects take tens of MB): its pages come in 2 MiB
// at a time as the zeroing first touches them.
QByteArray zeroedSection(qsizetype size);

struct RawSections {
    Version version = Version::R2000;
    int maintenance = 0;
    int codepage = 0;
    QByteArray header;   // header variables section, from its start sentinel
    QByteArray classes;  // classes section, from its start sentinel
    QByteArray handles;  // object map
    QByteArray objects;  // object stream: the whole file before R2004, AcDb:AcDbObjects after
    QByteArray dataStorage;  // AcDb:AcDsPrototype_1b (solid and thumbnail data), empty when absent
    QStringList findings;
};

// A section's data as the R2004 layout stores it: pages of at most 0x7400 bytes, each
// compressed on its own. The data can come piece by piece (a writer's object stream as it is
// written), every whole page compressed as soon as it is there, so that the section is never
// held whole before it is compressed.
class CompressedPages {
public:
    static constexpr size_t kPageSize = 0x7400;
    struct Page {
        size_t bodyAt = 0, bodySize = 0;  // its compressed bytes in bodies()
        uint64_t start = 0;               // its data's place in the section
        uint32_t dataSize = 0;
    };
    // Adds data after what came before: the pages it completes are compressed, the rest of a
    // page waits for more.
    void add(const uint8_t* data, size_t n);
    // Compresses the last page (the only page of an empty section, with no data).
    void finish();
    uint64_t size() const { return m_size; }  // of the section's data
    const std::vector<Page>& pages() const { return m_pages; }
    const QByteArray& bodies() const { return m_bodies; }

private:
    void compress(const uint8_t* page, size_t n);

    std::vector<Page> m_pages;
    QByteArray m_bodies;
    QByteArray m_partial;  // data of a page that is not yet whole
    uint64_t m_size = 0;
};

// Writing: the sections of an R2004-style file by name ("AcDb:Header" ...), in file order. The
// R2004 layout takes a section's pages compressed ahead in `pages` where given (then `data` is
// not read).
struct NamedSection {
    QString name;
    QByteArray data;
    const CompressedPages* pages = nullptr;
};
QByteArray writeR2004Container(const std::vector<NamedSection>& sections, Version version, int maintenance, int codepage);
// R2007 (AC1021): the sections compressed into Reed-Solomon encoded pages.
QByteArray writeR2007Container(const std::vector<NamedSection>& sections, int maintenance, int codepage);

RawSections readR2000Container(const QByteArray& file, Version version);
RawSections readR2004Container(const QByteArray& file, Version version);
RawSections readR2007Container(const QByteArray& file);

// Helpers for little-endian raw reads with bounds checks (throw Truncated).
uint32_t readLE32(const QByteArray& b, qint64 at);
uint16_t readLE16(const QByteArray& b, qint64 at);
uint64_t readLE64(const QByteArray& b, qint64 at);
QString hex(qint64 v);

}  // namespace kit::dwg::detail
