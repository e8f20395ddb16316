// Section and detail view styles from their DXF groups (the mirror of the view styles of
// map/map_styles.cpp). The DXF marks the parts of a style with group 71 and gives some fields in
// another place than the object stores them: the groups are taken in their order first, then
// written in the object's.
#include <vector>

#include "writer.h"

namespace kit::dwg::detail {

namespace {

double number(const Group& x) { return x.type == ValueType::Double ? x.d : double(x.i); }

// The groups of a subclass in order.
struct Walk {
    GroupView g;
    int k;
    explicit Walk(GroupView view) : g(view), k(view.begin()) {}
    bool at(int code) const { return k < g.end() && g.at(k).code == code; }
    double dbl(int code) { return at(code) ? number(g.at(k++)) : 0.0; }
    int64_t integer(int code) { return at(code) ? int64_t(number(g.at(k++))) : 0; }
    uint64_t handle(int code) { return at(code) ? g.at(k++).h : 0; }
    QByteArray text(int code) { return at(code) ? unescapedText(g.at(k++).text) : QByteArray(); }
    // A colour: index 62 (257: no colour), RGB 420; `absent` when the DXF gives none (before
    // R2004 it gives no colours).
    Color color(int absent = 256)
    {
        Color c;
        c.index = int16_t(at(62) ? integer(62) : absent);
        if (at(420)) {
            c.hasRgb = true;
            c.rgb = uint32_t(integer(420)) & 0xffffff;
        }
        return c;
    }
};

void writeColor(BitWriter& d, const Color& c)
{
    if (c.index == 257 && !c.hasRgb && d.version() >= Version::R2004) {
        d.BS(0);
        d.BL(int32_t(0xC8000000u));
        d.RC(0);
        return;
    }
    d.CMC(c);
}

struct Line {
    uint64_t linetype = 0;
    int32_t weight = 0;
    Color color;
};

Line line(Walk& c)
{
    Line l;
    l.linetype = c.handle(340);
    l.weight = int32_t(c.integer(90));
    l.color = c.color();
    return l;
}

void writeLine(Writer& w, Out& o, const Line& l)
{
    o.handle(HardPointer, w.keptOrNull(l.linetype));
    o.d.BL(l.weight);
    writeColor(o.d, l.color);
}

struct Label {
    uint64_t style = 0;
    Color color;
    double height = 0, offset = 0;
    int32_t attachment = 0, alignment = 0;
    QByteArray pattern;
};

Label label(Walk& c)
{
    Label l;
    c.integer(71);  // 3
    l.style = c.handle(340);
    l.color = c.color();
    l.height = c.dbl(40);
    l.attachment = int32_t(c.integer(90));
    l.offset = c.dbl(40);
    l.alignment = int32_t(c.integer(90));
    l.pattern = c.text(300);
    return l;
}

void writeLabel(Writer& w, Out& o, const Label& l)
{
    o.handle(HardPointer, w.keptOrNull(l.style));
    writeColor(o.d, l.color);
    o.d.BD(l.height);
    o.d.BL(l.attachment);
    o.d.BD(l.offset);
    o.d.BL(l.alignment);
    w.text(o, l.pattern);
}

// The model documentation style, then the start both styles share: flags, part 0 (a long), part
// 1 (the identifier's text style, colour and height).
Walk viewStyleStart(Writer& w, Out& o, GroupView all, const char* subclass)
{
    Walk doc(all.sub("AcDbModelDocViewStyle"));
    BitWriter& d = o.d;
    d.BS(int16_t(doc.integer(70)));
    w.text(o, doc.text(3));
    d.B(doc.integer(290) != 0);
    if (w.r2018()) {
        w.text(o, doc.text(300));
        d.BL(int32_t(doc.integer(90)));
    }
    Walk c(all.sub(subclass));
    d.BS(int16_t(c.integer(70)));
    c.integer(71);  // 0
    d.BL(int32_t(c.integer(90)));
    c.integer(71);  // 1
    o.handle(HardPointer, w.keptOrNull(c.handle(340)));
    writeColor(d, c.color());
    d.BD(c.dbl(40));
    return c;
}

int sectionViewStyle(Writer& w, Out& o, GroupView all)
{
    Walk c = viewStyleStart(w, o, all, "AcDbSectionViewStyle");
    BitWriter& d = o.d;
    o.handle(HardPointer, w.keptOrNull(c.handle(340)));  // arrow symbols, start and end
    o.handle(HardPointer, w.keptOrNull(c.handle(340)));
    writeColor(d, c.color());
    d.BD(c.dbl(40));
    w.text(o, c.text(300));
    const double arrowExtension = c.dbl(40);
    const int32_t identifierPosition = int32_t(c.integer(90));
    const double identifierOffset = c.dbl(40);
    const int32_t arrowPosition = int32_t(c.integer(90));
    c.integer(71);  // 2
    const Line plane = line(c);
    const Line bend = line(c);
    const double bendLength = c.dbl(40);
    const double endOvershoot = c.dbl(40);
    const double endLength = c.dbl(40);
    const Label text = label(c);
    c.integer(71);  // 4
    const Color hatchColor = c.color();
    const Color hatchBackground = c.color(257);  // none unless the DXF says otherwise
    const QByteArray hatchPattern = c.text(300);
    const double hatchScale = c.dbl(40);
    const int32_t hatchTransparency = int32_t(c.integer(90));
    const bool flag1 = c.integer(290) != 0;
    const bool flag2 = c.integer(290) != 0;
    c.integer(90);  // the count: the angles follow
    std::vector<double> angles;
    while (c.at(40))
        angles.push_back(c.dbl(40));

    d.BD(arrowExtension);
    writeLine(w, o, plane);
    writeLine(w, o, bend);
    d.BD(bendLength);
    d.BD(endLength);
    writeLabel(w, o, text);
    writeColor(d, hatchColor);
    writeColor(d, hatchBackground);
    w.text(o, hatchPattern);
    d.BD(hatchScale);
    d.BL(hatchTransparency);
    d.B(flag1);
    d.B(flag2);
    d.BL(identifierPosition);
    d.BD(identifierOffset);
    d.BL(arrowPosition);
    d.BD(endOvershoot);
    d.BL(int32_t(angles.size()));
    for (double a : angles)
        d.BD(a);
    return w.classType("ACDBSECTIONVIEWSTYLE");
}

int detailViewStyle(Writer& w, Out& o, GroupView all)
{
    Walk c = viewStyleStart(w, o, all, "AcDbDetailViewStyle");
    BitWriter& d = o.d;
    const uint64_t arrow = c.handle(340);
    const Color arrowColor = c.color();
    const double arrowSize = c.dbl(40);
    w.text(o, c.text(300));  // excluded
    d.BD(c.dbl(40));          // identifier offset
    d.RC(uint8_t(c.integer(280)));
    o.handle(HardPointer, w.keptOrNull(arrow));
    writeColor(d, arrowColor);
    d.BD(arrowSize);
    c.integer(71);  // 2
    writeLine(w, o, line(c));  // boundary
    writeLabel(w, o, label(c));
    c.integer(71);  // 4
    writeLine(w, o, line(c));  // connection
    writeLine(w, o, line(c));  // border
    d.RC(uint8_t(c.integer(280)));
    return w.classType("ACDBDETAILVIEWSTYLE");
}

}  // namespace

int writeViewStyle(Writer& w, Out& o, std::string_view kind, GroupView all)
{
    if (kind == "ACDBSECTIONVIEWSTYLE")
        return sectionViewStyle(w, o, all);
    if (kind == "ACDBDETAILVIEWSTYLE")
        return detailViewStyle(w, o, all);
    return -1;
}

}  // namespace kit::dwg::detail
