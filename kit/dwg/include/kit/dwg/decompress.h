#pragma once
// The two compression schemes of DWG pages. Both decode into a buffer of known size and throw
// FormatError(BadCompressedData) when the input is malformed, would write past the output or
// refer before its start.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

namespace kit::dwg {

// R2004, R2010+ pages (an LZ77 variant). Returns the bytes written (<= outSize).
size_t decompressR2004(const uint8_t* src, size_t srcSize, uint8_t* out, size_t outSize);
// Encodes R2004 page data into `out` (appended): back references and literal runs. `size` must be
// 0 or at least 4 (pages are padded to that).
void compressR2004(const uint8_t* src, size_t size, QByteArray& out);
// R2007 pages.
size_t decompressR2007(const uint8_t* src, size_t srcSize, uint8_t* out, size_t outSize);
// Encodes R2007 page data (at most 65535 bytes) into `out` (appended): literal runs and back
// references. Data without repeats comes out longer than it went in; the caller then stores it
// as it is.
void compressR2007(const uint8_t* src, size_t size, QByteArray& out);

}  // namespace kit::dwg
