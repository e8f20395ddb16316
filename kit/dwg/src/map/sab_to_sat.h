#pragma once
// The binary form of solid modeler data (stored in DWG from R2004 to R2010) turned into the text
// form the DXF holds.
#include <string>
#include <vector>

#include "kit/dwg/bit_reader.h"

namespace kit::dwg::detail {

// Reads the binary data from `d` up to its end marker and gives the text's lines as the DXF
// writes them: the header without its save date, then one line per record, without the end
// marker and before the character substitution the DWG and DXF apply. Throws FormatError naming
// the record and the value when the data holds what the converter cannot name in the text form
// (records whose flags it does not know, subtypes, history data).
std::vector<std::string> sabToSat(BitReader& d);

}  // namespace kit::dwg::detail
