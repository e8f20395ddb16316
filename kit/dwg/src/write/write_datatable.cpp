// DATATABLE (ACDBDATATABLE in R2000 drawings) from its DXF groups (the mirror of
// map/map_datatable.cpp): version, counts, name, then each column's type, name and cells.
#include "../datatable_cells.h"
#include "writer.h"

namespace kit::dwg::detail {

namespace {

// How a reference cell is held in the handle stream.
uint8_t referenceKind(int type)
{
    switch (type) {
    case datatable::HardOwner: return HardOwner;
    case datatable::SoftOwner: return SoftOwner;
    case datatable::HardPointer: return HardPointer;
    default: return SoftPointer;
    }
}

// The table's groups: R2000 drawings name the subclass as the class.
GroupView tableGroups(GroupView all)
{
    const GroupView g = all.sub("AcDbDataTable");
    return g.begin() != all.begin() ? g : all.sub("ACDBDATATABLE");
}

}  // namespace

bool dataTableWritable(GroupView all)
{
    // Points and vectors are not written (nor read): which groups hold them is not known.
    const GroupView g = tableGroups(all);
    for (int k : g.all(92))
        if (!datatable::referenceCode(int(g.at(k).i)) && !datatable::valueCode(int(g.at(k).i)))
            return false;
    return true;
}

int writeDataTable(Writer& w, Out& o, std::string_view kind, GroupView all)
{
    const GroupView g = tableGroups(all);
    BitWriter& d = o.d;
    const std::vector<int> columns = g.all(92);
    const int32_t rows = int32_t(g.integer(91));
    d.BS(int16_t(g.integer(70)));
    d.BL(int32_t(columns.size()));
    d.BL(rows);
    w.text(o, g.text(1));
    for (size_t c = 0; c < columns.size(); ++c) {
        const int at = columns[c];
        const int type = int(g.at(at).i);
        d.BL(type);
        const int nameAt = at + 1 < g.end() && g.at(at + 1).code == 2 ? at + 1 : -1;
        w.text(o, nameAt < 0 ? QByteArray() : unescapedText(g.at(nameAt).text));
        // The column's cells: the groups of its cell code up to the next column, as many as
        // there are rows (missing ones as zero).
        const int end = c + 1 < columns.size() ? columns[c + 1] : g.end();
        const int ref = datatable::referenceCode(type);
        const int code = ref ? ref : datatable::valueCode(type);
        int k = nameAt < 0 ? at + 1 : nameAt + 1;
        for (int32_t r = 0; r < rows; ++r) {
            while (k < end && g.at(k).code != code)
                ++k;
            const Group* cell = k < end ? &g.at(k++) : nullptr;
            if (ref) {
                o.handle(referenceKind(type), cell ? w.keptOrNull(cell->h) : 0);
                continue;
            }
            switch (type) {
            case datatable::Integer: d.BL(cell ? int32_t(cell->i) : 0); break;
            case datatable::Double: d.BD(cell ? (cell->type == ValueType::Double ? cell->d : double(cell->i)) : 0.0); break;
            case datatable::Text: w.text(o, cell ? unescapedText(cell->text) : QByteArray()); break;
            case datatable::Bool: d.B(cell && cell->i != 0); break;
            default: break;
            }
        }
    }
    return w.classType(QByteArray(kind.data(), qsizetype(kind.size())));
}

}  // namespace kit::dwg::detail
