#pragma once
// Drawings of AutoCAD R1.4 to R12 (release codes "AC1.40", "AC2.10", "AC1002" to "AC1004",
// "AC1006" and "AC1009"), the DWG formats before R13: a fixed header with the drawing variables
// and (from R2.1 on) the positions of the tables, then the entities of the drawing, of the blocks
// and the extra entities, each a byte-aligned record.
// They are translated into the groups of an R12 DXF file, which the kit's DXF reader then builds
// into a database, as it does for the later releases.
#include <QByteArray>
#include <QStringList>
#include <string>

namespace kit::dwg::detail {

// True for the release codes this reader takes.
bool isR12Drawing(const QByteArray& bytes);

// The R12 DXF groups of the drawing. Damage the reading tolerated (an entity that does not
// decode, a section cut short) is described in findings; a header or table layout that cannot
// be read throws FormatError.
std::string translateR12(const QByteArray& bytes, QStringList& findings);

// The same for R1.4 ("AC1.40"), whose entities have no record sizes and which has no tables.
std::string translateR1_4(const QByteArray& bytes, QStringList& findings);

}  // namespace kit::dwg::detail
