#pragma once
// ACAD_TABLE: a block reference to the table's anonymous block, with the table's rows, columns
// and cells. Before R2010 the entity stores its style, flow, sizes, then every cell (its
// overrides and, from R2007, its value), then the table-wide overrides; the DXF gives the flags
// of the table-wide overrides and their values first, then the row heights and column widths,
// then the cells, each with its overrides in an order of its own. From R2010 the entity holds the
// table's whole content instead (the walk of ../table_fields.h TABLECONTENT has too), while the
// DXF, AutoCAD's own too, still gives the earlier form: the description converts between the two
// (table_content_form.h).
#include <climits>

#include "../table_fields.h"
#include "../table_layout.h"
#include "insert.h"
#include "kind_io.h"

namespace kit::dwg::detail::kinds {

// A block cell's attribute: its definition and text (the DWG numbers them from 1).
struct TableCellAttribute {
    uint64_t definition = 0;
    int index = 0;
    QByteArray text;
};

// A cell edge's overrides: colour, lineweight, visibility (the DXF does not give it: 0, visible).
struct TableEdge {
    Color color;
    int weight = -2;
    int visible = 0;
};

// A cell as tables before R2010 store it.
struct TableCell {
    static constexpr int kUnset = INT_MIN;  // the overrides the DXF gives in 16 bits (177)

    int type = 1;  // 1 text, 2 block
    int flags = 0, merged = 0, autofit = 0;
    int across = 1, down = 1;  // the cells a merged cell spans
    double rotation = 0;
    uint64_t ref = 0;  // the field of a text cell, the block of a block cell
    QByteArray text;   // a text cell's text before R2007
    double blockScale = 1;
    int attributeCount = 0;
    Many<TableCellAttribute> attributes;
    int overrides = 0, shortOverrides = 0, virtualEdge = 0;
    int alignment = 0, fillNone = 0;
    Color background, color;
    uint64_t textStyle = 0;
    double height = 0;
    TableEdge edges[4];
    int extended = 0;
    bool hasValue = false;  // the groups held the cell's value (R2007 and later)
    tablefields::Value value;

    template <class Io>
    void dwg(Io& io)
    {
        using namespace tablelayout;
        // A text cell's text: from a value's text where the groups give only the value.
        if (type == 1 && text.isEmpty() && hasValue)
            text = value.formatted.isEmpty() ? value.text : value.formatted;
        io.BS(type);
        io.RC(flags);
        bit(io, merged);
        bit(io, autofit);
        io.BL(across);
        io.BL(down);
        io.BD(rotation);
        io.H(ref, kHardPointer);
        if (type == 1 && !ref && !io.since(Version::R2007)) {
            io.T(text);
        } else if (type == 2) {
            io.BD(blockScale);
            bool any = attributeCount > 0;
            io.B(any);
            if (any) {
                io.countBS(attributeCount, 4);
                io.sized(attributes, attributeCount);
                for (int i = 0; i < attributes.size(); ++i) {
                    TableCellAttribute& a = attributes[i];
                    a.index = i + 1;
                    io.H(a.definition, kHardPointer);
                    io.BS(a.index);
                    io.T(a.text);
                }
            }
        }
        if (overrides == kUnset) {
            // The bits 16 bits cannot hold: the content format of a text cell with a text or a
            // field, and the visibility of the bottom and left edges, which AutoCAD sets with an
            // edge's colour and lineweight.
            overrides = int(uint16_t(shortOverrides));
            if (type == 1 && (ref || !text.isEmpty()))
                overrides |= kCellContentFormat;
            for (int e : {2, 3})
                if ((overrides & kEdgeColorBit[e]) && (overrides & kEdgeWeightBit[e]))
                    overrides |= kEdgeVisibleBit[e];
        }
        bool additional = overrides != 0 || virtualEdge != 0;
        io.B(additional);
        if (!additional) {
            overrides = virtualEdge = 0;
        } else {
            io.BL(overrides);
            io.RC(virtualEdge);
            if (overrides & kCellAlignment)
                io.BS(alignment);
            if (overrides & kCellFill)
                bit(io, fillNone);
            if (overrides & kCellBackground)
                io.wholeCMC(background);
            if (overrides & kCellColor)
                io.wholeCMC(color);
            if (overrides & kCellTextStyle)
                io.H(textStyle, kHardPointer);
            if (overrides & kCellHeight)
                io.BD(height);
            for (int e = 0; e < 4; ++e) {
                if (overrides & kEdgeColorBit[e])
                    io.wholeCMC(edges[e].color);
                if (overrides & kEdgeWeightBit[e])
                    io.BS(edges[e].weight);
                if (overrides & kEdgeVisibleBit[e])
                    io.BS(edges[e].visible);
            }
        }
        shortOverrides = int(int16_t(overrides));
        if (io.since(Version::R2007)) {
            io.BL(extended);
            if (!hasValue) {
                // The value of a cell the groups give without one: its text, or nothing.
                value = tablefields::Value{};
                value.flags = text.isEmpty() ? 7 : 6;
                value.type = text.isEmpty() ? 0 : 4;
                value.text = value.formatted = text;
            }
            io.tableValue(value);
        }
    }

