#pragma once
// The text form of solid modeler data (SAT, which the DXF holds before R2013) turned into the
// binary form (SAB) that files from R2013 keep in their data-storage section.
#include <QByteArray>
#include <optional>

namespace kit::dwg::detail {

// `text`: the modeler data as plain text (the DWG/DXF character substitution undone), its lines
// joined with '\n'. Gives the binary form, or nothing when the text holds a kind of record whose
// numbers the converter cannot type (each number of the binary form says whether it is an
// integer, a real, a position or a direction; the text does not).
std::optional<QByteArray> satToSab(const QByteArray& text);

}  // namespace kit::dwg::detail
