#pragma once
// Parsers of the data sections shared by every file layout.
#include <QByteArray>
#include <QList>
#include <QStringList>
#include <span>
#include <utility>
#include <vector>

#include "kit/dwg/bit_reader.h"
#include "kit/dwg/bit_writer.h"
#include "kit/dwg/file.h"

namespace kit::dwg::detail {

// A sentinel-framed section (header variables, classes): checks the start sentinel and returns a
// reader positioned on the first data bit, limited to the stored size. For R2007+ the reader is
// limited to the main stream and `strings` (when given) is positioned on the string stream.
struct FramedSection {
    uint64_t dataBegin = 0;
    uint64_t dataEnd = 0;
};
FramedSection openFramedSection(const QByteArray& section, const uint8_t (&sentinel)[16], Version v,
                                int maintenance, const char* what, QStringList& findings);

// Locates an R2007+ string stream that ends at `endBit` (the bit after the main data):
// returns the bit position of its first text, or 0 when the data carries no strings.
uint64_t findStringStream(BitReader& r, uint64_t beginBit, uint64_t endBit);

QList<ClassInfo> parseClasses(const QByteArray& section, Version v, int maintenance, QStringList& findings);

std::vector<std::pair<uint64_t, qint64>> parseObjectMap(const QByteArray& section, qint64 objectStreamSize,
                                                        QStringList& findings);

// The size field of the object at `offset` (throws when unreadable).
uint32_t objectSizeAt(const QByteArray& objects, qint64 offset, Version v);
// Decodes the common header of the object at `offset`; the type name is left for the caller.
// Without `checkCrc` the checksum is not computed (crcOk stays true).
ObjectInfo readObjectHeader(const QByteArray& objects, qint64 offset, Version v,
                            const std::function<bool(int)>& isEntity, bool checkCrc = true);

// Checks the header variables section's frame and CRC (open does this once; decoding is lazy).
void checkHeaderSection(const QByteArray& section, Version v, int maintenance, QStringList& findings);
QList<HeaderVariable> parseHeaderVariables(const QByteArray& section, Version v, int maintenance,
                                           QStringList& findings);

// Writing: the mirrors of the parsers above.
// A sentinel-framed section: sentinel, size, the data, CRC, the inverted sentinel.
QByteArray frameSection(const uint8_t (&sentinel)[16], const BitWriter& data, Version v, int maintenance);
QByteArray writeClasses(const QList<ClassInfo>& classes, Version v, int maintenance);
// The object map of (handle, offset) pairs, in handle order (the pairs are sorted in place).
QByteArray writeObjectMap(std::span<std::pair<uint64_t, qint64>> map);
// The values the header variables section is written from, by the names the reader gives them
// ("$LTSCALE", "BLOCK_CONTROL" ...). Missing values read as 0 (or the default given).
class HeaderValues {
public:
    virtual ~HeaderValues() = default;
    virtual double real(const char* name) const = 0;
    virtual int64_t integer(const char* name, int64_t def = 0) const = 0;
    virtual QByteArray text(const char* name) const = 0;   // as stored (code page)
    virtual uint64_t handle(const char* name) const = 0;  // records named in the DXF resolved
    virtual Point3 point(const char* name) const = 0;
};
QByteArray writeHeaderVariables(const HeaderValues& values, Version v, int maintenance);
// A lineweight in hundredths of mm (-1 ByLayer, -2 ByBlock, -3 default) as its stored code.
int lineweightCode(int lineweight);

// A stored lineweight code as hundredths of mm, or -1 ByLayer, -2 ByBlock, -3 default.
int lineweightFromCode(int code);

// The colour index DXF gives a true colour (group 62 beside 420): the nearest one.
int nearestColorIndex(uint32_t rgb);

const char* fixedTypeName(int type);  // nullptr when not a fixed kind
bool fixedTypeIsEntity(int type);

}  // namespace kit::dwg::detail
