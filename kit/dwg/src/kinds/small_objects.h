#pragma once
// The small objects of a few fields: ACDBPLACEHOLDER, DICTIONARYVAR, DBCOLOR, IMAGEDEF_REACTOR, the
// underlay definitions (PDFDEFINITION, DWFDEFINITION, DGNDEFINITION) and
// ACDB_BLOCKREPRESENTATION_DATA.
#include <QByteArray>

#include "kind_io.h"

namespace kit::dwg::detail::kinds {

// An object that holds nothing (a dictionary's default entry, say).
struct Placeholder {
    static constexpr const char* kName = "ACDBPLACEHOLDER";
    static constexpr int kType = fixedTypeCode("ACDBPLACEHOLDER");

    template <class Io>
    void dwg(Io&)
    {
    }
    template <class Io>
    void dxf(Io&)
    {
    }
};

// A system variable kept in the drawing's dictionary of variables: its value as a text.
struct DictionaryVar {
    static constexpr const char* kName = "DICTIONARYVAR";
    int schema = 0;
    QByteArray value;

    template <class Io>
    void dwg(Io& io)
    {
        io.RC(schema);
        io.T(value);
    }

    template <class Io>
    void dxf(Io& io)
    {
        io.marker("DictionaryVariables");
        io.integer(280, schema);
        io.text(1, value);
    }
};

// A colour of a colour book, as layers and entities name it. Before R2004 the DXF keeps it in the
// extended data alone ("DBColXD", its index the 1070 after it): the index stored is taken from
// there.
struct DbColor {
    static constexpr const char* kName = "DBCOLOR";
    Color color;

    template <class Io>
    void dwg(Io& io)
    {
        if (!io.since(Version::R2004)) {
            int index = color.index;
            io.extendedItem("DBColXD", 1070, index);
            color.index = int16_t(index);
        }
        io.bookColor(color);
    }

    template <class Io>
    void dxf(Io& io)
    {
        io.marker("AcDbColor");
        if (io.shows(io.since(Version::R2004)))
            io.bookColor(62, 420, 430, color);
    }
};

// The reactor by which an image's definition knows the image using it (its owner).
struct ImageDefReactor {
    static constexpr const char* kName = "IMAGEDEF_REACTOR";
    int classVersion = 2;

    template <class Io>
    void dwg(Io& io)
    {
        io.BL(classVersion);
    }

    template <class Io>
    void dxf(Io& io)
    {
        io.marker("AcDbRasterImageDefReactor");
        io.integer(90, classVersion, 2);
        io.owner(330);
    }
};

// The file and the sheet (or model) of an underlay.
struct UnderlayDefinition {
    QByteArray file, name;

    template <class Io>
    void dwg(Io& io)
    {
        io.T(file);
        io.T(name);
    }

    template <class Io>
    void dxf(Io& io)
    {
        io.marker("AcDbUnderlayDefinition");
        io.text(1, file);
        io.text(2, name);
    }
};
struct PdfDefinition : UnderlayDefinition {
    static constexpr const char* kName = "PDFDEFINITION";
};
struct DwfDefinition : UnderlayDefinition {
    static constexpr const char* kName = "DWFDEFINITION";
};
struct DgnDefinition : UnderlayDefinition {
    static constexpr const char* kName = "DGNDEFINITION";
};

// The block a dynamic block's reference is a representation of.
struct BlockRepresentationData {
    static constexpr const char* kName = "ACDB_BLOCKREPRESENTATION_DATA";
    int version = 1;
    uint64_t block = 0;

    template <class Io>
    void dwg(Io& io)
    {
        io.BS(version);
        io.H(block, kHardPointer);
    }

    template <class Io>
    void dxf(Io& io)
    {
        io.marker("AcDbBlockRepresentationData");
        io.integer(70, version, 1);
        io.handle(340, block);
    }
};

}  // namespace kit::dwg::detail::kinds
