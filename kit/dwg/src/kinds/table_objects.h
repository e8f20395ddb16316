#pragma once
// The objects behind a table: TABLECONTENT (the content of a table, with its table style) and
// TABLEGEOMETRY (the geometry of a table's cells). Their fields are the walks of ../table_fields.h,
// which the table entity and the table styles share.
#include "../table_fields.h"
#include "kind_io.h"

namespace kit::dwg::detail::kinds {

struct TableContent {
    static constexpr const char* kName = "TABLECONTENT";  // a class
    tablefields::Content content;
    uint64_t style = 0;

    template <class Io>
    void dwg(Io& io)
    {
        io.tableContent(content);
        io.H(style, kHardPointer);
    }

    template <class Io>
    void dxf(Io& io)
    {
        io.tableContent(content);
        io.marker("AcDbTableContent");
        io.handle(340, style);
    }
};

struct TableGeometry {
    static constexpr const char* kName = "TABLEGEOMETRY";  // a class
    tablefields::Geometry geometry;

    template <class Io>
    void dwg(Io& io)
    {
        io.tableGeometry(geometry);
    }

    template <class Io>
    void dxf(Io& io)
    {
        io.tableGeometry(geometry);
    }
};

}  // namespace kit::dwg::detail::kinds