    template <class Io>
    void dxf(Io& io)
    {
        using namespace tablelayout;
        io.integer(171, type, 1);
        io.integer(172, flags);
        io.integer(173, merged);
        io.integer(174, autofit);
        io.integer(175, across, 1);
        io.integer(176, down, 1);
        if (io.shows(io.since(Version::R2007)))
            io.integer(91, overrides, kUnset);
        if (io.shows(!io.since(Version::R2007)))
            io.integer(177, shortOverrides);
        io.integer(178, virtualEdge);
        io.angle(145, rotation);
        if (type == 1) {
            if (io.shows(ref != 0))
                io.handle(344, ref);
            if (!ref && io.shows(!io.since(Version::R2007)))
                io.longText(text);
        } else if (type == 2) {
            io.handle(340, ref);
            io.real(144, blockScale, 1);
            io.integer(179, attributeCount);
            io.items(attributes, attributeCount, [&](TableCellAttribute& a) {
                io.handle(331, a.definition);
                io.text(300, a.text);
            });
        }
        // The overrides the flags name (16 bits of them when the DXF gives those): alignment,
        // background, colour, fill, text style, height, then the edges right, bottom, left and
        // top, each lineweight first.
        const int shown = overrides == kUnset ? int(uint16_t(shortOverrides)) : overrides;
        if (shown & kCellAlignment)
            io.integer(170, alignment);
        if (shown & kCellBackground)
            io.tableColor(63, background, 257);
        if (shown & kCellColor)
            io.tableColor(64, color, 256);
        if (shown & kCellFill)
            io.integer(283, fillNone);
        if (shown & kCellTextStyle)
            io.record(7, "STYLE", textStyle, "");
        if (shown & kCellHeight)
            io.real(140, height);
        for (int e : kEdgeOrder) {
            if (shown & kEdgeWeightBit[e])
                io.integer(kEdgeWeightCode[e], edges[e].weight, -2);
            if (shown & kEdgeColorBit[e])
                io.tableColor(kEdgeColorCode[e], edges[e].color, 256);
        }
        if (io.shows(io.since(Version::R2007))) {
            io.integer(92, extended);
            hasValue = io.tableValue(value);
        }
    }
};

// A value of the table-wide overrides before R2010, of the type its property has.
struct TableProperty {
    int i = 0;
    double d = 0;
    Color c;
    uint64_t style = 0;
};

template <class Io>
void tablePropertyBits(Io& io, const tablelayout::Property& p, TableProperty& v)
{
    using tablelayout::Field;
    switch (p.type) {
    case Field::Bit: bit(io, v.i); break;
    case Field::BitShort: io.BS(v.i); break;
    case Field::Real: io.BD(v.d); break;
    case Field::Color: io.wholeCMC(v.c); break;
    case Field::TextStyle: io.H(v.style, kHardPointer); break;
    }
}

template <class Io>
void tablePropertyGroup(Io& io, const tablelayout::Property& p, TableProperty& v)
{
    using tablelayout::Field;
    switch (p.type) {
    case Field::Bit:
    case Field::BitShort: io.integer(p.code, v.i); break;
    case Field::Real: io.real(p.code, v.d); break;
    case Field::Color: io.tableColor(p.code, v.c, 256); break;
    case Field::TextStyle: io.record(p.code, "STYLE", v.style, ""); break;
    }
}

// The breaks of a table from R2010, which the DXF does not give (the writer writes none); the
// names of their fields are what is known of their meaning.
struct TableBreak {
    Point3 position;
    double height = 0;
    int flags = 0;
};
struct TableBreakRange {
    Point3 position;
    int start = 0, end = 0;
};
struct TableBreaks {
    int enabled = 0, option = 0, direction = 0, manual = 0, manualHeight = 0, count = 0, rangeCount = 0;
    double spacing = 0;
    Many<TableBreak> list;
    Many<TableBreakRange> ranges;

