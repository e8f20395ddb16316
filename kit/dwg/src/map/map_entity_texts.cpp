// TEXT, ATTRIB, ATTDEF and MTEXT, written as the groups DXF gives them.
#include <algorithm>

#include "checked_count.h"
#include "entity_parts.h"

namespace kit::dwg::detail {

namespace {

// The annotative copy and the columns of an MTEXT of R2018 (the DXF's "Embedded Object").
void readColumns(Obj& o, MTextData& t)
{
    BitReader& d = o.d;
    t.hasColumns = d.B();
    if (!t.hasColumns)
        return;
    d.BS();  // class version
    d.B();   // default flag
    MTextData::Columns& c = t.columns;
    c.attachment = d.BL();
    c.xAxis = d.BD3();
    c.at = d.BD3();
    c.width = d.BD();
    c.height = d.BD();
    c.extentsWidth = d.BD();
    c.extentsHeight = d.BD();
    c.type = d.BS();
    if (c.type != 0) {
        c.count = checkedCount(d.BL(), d, 2);
        c.columnWidth = d.BD();
        c.gutter = d.BD();
        c.autoHeight = d.B();
        c.flowReversed = d.B();
        if (!c.autoHeight && c.type == 2)
            for (int32_t i = 0; i < c.count; ++i)
                c.heights.push_back(d.BD());
    }
}

void writeBackground(Mapper& m, const MTextData& t)
{
    if (!t.background)
        return;
    GroupWriter& w = m.w();
    w.integer(90, t.background);
    if (t.background & 1) {
        m.color(t.bgColor, 63, 421, 431, true);
        w.dbl(45, t.bgScale);
        w.integer(441, t.bgTransparency);
    }
}

struct TextData {
    double elevation = 0;
    Point2 insertion, alignment;
    Point3 extrusion{0, 0, 1};
    double thickness = 0, oblique = 0, rotation = 0, height = 0, width = 1;
    QByteArray text;
    int generation = 0, halign = 0, valign = 0;
    uint64_t style = 0;
};

TextData readText(Mapper& m, Obj& o)
{
    TextData t;
    BitReader& d = o.d;
    if (!m.r2000()) {
        t.elevation = d.BD();
        t.insertion = d.RD2();
        t.alignment = d.RD2();
        t.extrusion = d.BD3();
        t.thickness = d.BD();
        t.oblique = d.BD();
        t.rotation = d.BD();
        t.height = d.BD();
        t.width = d.BD();
        t.text = m.text(o);
        t.generation = d.BS();
        t.halign = d.BS();
        t.valign = d.BS();
    } else {
        const int flags = d.RC();
        if (!(flags & 1))
            t.elevation = d.RD();
        t.insertion = d.RD2();
        if (!(flags & 2)) {
            t.alignment.x = d.DD(t.insertion.x);
            t.alignment.y = d.DD(t.insertion.y);
        }
        t.extrusion = d.BE();
        t.thickness = d.BT();
        if (!(flags & 4))
            t.oblique = d.RD();
        if (!(flags & 8))
            t.rotation = d.RD();
        t.height = d.RD();
        if (!(flags & 16))
            t.width = d.RD();
        t.text = m.text(o);
        if (!(flags & 32))
            t.generation = d.BS();
        if (!(flags & 64))
            t.halign = d.BS();
        if (!(flags & 128))
            t.valign = d.BS();
    }
    return t;
}

// The AcDbText groups of an attribute (its vertical justification is in its own subclass).
void writeText(Mapper& m, const TextData& t)
{
    GroupWriter& w = m.w();
    w.str(100, "AcDbText");
    thickness(w, t.thickness);
    w.point(10, Point3{t.insertion.x, t.insertion.y, t.elevation});
    w.dbl(40, t.height);
    w.str(1, t.text);
    if (t.rotation != 0)
        w.dbl(50, t.rotation * kRadToDeg);
    if (t.width != 1)
        w.dbl(41, t.width);
    if (t.oblique != 0)
        w.dbl(51, t.oblique * kRadToDeg);
    w.str(7, m.nameOf(t.style));
    if (t.generation)
        w.integer(71, t.generation);
    if (t.halign)
        w.integer(72, t.halign);
    if (t.halign || t.valign)
        w.point(11, Point3{t.alignment.x, t.alignment.y, t.elevation});
    normal(w, t.extrusion);
}

struct EmbeddedMText {
    MTextData text;
    uint64_t style = 0;
};

// The MTEXT a multi-line attribute embeds: an entity header of its own (data, then its handles),
// the MTEXT fields and its annotative data. Its DXF form holds the MTEXT fields alone (not the
// header, the columns or the annotative data): write_entities.cpp writes the rest as a text of
// the attribute's layer and properties.
EmbeddedMText readEmbeddedMText(Mapper& m, Obj& o)
{
    BitReader& d = o.d;
    const int mode = d.BB();
    const int32_t reactors = checkedCount(d.BL(), o.s.handles(), 8);
    const bool noDictionary = d.B();
    d.B();    // data-storage flag
    d.ENC();  // colour
    d.BD();   // linetype scale
    const int linetypeFlags = d.BB();
    const int materialFlags = d.BB();
    d.RC();   // shadow
    const int plotStyleFlags = d.BB();
    const bool fullStyle = d.B(), faceStyle = d.B(), edgeStyle = d.B();
    d.BS();   // invisible
    d.RC();   // lineweight
    if (mode == 0)
        o.h();  // owner
    for (int32_t i = 0; i < reactors; ++i)
        o.h();
    if (!noDictionary)
        o.h();
    o.h();  // layer
    for (bool present : {linetypeFlags == 3, materialFlags == 3, plotStyleFlags == 3, fullStyle, faceStyle, edgeStyle})
        if (present)
            o.h();
    EmbeddedMText e;
    e.text = readMText(m, o);
    e.style = o.h();
    const int annotative = d.BS();
    d.skipBits(uint64_t(std::max(annotative, 0)) * 8);
    return e;
}

}  // namespace

// The MTEXT fields, also embedded in multi-line attributes of R2018.
MTextData readMText(Mapper& m, Obj& o)
{
    BitReader& d = o.d;
    MTextData t;
    t.at = d.BD3();
    t.extrusion = d.BD3();
    t.xAxis = d.BD3();
    t.width = d.BD();
    if (m.r2007())
        t.rectHeight = d.BD();
    t.height = d.BD();
    t.attachment = d.BS();
    t.direction = d.BS();
    t.extentsHeight = d.BD();
    t.extentsWidth = d.BD();
    t.contents = m.text(o);
    if (m.r2000()) {
        t.spacingStyle = d.BS();
        t.spacingFactor = d.BD();
        d.B();
    }
    if (m.r2004()) {
        t.background = d.BL();
        if (t.background & (m.r2018() ? 0x11 : 0x01)) {
            t.bgScale = d.BD();
            t.bgColor = m.cmc(o);
            t.bgTransparency = d.BL();
        }
    }
    if (m.r2018())
        readColumns(o, t);
    return t;
}

void writeMText(Mapper& m, const MTextData& t, uint64_t style, bool columns)
{
    GroupWriter& w = m.w();
    w.point(10, t.at);
    w.dbl(40, t.height);
    w.dbl(41, t.width);
    if (m.r2007())
        w.dbl(46, t.rectHeight);
    w.integer(71, t.attachment);
    w.integer(72, t.direction);
    longText(m, m.w(), t.contents);
    w.str(7, m.nameOf(style));
    normal(w, t.extrusion);
    w.point(11, t.xAxis);
    w.dbl(42, t.extentsWidth);
    w.dbl(43, t.extentsHeight);
    w.integer(73, t.spacingStyle);
    w.dbl(44, t.spacingFactor);
    writeBackground(m, t);
    // Columns (R2018): an embedded object after the text's own groups.
    const MTextData::Columns& c = t.columns;
    if (columns && t.hasColumns && c.type != 0) {
        w.str(101, "Embedded Object");
        w.integer(70, c.attachment);
        w.point(10, c.xAxis);
        w.point(11, c.at);
        w.dbl(40, c.width);
        w.dbl(41, c.height);
        if (c.extentsWidth != 0 || c.extentsHeight != 0) {
            w.dbl(42, c.extentsWidth);
            w.dbl(43, c.extentsHeight);
        }
        w.integer(71, c.type);
        w.integer(72, c.count);
        w.dbl(44, c.columnWidth);
        w.dbl(45, c.gutter);
        w.integer(73, c.autoHeight);
        w.integer(74, c.flowReversed);
        for (double h : c.heights)
            w.dbl(46, h);
    }
}

void attribute(Mapper& m, Obj& o, bool definition)
{
    TextData t = readText(m, o);
    BitReader& d = o.d;
    int version = 0;
    if (m.r2010())
        version = d.RC();
    // R2018: 1 a single-line attribute, 2 (ATTRIB) or 4 (ATTDEF) one of several lines, which
    // embeds an MTEXT.
    int multiLine = 0;
    EmbeddedMText embedded;
    if (m.r2018()) {
        const int type = d.RC();
        if (type > 1) {
            // The attribute's style handle comes before the embedded object's handles.
            t.style = o.h();
            embedded = readEmbeddedMText(m, o);
            multiLine = type;
        }
    }
    const QByteArray tag = m.text(o);
    const int fieldLength = d.BS();
    const int flags = d.RC();
    bool lock = false;
    if (m.r2007())
        lock = d.B();
    QByteArray prompt;
    if (definition) {
        if (m.r2010())
            d.RC();
        prompt = m.text(o);
    }
    if (!multiLine)
        t.style = o.h();
    writeText(m, t);
    GroupWriter& w = m.w();
    w.str(100, definition ? "AcDbAttributeDefinition" : "AcDbAttribute");
    if (m.r2010())
        w.integer(280, version);
    if (definition)
        w.str(3, prompt);
    w.str(2, tag);
    w.integer(70, flags);
    if (fieldLength)
        w.integer(73, fieldLength);
    if (t.valign)
        w.integer(74, t.valign);
    if (m.r2007() && lock)
        w.integer(280, 1);
    if (multiLine) {
        w.integer(71, multiLine);
        w.integer(72, 0);
        w.point(11, Point3{t.alignment.x, t.alignment.y, t.elevation});
        w.str(101, "Embedded Object");
        writeMText(m, embedded.text, embedded.style, false);
    }
}

void mtext(Mapper& m, Obj& o)
{
    MTextData t = readMText(m, o);
    if (!m.r2000()) {
        // Before R2000 the line spacing is kept in extended data alone.
        const std::vector<ExtendedItem> x = extendedData(m, o.info, "ACAD");
        if (const auto style = extendedValue(x, "MTEXTBEGIN", 73))
            t.spacingStyle = int(*style);
        if (const auto factor = extendedValue(x, "MTEXTBEGIN", 44))
            t.spacingFactor = *factor;
    }
    const uint64_t style = o.h();
    m.w().str(100, "AcDbMText");
    writeMText(m, t, style, true);
}

}  // namespace kit::dwg::detail
