// ATTRIB and ATTDEF, written as the groups DXF gives them (their MTEXT: kinds/mtext.h).
#include <algorithm>

#include "checked_count.h"
#include "entity_parts.h"
#include "kind_reading.h"
#include "../kinds/mtext.h"

namespace kit::dwg::detail {

namespace {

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

// The MTEXT a multi-line attribute embeds: an entity header of its own (data, then its handles),
// the MTEXT fields and its annotative data. Its DXF form holds the MTEXT fields alone (not the
// header, the columns or the annotative data): write_entities.cpp writes the rest as a text of
// the attribute's layer and properties.
void readEmbeddedMText(Mapper& m, Obj& o, kinds::MTextFields& e)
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
    readMTextFields(m, o, e);
    const int annotative = d.BS();
    d.skipBits(uint64_t(std::max(annotative, 0)) * 8);
}

}  // namespace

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
    kinds::MTextFields embedded;
    if (m.r2018()) {
        const int type = d.RC();
        if (type > 1) {
            // The attribute's style handle comes before the embedded object's handles.
            t.style = o.h();
            readEmbeddedMText(m, o, embedded);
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
        writeMTextGroups(m, embedded);
    }
}

}  // namespace kit::dwg::detail