    template <class Io>
    void dwg(Io& io)
    {
        io.BL(enabled);
        if (enabled) {
            io.BL(option);
            io.BL(direction);
            io.BD(spacing);
            io.BL(manual);
            io.BL(manualHeight);
            io.countBL(count, 8);
            io.sized(list, count);
            for (TableBreak& b : list) {
                io.BD3(b.position);
                io.BD(b.height);
                io.BL(b.flags);
            }
        }
        io.countBL(rangeCount, 8);
        io.sized(ranges, rangeCount);
        for (TableBreakRange& r : ranges) {
            io.BD3(r.position);
            io.BL(r.start);
            io.BL(r.end);
        }
    }
};

struct Table;
// The two forms of a table from R2010: its content made from the fields of the earlier form (as
// the DXF gives them), and those fields made from its content (table_content_form.h).
inline void contentFromLegacy(Table& t);
inline void legacyFromContent(Table& t);

struct Table {
    static constexpr const char* kName = "ACAD_TABLE";  // a class
    static constexpr bool kReused = true;

    // The block reference.
    Point3 at, scale{1, 1, 1};
    double rotation = 0;
    Point3 normal = kUnitZ;
    bool attributes = false;  // a table's reference owns none as the writer writes it
    int ownedCount = 0;
    Many<uint64_t> owned;
    uint64_t block = 0, blockByName = 0, sequenceEnd = 0;

    uint64_t style = 0;
    int flags = 0;
    Point3 direction{1, 0, 0};
    int rows = 0, columns = 0;
    int heightCount = 0, widthCount = 0, cellCount = 0;
    Many<double> heights, widths;
    Many<TableCell> cells;  // row by row
    // The table-wide overrides: the flags of the table's and its rows' properties and of the
    // rows' borders (six borders of the title, header and data rows: 18 bits each).
    int tableOverrides = 0, borderColors = 0, borderWeights = 0, borderVisible = 0;
    TableProperty tableValues[std::size(tablelayout::kTableProperties)];
    TableProperty rowValues[std::size(tablelayout::kRowProperties)][3];
    Color borderColor[18];
    int borderWeight[18] = {};
    int borderVisibility[18] = {};

    // From R2010 the entity holds the table's content, between values whose meaning is not known
    // (AutoCAD writes 0, a null reference, 0, then true before R2013 or 0 after) and after it the
    // style, a short (0), the direction and the data of the table's breaks (none).
    tablefields::Content content;
    int contentVersion = 0, unknownLong = 0, unknownLong2 = 0, unknownShort = 0;
    bool unknownBit = true;
    uint64_t unknownReference = 0;
    TableBreaks breaks;

    template <class Io>
    void dwg(Io& io)
    {
        referencePlacement(io, at, scale, rotation, normal, attributes);
        if (io.since(Version::R2004) && attributes)
            io.countHandles(ownedCount);
        if (!block)
            block = blockByName;  // the block the reference names, when the table names none
        io.H(block, kHardPointer);
        blockByName = block;
        if (attributes) {
            if (!io.since(Version::R2004))
                ownedCount = 2;  // the first and the last
            io.sized(owned, ownedCount);
            for (uint64_t& h : owned)
                io.H(h, kSoftPointer);
            io.H(sequenceEnd, kHardOwner);
        }
        if (io.since(Version::R2010)) {
            contentFromLegacy(*this);
            contentDwg(io);
            return;
        }
        legacyDwg(io);
    }

    template <class Io>
    void dxf(Io& io)
    {
        // The DXF gives a table of R2010 and later in the form of earlier releases.
        if (io.since(Version::R2010))
            legacyFromContent(*this);
        io.marker("AcDbBlockReference");
        io.record(2, "BLOCK_RECORD", blockByName, "");
        referencePlacementGroups(io, at, scale, rotation);
        kinds::normal(io, normal);
        io.marker("AcDbTable");
        if (io.shows(io.since(Version::R2010))) {
            int version = 0;
            io.integer(280, version);
        }
        io.handle(342, style);
        io.handle(343, block);
        io.point(11, direction, {1, 0, 0});
        io.integer(90, flags);
        io.integer(91, rows);
        io.integer(92, columns);
        legacyDxf(io);
    }

    template <class Io>
    void contentDwg(Io& io)
    {
        io.RC(contentVersion);
        io.H(unknownReference, kSoftPointer);
        io.BL(unknownLong);
        if (io.since(Version::R2013))
            io.BL(unknownLong2);
        else
            io.B(unknownBit);
        io.tableContent(content);
        io.H(style, kHardPointer);
        io.BS(unknownShort);
        io.BD3(direction);
        breaks.dwg(io);
        // Rows of another number of cells than the columns: a form the DXF cannot show.
        for (const tablefields::Row& row : content.rows)
            if (io.keptAsItCame(row.cells.size() != content.columns.size()))
                return;
    }

