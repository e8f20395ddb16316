// Symbol table records and block records, from the groups DXF gives them (the mirror of
// map/map_tables.cpp).
#include <cctype>
#include <cmath>
#include <numbers>

#include "../parsers.h"
#include "../kinds/block_record.h"
#include "kind_writing.h"
#include "writer.h"

namespace kit::dwg::detail {

namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;

// Name, flags and the external reference of every record.
void recordCommon(Writer& w, Out& o, int flags, const QByteArray& name)
{
    w.text(o, name);
    // Before R2007: "referenced" (AutoCAD sets it on every record it writes), the external
    // reference index + 1, "dependent". From R2007 one short, whose bit 8 is "dependent".
    if (w.r2007()) {
        o.d.BS(flags & 16 ? 256 : 0);
    } else {
        o.d.B(true);
        o.d.BS(0);
        o.d.B((flags & 16) != 0);
    }
    o.handle(HardPointer, 0);  // external reference block
}

void viewMode(BitWriter& d, int mode)
{
    for (int k = 0; k < 3; ++k)
        d.B((mode >> k) & 1);
    d.B(!(mode & 16));
}

void viewUcs(BitWriter& d, GroupView g)
{
    d.BD3(g.point(110));
    d.BD3(g.point(111, {1, 0, 0}));
    d.BD3(g.point(112, {0, 1, 0}));
    d.BD(g.dbl(146));
    d.BS(int16_t(g.integer(79)));
}

int textStyle(Writer& w, Out& o, GroupView g)
{
    const int flags = int(g.integer(70));
    o.d.B(flags & 1);
    o.d.B(flags & 4);
    o.d.BD(g.dbl(40));
    o.d.BD(g.dbl(41, 1));
    o.d.BD(g.dbl(50) * kDegToRad);
    o.d.RC(uint8_t(g.integer(71)));
    o.d.BD(g.dbl(42, 2.5));
    w.text(o, g.text(3));
    w.text(o, g.text(4));
    return 53;
}

int linetype(Writer& w, Out& o, GroupView g)
{
    w.text(o, g.text(3));
    o.d.BD(g.dbl(40));
    o.d.RC(uint8_t(g.integer(72, 65)));
    struct Dash {
        double length = 0, x = 0, y = 0, scale = 1, rotation = 0;
        int shape = 0, flags = 0;
        uint64_t style = 0;
        QByteArray text;
    };
    std::vector<Dash> dashes;
    for (int k = g.begin(); k < g.end(); ++k) {
        const Group& x = g.at(k);
        if (x.code == 1001)
            break;
        if (x.code == 49) {
            dashes.emplace_back();
            dashes.back().length = x.d;
            continue;
        }
        if (dashes.empty())
            continue;
        Dash& d = dashes.back();
        switch (x.code) {
        case 74: d.flags = int(x.i); break;
        case 75: d.shape = int(x.i); break;
        case 340: d.style = x.h; break;
        case 46: d.scale = x.d; break;
        case 50: d.rotation = x.d * kDegToRad; break;
        case 44: d.x = x.d; break;
        case 45: d.y = x.d; break;
        case 9: d.text = unescapedText(x.text); break;
        default: break;
        }
    }
    // Texts of the dashes go into the strings area; a dash's shape number is its text's offset.
    QByteArray area(w.r2007() ? 512 : 256, '\0');
    int used = 0;
    bool hasText = false;
    for (Dash& d : dashes) {
        if (!(d.flags & 2))
            continue;
        hasText = true;
        if (w.r2007()) {
            const QString s = QString::fromUtf8(d.text);
            if (used + 2 * (s.size() + 1) > area.size())
                continue;
            d.shape = used;
            for (QChar c : s) {
                area[used++] = char(c.unicode() & 0xff);
                area[used++] = char(c.unicode() >> 8);
            }
            used += 2;
        } else {
            if (used + d.text.size() + 1 > area.size())
                continue;
            d.shape = used;
            std::copy(d.text.begin(), d.text.end(), area.begin() + used);
            used += int(d.text.size()) + 1;
        }
    }
    o.d.RC(uint8_t(dashes.size()));
    for (const Dash& d : dashes) {
        o.d.BD(d.length);
        o.d.BS(int16_t(d.shape));
        o.d.RD(d.x);
        o.d.RD(d.y);
        o.d.BD(d.scale);
        o.d.BD(d.rotation);
        o.d.BS(int16_t(d.flags));
    }
    if (!w.r2007() || hasText)
        o.d.bytes(area);
    for (const Dash& d : dashes)
        o.handle(HardPointer, w.keptOrNull(d.style));
    return 57;
}

void viewGeometry(Writer& w, BitWriter& d, double height, double width, Point2 center, Point3 target, Point3 direction,
                  double twist, GroupView g, int mode)
{
    d.BD(height);
    d.BD(width);
    d.RD2(center);
    d.BD3(target);
    d.BD3(direction);
    d.BD(twist);
    d.BD(g.dbl(42, 50));
    d.BD(g.dbl(43));
    d.BD(g.dbl(44));
    viewMode(d, mode);
    if (w.r2000())
        d.RC(uint8_t(g.integer(281)));
}

int view(Writer& w, Out& o, GroupView g)
{
    viewGeometry(w, o.d, g.dbl(40), g.dbl(41), g.point2(10), g.point(12), g.point(11, {0, 0, 1}), g.dbl(50) * kDegToRad,
                 g, int(g.integer(71)));
    if (w.r2007()) {
        o.d.B(false);
        o.d.RC(0);
        o.d.BD(0);
        o.d.BD(0);
        o.d.CMC(Color{});
    }
    o.d.B(g.integer(70) & 1);
    const bool ucs = g.integer(72) != 0;
    if (w.r2000()) {
        o.d.B(ucs);
        if (ucs)
            viewUcs(o.d, g);
    }
    if (w.r2007()) {
        o.d.B(g.integer(73) != 0);
        o.handle(SoftPointer, w.keptOrNull(g.handle(332)));
        o.handle(HardPointer, w.keptOrNull(g.handle(348)));
        o.handle(HardPointer, w.keptOrNull(g.handle(361)));
    }
    if (w.r2000() && ucs) {
        o.handle(HardPointer, w.keptOrNull(g.handle(345)));
        o.handle(HardPointer, w.keptOrNull(g.handle(346)));
    }
    if (w.r2007())
        o.handle(SoftPointer, w.keptOrNull(g.handle(334)));
    return 61;
}

int ucs(Writer& w, Out& o, GroupView g)
{
    o.d.BD3(g.point(10));
    o.d.BD3(g.point(11, {1, 0, 0}));
    o.d.BD3(g.point(12, {0, 1, 0}));
    if (w.r2000()) {
        o.d.BD(g.dbl(146));
        o.d.BS(int16_t(g.integer(79)));
        o.d.BS(0);
        o.handle(HardPointer, 0);  // base coordinate system
        o.handle(HardPointer, 0);  // named coordinate system
    }
    return 63;
}

int viewport(Writer& w, Out& o, GroupView g)
{
    const double height = g.dbl(40);
    const int mode = int(g.integer(71));
    viewGeometry(w, o.d, height, g.dbl(41) * height, g.point2(12), g.point(17), g.point(16, {0, 0, 1}),
                 g.dbl(51) * kDegToRad, g, mode & ~8);
    BitWriter& d = o.d;
    writeViewLighting(w, o, g);
    d.RD2(g.point2(10));
    const Point3 upper = g.point(11, {1, 1, 0});
    d.RD2(Point2{upper.x, upper.y});
    d.B(mode & 8);
    d.BS(int16_t(g.integer(72, 1000)));
    d.B(g.integer(73, 1) != 0);
    const int icon = int(g.integer(74, 3));
    d.B(icon & 1);
    d.B(icon & 2);
    d.B(g.integer(76) != 0);
    d.RD2(g.point2(15));
    d.B(g.integer(75) != 0);
    d.B(g.integer(77) != 0);
    d.BS(int16_t(g.integer(78)));
    d.BD(g.dbl(50) * kDegToRad);
    d.RD2(g.point2(13));
    const Point3 spacing = g.point(14, {10, 10, 0});
    d.RD2(Point2{spacing.x, spacing.y});
    if (w.r2000()) {
        d.B(false);
        d.B(g.integer(65) != 0);
        viewUcs(d, g);
    }
    if (w.r2007()) {
        d.BS(int16_t(g.integer(60, 3)));
        d.BS(int16_t(g.integer(61, 5)));
        o.handle(SoftPointer, w.keptOrNull(g.handle(332)));
        o.handle(HardPointer, w.keptOrNull(g.handle(348)));
        o.handle(HardOwner, w.keptOrNull(g.handle(361)));
    }
    if (w.r2000()) {
        o.handle(HardPointer, w.keptOrNull(g.handle(345)));
        o.handle(HardPointer, w.keptOrNull(g.handle(346)));
    }
    return 65;
}

// A block record: its flags, base point, path and description are those of its BLOCK entity, its
// entities, BLOCK and ENDBLK those of its block.
int blockRecord(const Writer& w, Out& o, const DxfObject& obj, GroupView g, int slot)
{
    kinds::BlockRecord r;
    takeBlockRecord(w, obj.handle, g, r);
    if (obj.handle != w.modelSpace() && obj.handle != w.paperSpace())
        r.name = storedBlockName(r.name, slot);
    const Writer::Block* b = w.blockOf(obj.handle);
    const GroupView block = b && b->begin ? GroupView(w.in(), *b->begin).sub("AcDbBlockBegin") : GroupView(w.in(), 0, 0);
    // The flags of a block are those of its BLOCK entity (group 70 of the record is its units).
    r.flags = int(block.integer(70));
    r.base = block.point(10);
    r.xrefPath = block.text(1);
    r.description = block.text(4);
    if (b) {
        r.blockEntity = b->begin ? b->begin->handle : 0;
        r.endBlock = b->end ? b->end->handle : 0;
        if (!b->entities.empty()) {
            r.firstEntity = b->entities.front();
            r.lastEntity = b->entities.back();
        }
        r.ownedCount = int(b->entities.size());
        r.owned.resize(r.ownedCount);
        std::copy(b->entities.begin(), b->entities.end(), r.owned.begin());
    }
    putBlockRecord(w, o, obj.handle, r);
    return kinds::BlockRecord::kType;
}

}  // namespace

