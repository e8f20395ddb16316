#pragma once
// The byte order of R2007 literal runs, shared by the page decoder and encoder.
#include <cstddef>
#include <cstdint>

namespace kit::dwg::detail {

// For a literal run of n bytes (0 to 31; 32 stands for each whole 32-byte block of a longer run):
// from[i] is the stored byte the decoder puts at output byte i.
void r2007LiteralSources(size_t n, uint8_t* from);

}  // namespace kit::dwg::detail
