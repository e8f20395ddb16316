// Non-graphical objects, from the groups DXF gives them (the mirror of map/map_objects.cpp), and
// objects the reader kept as their stored data, written back as they came.
#include <cmath>
#include <numbers>

#include "kind_writing.h"
#include "write_table.h"
#include "writer.h"

namespace kit::dwg::detail {

namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;

bool isPointCode(int code)
{
    return (code >= 10 && code <= 18) || (code >= 110 && code <= 112) || code == 210 || (code >= 1010 && code <= 1013);
}

int dictionary(Writer& w, Out& o, GroupView all, bool withDefault)
{
    const GroupView g = all.sub("AcDbDictionary");
    std::vector<std::pair<QByteArray, uint64_t>> entries;
    for (int k : g.all(3)) {
        if (k + 1 < g.end() && (g.at(k + 1).code == 350 || g.at(k + 1).code == 360) && w.written(g.at(k + 1).h))
            entries.emplace_back(unescapedText(g.at(k).text), g.at(k + 1).h);
    }
    const int hardOwner = int(g.integer(280));
    o.d.BL(int32_t(entries.size()));
    if (w.r2000() || withDefault) {
        o.d.BS(int16_t(g.integer(281, 1)));
        o.d.RC(uint8_t(hardOwner));
    } else if (w.version() == Version::R14) {
        o.d.RC(uint8_t(g.integer(281, 1)));
    }
    for (const auto& e : entries)
        w.text(o, e.first);
    for (const auto& e : entries)
        o.handle(hardOwner ? HardOwner : SoftOwner, e.second);
    if (withDefault)
        o.handle(HardPointer, w.keptOrNull(all.sub("AcDbDictionaryWithDefault").handle(340)));
    return withDefault ? w.classType("ACDBDICTIONARYWDFLT") : 42;
}

int xrecord(Writer& w, Out& o, GroupView all)
{
    const GroupView g = all.sub("AcDbXrecord");
    int k = g.begin();
    int cloning = 1;
    if (k < g.end() && g.at(k).code == 280) {
        cloning = int(g.at(k).i);
        ++k;
    }
    BitWriter x(w.version());
    const GroupView body = all.body();
    for (; k < body.end(); ++k) {
        const Group& it = body.at(k);
        const int code = it.code;
        x.RS(uint16_t(int16_t(code)));
        if (code >= 280 && code <= 299) {
            x.RC(uint8_t(it.i));
            continue;
        }
        if (isPointCode(code)) {
            Point3 p{it.d, 0, 0};
            if (k + 1 < body.end() && body.at(k + 1).code == code + 10)
                p.y = body.at(++k).d;
            if (k + 1 < body.end() && body.at(k + 1).code == code + 20)
                p.z = body.at(++k).d;
            x.RD3(p);
            continue;
        }
        switch (it.type) {
        case ValueType::String: {
            const QByteArray s = unescapedText(it.text);
            if (w.r2007()) {
                const QString u = QString::fromUtf8(s);
                x.RS(uint16_t(u.size()));
                for (QChar c : u)
                    x.RS(c.unicode());
            } else {
                const QByteArray t = s.left(65535);
                x.RS(uint16_t(t.size()));
                x.RC(30);
                x.bytes(t);
            }
            break;
        }
        case ValueType::Double: x.RD(it.d); break;
        case ValueType::Int16: x.RS(uint16_t(it.i)); break;
        case ValueType::Int32: x.RL(uint32_t(it.i)); break;
        case ValueType::Int64: x.RLL(uint64_t(it.i)); break;
        case ValueType::Bool: x.RC(uint8_t(it.i)); break;
        case ValueType::Handle: x.RLL(it.h); break;
        case ValueType::Binary:
            x.RC(uint8_t(it.text.size()));
            x.bytes(reinterpret_cast<const uint8_t*>(it.text.data()), it.text.size());
            break;
        }
    }
    o.d.BL(int32_t(x.sizeBytes()));
    o.d.bytes(x.data(), x.sizeBytes());
    if (w.r2000())
        o.d.BS(int16_t(cloning));
    return 79;
}

int group(Writer& w, Out& o, GroupView all)
{
    const GroupView g = all.sub("AcDbGroup");
    w.text(o, g.text(300));
    o.d.BS(int16_t(g.integer(70)));
    o.d.BS(int16_t(g.integer(71, 1)));
    std::vector<uint64_t> members;
    for (int k : g.all(340))
        if (w.written(g.at(k).h))
            members.push_back(g.at(k).h);
    o.d.BL(int32_t(members.size()));
    for (uint64_t h : members)
        o.handle(SoftPointer, h);
    return 72;
}

int mlineStyle(Writer& w, Out& o, GroupView all)
{
    const GroupView g = all.sub("AcDbMlineStyle");
    BitWriter& d = o.d;
    w.text(o, g.text(2));
    w.text(o, g.text(3));
    d.BS(int16_t(g.integer(70)));
    // The fill's colour groups come before the first line's offset (49), each line's after its
    // own; colours of colour books keep their names (430).
    const int firstLine = g.find(49);
    w.bookColor(o, GroupView(w.in(), g.begin(), firstLine >= 0 ? firstLine : g.end()), 62, 420, 430);
    d.BD(g.dbl(51, 90) * kDegToRad);
    d.BD(g.dbl(52, 90) * kDegToRad);
    struct Line {
        double offset = 0;
        int begin = 0, end = 0;  // its groups
        QByteArray linetype;
    };
    std::vector<Line> lines;
    for (int k = g.begin(); k < g.end(); ++k) {
        const Group& x = g.at(k);
        if (x.code == 49) {
            if (!lines.empty())
                lines.back().end = k;
            lines.push_back({x.d, k, g.end(), {}});
        } else if (!lines.empty() && x.code == 6) {
            lines.back().linetype = unescapedText(x.text).toUpper();
        }
    }
    // Linetypes by their position among the table's entries (ByLayer and ByBlock apart).
    std::vector<QByteArray> order;
    if (const Writer::Table* t = w.table("LTYPE"))
        for (const DxfObject* r : t->records) {
            const QByteArray name = GroupView(w.in(), *r).text(2).toUpper();
            if (name != "BYLAYER" && name != "BYBLOCK")
                order.push_back(name);
        }
    d.RC(uint8_t(lines.size()));
    for (const Line& l : lines) {
        d.BD(l.offset);
        w.bookColor(o, GroupView(w.in(), l.begin, l.end), 62, 420, 430);
        if (w.r2018())
            continue;
        int index = 32767;
        if (l.linetype == "BYBLOCK")
            index = 32766;
        else if (!l.linetype.isEmpty() && l.linetype != "BYLAYER")
            for (size_t i = 0; i < order.size(); ++i)
                if (order[i] == l.linetype)
                    index = int(i);
        d.BS(int16_t(index));
    }
    if (w.r2018())
        for (const Line& l : lines)
            o.handle(HardPointer, w.record("LTYPE", l.linetype));
    return 73;
}

int layout(Writer& w, Out& o, GroupView all)
{
    const GroupView p = all.sub("AcDbPlotSettings");
    const GroupView l = all.sub("AcDbLayout");
    BitWriter& d = o.d;
    w.text(o, p.text(1));
    w.text(o, p.text(2));
    d.BS(int16_t(p.integer(70)));
    for (int code : {40, 41, 42, 43, 44, 45})
        d.BD(p.dbl(code));
    w.text(o, p.text(4));
    d.BD2(Point2{p.dbl(46), p.dbl(47)});
    d.BS(int16_t(p.integer(72)));
    d.BS(int16_t(p.integer(73)));
    d.BS(int16_t(p.integer(74)));
    d.BD2(Point2{p.dbl(48), p.dbl(49)});
    d.BD2(Point2{p.dbl(140), p.dbl(141)});
    if (!w.r2004())
        w.text(o, p.text(6));
    d.BD(p.dbl(142, 1));
    d.BD(p.dbl(143, 1));
    w.text(o, p.text(7));
    d.BS(int16_t(p.integer(75)));
    d.BD(p.dbl(147, 1));
    d.BD2(Point2{p.dbl(148), p.dbl(149)});
    if (w.r2004()) {
        d.BS(int16_t(p.integer(76)));
        d.BS(int16_t(p.integer(77, 2)));
        d.BS(int16_t(p.integer(78, 300)));
    }
    w.text(o, l.text(1));
    d.BS(int16_t(l.integer(71)));
    d.BS(int16_t(l.integer(70)));
    d.BD3(l.point(13));
    d.RD2(l.point2(10));
    d.RD2(l.point2(11));
    d.BD3(l.point(12));
    d.BD3(l.point(16, {1, 0, 0}));
    d.BD3(l.point(17, {0, 1, 0}));
    d.BD(l.dbl(146));
    d.BS(int16_t(l.integer(76)));
    d.BD3(l.point(14));
    d.BD3(l.point(15));
    if (w.r2004())
        d.BL(0);
    if (w.r2004())
        o.handle(HardPointer, 0);
    if (w.r2007())
        o.handle(HardPointer, 0);
    o.handle(SoftPointer, w.keptOrNull(l.handle(330)));
    o.handle(SoftPointer, w.keptOrNull(l.handle(331)));
    o.handle(HardPointer, w.keptOrNull(l.handle(346)));
    o.handle(HardPointer, w.keptOrNull(l.handle(345)));
    return 82;
}

// The draw order of a block's entities: the entities and the handles they sort by.
int sortentsTable(Writer& w, Out& o, GroupView all)
{
    const GroupView g = all.sub("AcDbSortentsTable");
    std::vector<std::pair<uint64_t, uint64_t>> entries;
    for (int k : g.all(331))
        if (k + 1 < g.end() && g.at(k + 1).code == 5 && w.written(g.at(k).h))
            entries.emplace_back(g.at(k).h, g.at(k + 1).h);
    o.d.BL(int32_t(entries.size()));
    for (const auto& e : entries)
        o.d.H(0, e.second);
    o.handle(SoftPointer, w.keptOrNull(g.handle(330)));
    for (const auto& e : entries)
        o.handle(SoftPointer, e.first);
    return w.classType("SORTENTSTABLE");
}

}  // namespace

