// Data tables: the DATATABLE object (typed columns of cell values).
//
// The object holds a version, the column and row counts and the table's name; then each column
// its cell type, its name and one value per row. Numbers, texts and flags are in the data stream;
// object references are in the handle stream, one per row.
#include "../datatable_cells.h"
#include "checked_count.h"
#include "mapper.h"

namespace kit::dwg::detail {

namespace {

using namespace datatable;

// One column's cells into `w`; false for a cell type not decoded here.
bool cells(Mapper& m, Obj& o, GroupWriter& w, int type, int32_t rows)
{
    BitReader& d = o.d;
    if (const int code = referenceCode(type)) {
        for (int32_t r = 0; r < rows; ++r)
            w.handle(code, o.h());
        return true;
    }
    const int code = valueCode(type);
    switch (type) {
    case Integer:
        for (int32_t r = 0; r < rows; ++r)
            w.integer(code, d.BL());
        return true;
    case Double:
        for (int32_t r = 0; r < rows; ++r)
            w.dbl(code, d.BD());
        return true;
    case Text:
        for (int32_t r = 0; r < rows; ++r)
            w.str(code, m.text(o));
        return true;
    case Bool:
        for (int32_t r = 0; r < rows; ++r)
            w.integer(code, d.B());
        return true;
    default:
        // Points and vectors: which of the point groups the DXF gives them is not known, so the
        // object stays as stored rather than gain groups of the wrong kind.
        return false;
    }
}

}  // namespace

bool dataTableObject(Mapper& m, Obj& o, const QByteArray& kind)
{
    // R2000 drawings name the class ACDBDATATABLE, also as the subclass marker of the DXF.
    const bool oldName = kind == "ACDBDATATABLE";
    if (kind != "DATATABLE" && !oldName)
        return false;
    BitReader& d = o.d;
    const int version = d.BS();
    const int32_t columns = checkedCount(d.BL(), d, 4);  // each column: its type and name
    const int32_t rows = checkedCount(d.BL(), d, 0);
    const QByteArray name = m.text(o);

    // Gathered apart, so an undecoded cell type leaves nothing written.
    GroupWriter body{GroupWriter::Side{}};
    for (int32_t c = 0; c < columns; ++c) {
        const int32_t type = d.BL();
        body.integer(92, type);
        body.str(2, m.text(o));
        if (!cells(m, o, body, type, rows))
            return false;
    }

    GroupWriter& w = m.w();
    w.str(100, oldName ? "ACDBDATATABLE" : "AcDbDataTable");
    w.integer(70, version);
    w.integer(90, columns);
    w.integer(91, rows);
    w.str(1, name);
    w.appendFrom(body, 0, body.size());
    return true;
}

}  // namespace kit::dwg::detail
