#pragma once
// BLOCK and ENDBLK, the entities a block definition starts and ends with. The DWG stores in the
// BLOCK only a name; the DXF gives the BLOCK the block record's name, flags, base point, external
// reference path and description, which the DWG keeps in the record (the reader fills them from
// it before walking). ENDBLK holds nothing of its own.
#include <QByteArray>

#include "kind_io.h"

namespace kit::dwg::detail::kinds {

struct Block {
    static constexpr const char* kName = "BLOCK";
    static constexpr int kType = fixedTypeCode(kName);
    // Read where the drawing's blocks place it, not by its type among a block's entities: the
    // reader writes BLOCK and ENDBLK from the block record (readBlockBegin, readBlockEnd).
    static constexpr bool kByStructure = true;
    QByteArray name;      // the block record's (2 and 3)
    int flags = 0;        // the record's (70)
    Point3 base;
    QByteArray xrefPath, description;
    // The name the entity stores: the record's, but a dynamic block's definition that AutoCAD
    // keeps under an anonymous name (before R2010 its record is "*U17") stores its true name, the
    // one the record's extended data gives under AcDbDynamicBlockTrueName.
    QByteArray stored, trueName;

    template <class Io>
    void dwg(Io& io)
    {
        if (stored.isEmpty())
            stored = name.startsWith('*') && !trueName.isEmpty() ? trueName : name;
        io.T(stored);
    }

    template <class Io>
    void dxf(Io& io)
    {
        io.marker("AcDbBlockBegin");
        io.text(2, name);
        io.integer(70, flags);
        io.point(10, base);
        QByteArray again = name;
        io.text(3, again);
        io.text(1, xrefPath);
        if (io.shows(!description.isEmpty()))
            io.text(4, description);
        io.ownerExtendedText("AcDbDynamicBlockTrueName", 1000, trueName);
    }
};

struct EndBlock {
    static constexpr const char* kName = "ENDBLK";
    static constexpr int kType = fixedTypeCode(kName);
    static constexpr bool kByStructure = true;

    template <class Io>
    void dwg(Io&)
    {
    }

    template <class Io>
    void dxf(Io& io)
    {
        io.marker("AcDbBlockEnd");
    }
};

}  // namespace kit::dwg::detail::kinds
