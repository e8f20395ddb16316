#pragma once
// The data sections a container reader (one per file layout) hands to the section parsers.
#include <QByteArray>
#include <QString>
#include <QStringList>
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

// Writing: the sections of an R2004-style file by name ("AcDb:Header" ...), in file order.
struct NamedSection {
    QString name;
    QByteArray data;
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