bool Writer::objectKnown(const DxfObject& obj) const
{
    const std::string_view k = obj.name;
    if (k == "DICTIONARY" || k == "XRECORD" || k == "ACDBPLACEHOLDER" || k == "LAYOUT" || k == "GROUP"
        || k == "MLINESTYLE")
        return true;
    for (const char* c : {"ACDBDICTIONARYWDFLT", "DICTIONARYVAR", "SORTENTSTABLE", "SCALE", "IMAGEDEF", "IMAGEDEF_REACTOR",
                          "RASTERVARIABLES", "WIPEOUTVARIABLES", "PDFDEFINITION", "DWFDEFINITION", "DGNDEFINITION",
                          "DBCOLOR", "ACDB_BLOCKREPRESENTATION_DATA"})
        if (k == c)
            return classType(c) != 0;
    if (k == "MLEADERSTYLE")
        return classType("MLEADERSTYLE") != 0;
    if (k == "ACAD_PROXY_OBJECT")
        return true;  // as it came, or as a proxy of this release
    if (isTableKind(k))
        return tableKindKnown(*this, k);
    if (describedKindKnown(k))
        return describedObjectWritable(*this, obj, GroupView(in(), obj));
    return moreObjectKnown(*this, obj);
}

int Writer::objectBody(Out& o, const DxfObject& obj, GroupView all)
{
    const std::string_view k = obj.name;
    if (const int type = writeDescribedKind(*this, o, obj, all); type >= 0)
        return type;
    if (k == "DICTIONARY")
        return dictionary(*this, o, all, false);
    if (k == "ACDBDICTIONARYWDFLT")
        return dictionary(*this, o, all, true);
    if (k == "XRECORD")
        return xrecord(*this, o, all);
    if (k == "ACAD_PROXY_OBJECT")
        return writeProxy(*this, o, proxyClass(all.sub("AcDbProxyObject"), false), false);
    if (k == "ACDBPLACEHOLDER")
        return 80;
    if (k == "LAYOUT")
        return layout(*this, o, all);
    if (k == "GROUP")
        return group(*this, o, all);
    if (k == "MLINESTYLE")
        return mlineStyle(*this, o, all);
    if (k == "DICTIONARYVAR") {
        const GroupView g = all.sub("DictionaryVariables");
        o.d.RC(uint8_t(g.integer(280)));
        text(o, g.text(1));
        return classType("DICTIONARYVAR");
    }
    if (k == "SORTENTSTABLE")
        return sortentsTable(*this, o, all);
    if (isTableKind(k))
        return writeTableObject(*this, o, k, all);
    const QByteArray kind(k.data(), qsizetype(k.size()));
    BitWriter& d = o.d;
    if (k == "IMAGEDEF_REACTOR") {
        d.BL(int32_t(all.sub("AcDbRasterImageDefReactor").integer(90, 2)));
        return classType(kind);
    }
    if (k == "DBCOLOR") {
        // A colour of a colour book: from R2004 with its RGB and "book$name" (before, the colour
        // lives in the extended data alone).
        const GroupView g = all.sub("AcDbColor");
        const QByteArray names = g.text(430);
        const qsizetype dollar = names.indexOf('$');
        const QByteArray book = dollar < 0 ? QByteArray() : names.left(dollar);
        const QByteArray name = dollar < 0 ? names : names.mid(dollar + 1);
        if (!r2004()) {
            d.BS(int16_t(g.integer(62, 256)));
            return classType(kind);
        }
        d.BS(0);
        const uint32_t index = uint32_t(g.integer(62, 256));
        d.BL(int32_t(g.has(420) ? 0xC2000000u | (uint32_t(g.integer(420)) & 0xffffff)
                     : index == 256 ? 0xC0000000u : index == 0 ? 0xC1000000u : 0xC3000000u | (index & 0xff)));
        d.RC(uint8_t((name.isEmpty() ? 0 : 1) | (book.isEmpty() ? 0 : 2)));
        if (!name.isEmpty())
            text(o, name);
        if (!book.isEmpty())
            text(o, book);
        return classType(kind);
    }
    if (k == "ACDB_BLOCKREPRESENTATION_DATA") {
        const GroupView g = all.sub("AcDbBlockRepresentationData");
        d.BS(int16_t(g.integer(70, 1)));
        o.handle(HardPointer, keptOrNull(g.handle(340)));
        return classType(kind);
    }
    if (k == "PDFDEFINITION" || k == "DWFDEFINITION" || k == "DGNDEFINITION") {
        const GroupView g = all.sub("AcDbUnderlayDefinition");
        text(o, g.text(1));
        text(o, g.text(2));
        return classType(kind);
    }
    return writeMoreObject(*this, o, k, all);
}

}  // namespace kit::dwg::detail