QByteArray storedBlockName(const QByteArray& name, int slot)
{
    // An anonymous block's record (*D, *U, *Paper_Space ...) names it without a number: a reader
    // numbers it by its place in the table, as DXF has it. A number other than that place stays.
    if (!name.startsWith('*'))
        return name;
    qsizetype end = name.size();
    while (end > 1 && std::isdigit(uchar(name[end - 1])))
        --end;
    if (end == name.size() || end == 1 || name.mid(end) != QByteArray::number(slot))
        return name;
    return name.left(end);
}

void writeViewLighting(const Writer& w, Out& o, GroupView g)
{
    if (!w.r2007())
        return;
    BitWriter& d = o.d;
    d.B(g.integer(292, 1) != 0);
    d.RC(uint8_t(g.integer(282, 1)));
    d.BD(g.dbl(141));
    d.BD(g.dbl(142));
    // The ambient colour, with the names of its colour book in the string stream.
    w.bookColor(o, g, 63, 421, 431, 250);
}

int Writer::tableRecord(Out& o, const DxfObject& obj, GroupView all, const Table& t, int slot)
{
    const GroupView g = all.body();
    if (t.name == "BLOCK_RECORD")
        return blockRecord(*this, o, obj, g, slot);
    // A record of a kind described in kinds/ (its common part among it).
    if (std::string_view(t.name.constData(), size_t(t.name.size())) == obj.name && describedKindKnown(obj.name))
        return writeDescribedKind(*this, o, obj, g);
    recordCommon(*this, o, int(g.integer(70)), g.text(2));
    if (t.name == "STYLE")
        return textStyle(*this, o, g);
    if (t.name == "LTYPE")
        return linetype(*this, o, g);
    if (t.name == "VIEW")
        return view(*this, o, g);
    if (t.name == "UCS")
        return ucs(*this, o, g);
    if (t.name == "VPORT")
        return viewport(*this, o, g);
    return -1;
}

}  // namespace kit::dwg::detail
