#pragma once
// Data tables: DATATABLE (ACDBDATATABLE in R2000 drawings, also as the DXF's subclass), typed
// columns of cell values. Numbers, texts and flags are in the object's data, references in its
// handles, one cell per row.
#include <QByteArray>

#include "kind_io.h"

// The cell types of a column.
namespace kit::dwg::detail::datatable {

enum CellType {
    Integer = 1,
    Double = 2,
    Text = 3,
    Point = 4,
    ObjectId = 5,
    HardOwner = 6,
    SoftOwner = 7,
    HardPointer = 8,
    SoftPointer = 9,
    Bool = 10,
    Vector = 11,
};

// The group code of a reference cell, 0 for the other types.
constexpr int referenceCode(int type)
{
    switch (type) {
    case ObjectId: return 331;
    case HardOwner: return 360;
    case SoftOwner: return 350;
    case HardPointer: return 340;
    case SoftPointer: return 330;
    default: return 0;
    }
}

// The group code of a value cell (BL, BD, T, B in the object), 0 for the types not decoded
// (points and vectors) and references.
constexpr int valueCode(int type)
{
    switch (type) {
    case Integer: return 93;
    case Double: return 40;
    case Text: return 3;
    case Bool: return 71;
    default: return 0;
    }
}

}  // namespace kit::dwg::detail::datatable

namespace kit::dwg::detail::kinds {

struct DataTableFields {
    static constexpr bool kReused = true;
    struct Cell {
        int integer = 0;
        double real = 0;
        QByteArray text;
        uint64_t handle = 0;
    };
    struct Column {
        int type = 0;
        QByteArray name;
        int cellCount = 0;
        Many<Cell> cells;
    };
    int version = 0;
    int columnCount = 0, rows = 0;
    QByteArray name;
    Many<Column> columns;

    // Columns of points and vectors are neither read nor written: which of the point groups the
    // DXF gives them is not known.
    template <class Groups>
    static bool fits(const Groups& g)
    {
        return g.every(92, [](int64_t type) {
            return datatable::referenceCode(int(type)) != 0 || datatable::valueCode(int(type)) != 0;
        });
    }

    template <class Io>
    void dwg(Io& io)
    {
        io.BS(version);
        io.countBL(columnCount, 4);  // each column: its type and name
        io.countBL(rows, 0);
        io.T(name);
        io.sized(columns, columnCount);
        for (Column& c : columns) {
            io.BL(c.type);
            io.T(c.name);
            io.sized(c.cells, rows);
            for (Cell& cell : c.cells)
                cellBits(io, c.type, cell);
        }
    }

protected:
    template <class Io>
    void fields(Io& io)
    {
        io.integer(70, version);
        io.integer(90, columnCount);
        io.integer(91, rows);
        io.text(1, name);
        io.items(columns, columnCount, [&](Column& c) {
            io.integer(92, c.type);
            io.text(2, c.name);
            c.cellCount = rows;
            io.items(c.cells, c.cellCount, [&](Cell& cell) { cellGroup(io, c.type, cell); });
            while (c.cells.size() < rows)  // cells the groups lack: zero
                c.cells.add();
        });
    }

private:
    static uint8_t referenceKind(int type)
    {
        switch (type) {
        case datatable::HardOwner: return kHardOwner;
        case datatable::SoftOwner: return kSoftOwner;
        case datatable::HardPointer: return kHardPointer;
        default: return kSoftPointer;
        }
    }
    template <class Io>
    static void cellBits(Io& io, int type, Cell& cell)
    {
        if (datatable::referenceCode(type)) {
            io.H(cell.handle, referenceKind(type));
            return;
        }
        switch (type) {
        case datatable::Integer: io.BL(cell.integer); break;
        case datatable::Double: io.BD(cell.real); break;
        case datatable::Text: io.T(cell.text); break;
        case datatable::Bool: bit(io, cell.integer); break;
        default: io.refuse("data table column of points or vectors");
        }
    }
    template <class Io>
    static void cellGroup(Io& io, int type, Cell& cell)
    {
        if (const int code = datatable::referenceCode(type)) {
            io.handle(code, cell.handle);
            return;
        }
        const int code = datatable::valueCode(type);
        switch (type) {
        case datatable::Integer:
        case datatable::Bool: io.integer(code, cell.integer); break;
        case datatable::Double: io.real(code, cell.real); break;
        case datatable::Text: io.text(code, cell.text); break;
        default: break;
        }
    }
};

struct DataTable : DataTableFields {
    static constexpr const char* kName = "DATATABLE";

    template <class Io>
    void dxf(Io& io)
    {
        io.marker("AcDbDataTable");
        fields(io);
    }
};

// R2000 drawings name the class, and the DXF's subclass, ACDBDATATABLE.
struct DataTableR2000 : DataTableFields {
    static constexpr const char* kName = "ACDBDATATABLE";

    template <class Io>
    void dxf(Io& io)
    {
        io.marker("ACDBDATATABLE");
        fields(io);
    }
};

}  // namespace kit::dwg::detail::kinds