    // The rows and columns the groups hold: counts that claim more (damaged input) are fitted to
    // the sizes and cells given, and sizes left out are made (0).
    void fitToGroups()
    {
        columns = std::clamp(columns, 0, std::max(widths.size(), cells.size()));
        rows = std::clamp(rows, 0, std::max(heights.size(), columns ? (cells.size() + columns - 1) / columns : 0));
        fill(widths, columns);
        fill(heights, rows);
        cells.truncate(rows * columns);
    }
    template <class T>
    static void fill(Many<T>& list, int n)
    {
        list.truncate(n);
        while (list.size() < n)
            list.add();
    }

    template <class Io>
    void legacyDwg(Io& io)
    {
        using namespace tablelayout;
        fitToGroups();
        io.H(style, kHardPointer);
        io.BS(flags);
        io.BD3(direction);
        io.countBL(columns, 2);
        io.countBL(rows, 2);
        io.sized(widths, columns);
        for (double& w : widths)
            io.BD(w);
        io.sized(heights, rows);
        for (double& h : heights)
            io.BD(h);
        io.room(int64_t(rows) * columns, 40);
        io.sized(cells, rows * columns);
        for (TableCell& c : cells)
            c.dwg(io);
        // Cells the groups left out: empty text cells.
        for (int i = cells.size(); i < rows * columns; ++i) {
            TableCell blank;
            blank.dwg(io);
        }

        bool any = tableOverrides != 0;
        io.B(any);
        if (!any) {
            tableOverrides = 0;
        } else {
            io.BL(tableOverrides);
            for (size_t i = 0; i < std::size(kTableProperties); ++i)
                if (tableOverrides & kTableProperties[i].bit)
                    tablePropertyBits(io, kTableProperties[i], tableValues[i]);
            for (size_t i = 0; i < std::size(kRowProperties); ++i)
                for (int row = 0; row < 3; ++row)
                    if (tableOverrides & (kRowProperties[i].bit << row))
                        tablePropertyBits(io, kRowProperties[i], rowValues[i][row]);
        }
        overrideFlags(io, borderColors, [&](int b) { io.wholeCMC(borderColor[b]); });
        overrideFlags(io, borderWeights, [&](int b) { io.BS(borderWeight[b]); });
        overrideFlags(io, borderVisible, [&](int b) { io.BS(borderVisibility[b]); });
    }
    // Flags of the rows' borders, then the value of each border they name.
    template <class Io, class F>
    static void overrideFlags(Io& io, int& flags, F each)
    {
        bool any = flags != 0;
        io.B(any);
        if (!any) {
            flags = 0;
            return;
        }
        io.BL(flags);
        for (int b = 0; b < 18; ++b)
            if (flags & (1 << b))
                each(b);
    }

    template <class Io>
    void legacyDxf(Io& io)
    {
        using namespace tablelayout;
        io.integer(93, tableOverrides);
        io.integer(94, borderColors);
        io.integer(95, borderWeights);
        io.integer(96, borderVisible);
        // The values of the overrides: the table's, the rows' (each property for the data row
        // first), the borders' colours, lineweights and visibilities.
        io.inOrder([&] {
            for (size_t i = 0; i < std::size(kTableProperties); ++i)
                if (tableOverrides & kTableProperties[i].bit)
                    tablePropertyGroup(io, kTableProperties[i], tableValues[i]);
            for (size_t i = 0; i < std::size(kRowProperties); ++i)
                for (int row : kRowOrder)
                    if (tableOverrides & (kRowProperties[i].bit << row))
                        tablePropertyGroup(io, kRowProperties[i], rowValues[i][row]);
            for (int b = 0; b < 18; ++b)
                if (borderColors & (1 << b))
                    io.tableColor(kBorderColorCode[b % 6], borderColor[b], 256);
            for (int b = 0; b < 18; ++b)
                if (borderWeights & (1 << b))
                    io.integer(274 + b % 6, borderWeight[b], -2);
            for (int b = 0; b < 18; ++b)
                if (borderVisible & (1 << b))
                    io.integer(284 + b % 6, borderVisibility[b], 1);
        });
        io.uncounted(heights, heightCount, 141, [&](double& h) { io.real(141, h); });
        io.uncounted(widths, widthCount, 142, [&](double& w) { io.real(142, w); });
        io.uncounted(cells, cellCount, 171, [&](TableCell& c) { c.dxf(io); });
    }
};

}  // namespace kit::dwg::detail::kinds

#include "table_content_form.h"
