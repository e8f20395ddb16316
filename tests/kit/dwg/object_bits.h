#pragma once
// Object-by-object comparison of a DWG file with the same drawing written again by the kit in the
// same release: each object's data stream and string stream, bit for bit, apart from what a writer
// lays out on its own (the stored bit sizes of streams, offsets, checksums, page layout, class
// numbers, the handle stream's encoding). A differing object is named by kind, handle and the
// first bit that differs, with the part of the object it lies in.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <cstdint>
#include <vector>

namespace dwgbits {

struct Difference {
    QString kind;
    uint64_t handle = 0;
    // "missing" (not in the written file), or the stream ("data", "strings") with the bit offset
    // from the stream's start, the part of the object ("common", "extended data", "graphics",
    // "entity", "own +N") and the bits each file holds there.
    QString where;
};

struct Comparison {
    QString release;  // "AC1015" ...
    int compared = 0;
    QHash<QString, int> comparedByKind;
    std::vector<Difference> differences;
    QString error;  // the file could not be read or written; nothing compared
};

// Compares every object of `original` with the object under the same handle in `written` (both
// DWG files of one release).
Comparison compareFiles(const QByteArray& original, const QByteArray& written);

// Reads `original` into the kit's database, writes it back as DWG of the release it was read from
// and compares the two files.
Comparison resaveAndCompare(const QByteArray& original);

// Differences counted by kind.
QHash<QString, int> countByKind(const Comparison& c);

}  // namespace dwgbits
