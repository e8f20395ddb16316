#pragma once
// Writes a realistic DXF R2018 drawing of any size for the benchmarks: a cell of lines, arcs,
// circles, texts, MTEXT, lightweight and 3D polylines, an insert with attributes, a solid and a
// pattern hatch and a dimension, repeated on a grid. The tables, blocks and objects come from a
// small drawing the kit itself saves; the cells are written straight into its ENTITIES section,
// so drawings of hundreds of MiB are written without holding them in memory.
#include <QString>
#include <cstdint>

namespace kit::bench {

struct GeneratedDrawing {
    uint64_t cells = 0;
    uint64_t entities = 0;  // top-level entities of model space
    uint64_t bytes = 0;
};

// Writes cells cells, or with cells 0 as many as reach minBytes. Throws kit::Error when the
// file cannot be written.
GeneratedDrawing generateDrawing(const QString& path, uint64_t cells, uint64_t minBytes = 0);

}  // namespace kit::bench
