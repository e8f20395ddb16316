#pragma once
// Little-endian integers appended to (or stored into) the byte buffers the DWG containers and the
// data-storage section are built in.
#include <QByteArray>

#include <cstdint>

namespace kit::dwg::detail {

inline void le16(QByteArray& b, uint16_t v) { b.append(char(uint8_t(v))).append(char(uint8_t(v >> 8))); }

inline void le32(QByteArray& b, uint32_t v)
{
    for (int k = 0; k < 4; ++k)
        b.push_back(char(uint8_t(v >> (8 * k))));
}

inline void le64(QByteArray& b, uint64_t v)
{
    le32(b, uint32_t(v));
    le32(b, uint32_t(v >> 32));
}

// Stores v at byte `at` of b, which already holds those four bytes.
inline void put32(QByteArray& b, qsizetype at, uint32_t v)
{
    for (int k = 0; k < 4; ++k)
        b[at + k] = char(uint8_t(v >> (8 * k)));
}

}  // namespace kit::dwg::detail
