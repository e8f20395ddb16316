// Non-graphical objects: dictionaries, XRECORDs, groups, layouts and the smaller objects.
#include <numbers>

#include "checked_count.h"
#include "kind_reading.h"
#include "kit/dwg/format_error.h"
#include "kit/tags.h"
#include "mapper.h"

namespace kit::dwg::detail {

namespace {

bool same(const QByteArray& kind, const char* name) { return kind == name; }

void dictionary(Mapper& m, Obj& o, bool withDefault)
{
    BitReader& d = o.d;
    const int32_t n = checkedCount(d.BL(), o.s.handles(), 8);
    int cloning = 1, hardOwner = 0;
    // The dictionary with a default is a class of R2000: it keeps that layout in R14 files. A
    // plain R14 dictionary stores its cloning flag (281) in one byte.
    const bool layout2000 = m.r2000() || withDefault;
    if (!layout2000 && m.version() == Version::R14)
        cloning = d.RC();
    if (layout2000) {
        cloning = d.BS();
        hardOwner = d.RC();
    }
    std::vector<QByteArray> names;
    names.reserve(size_t(n));
    for (int32_t i = 0; i < n; ++i)
        names.push_back(m.text(o));
    GroupWriter& w = m.w();
    w.str(100, "AcDbDictionary");
    if (hardOwner)
        w.integer(280, hardOwner);
    w.integer(281, cloning);
    for (int32_t i = 0; i < n; ++i) {
        const uint64_t h = o.h();
        w.str(3, names[size_t(i)]);
        w.handle(hardOwner ? 360 : 350, h);
    }
    if (withDefault) {
        w.str(100, "AcDbDictionaryWithDefault");
        w.handle(340, o.h());
    }
}

// XRECORD data: (code, value) items in the value form the code has.
void xrecord(Mapper& m, Obj& o)
{
    BitReader& d = o.d;
    const int32_t size = checkedCount(d.BL(), d, 8);
    const uint64_t end = d.position() + uint64_t(size) * 8;
    GroupWriter& w = m.w();
    w.str(100, "AcDbXrecord");
    // The cloning flag follows the data: the items are buffered.
    GroupWriter items{GroupWriter::Side{}};
    QByteArray buf;
    while (d.position() < end) {
        const int code = int16_t(d.RS());
        if (code == 280 || (code >= 281 && code <= 289) || (code >= 290 && code <= 299)) {
            items.integer(code, int8_t(d.RC()));
            continue;
        }
        if ((code >= 10 && code <= 18) || (code >= 110 && code <= 112) || code == 210 || (code >= 1010 && code <= 1013)) {
            items.point(code, d.RD3());
            continue;
        }
        switch (valueTypeOf(code)) {
        case ValueType::String: {
            if (m.r2007()) {
                const int n = d.RS();
                QString s(n, Qt::Uninitialized);
                for (int k = 0; k < n; ++k)
                    s[k] = QChar(char16_t(d.RS()));
                items.str(code, s.toUtf8());
            } else {
                const int n = d.RS();
                d.RC();  // code page
                buf.resize(n);
                d.bytes(reinterpret_cast<uint8_t*>(buf.data()), size_t(n));
                items.str(code, buf);
            }
            break;
        }
        case ValueType::Double: items.dbl(code, d.RD()); break;
        case ValueType::Int16: items.integer(code, int16_t(d.RS())); break;
        case ValueType::Int32: items.integer(code, int32_t(d.RL())); break;
        case ValueType::Int64: items.integer(code, int64_t(d.RLL())); break;
        case ValueType::Bool: items.integer(code, d.RC()); break;
        case ValueType::Handle: {
            // Eight bytes, the value in the first ones (little-endian).
            items.handle(code, d.RLL());
            break;
        }
        case ValueType::Binary: {
            const int n = d.RC();
            buf.resize(n);
            d.bytes(reinterpret_cast<uint8_t*>(buf.data()), size_t(n));
            items.binary(code, reinterpret_cast<const uint8_t*>(buf.constData()), size_t(n));
            break;
        }
        }
    }
    if (d.position() != end)
        throw FormatError(ErrorCode::BadObject, "XRECORD data runs past its size");
    if (m.r2000())
        w.integer(280, d.BS());
    w.appendFrom(items, 0, items.size());
}

void group(Mapper& m, Obj& o)
{
    BitReader& d = o.d;
    const QByteArray description = m.text(o);
    const int unnamed = d.BS();
    const int selectable = d.BS();
    const int32_t n = checkedCount(d.BL(), o.s.handles(), 8);
    GroupWriter& w = m.w();
    w.str(100, "AcDbGroup");
    w.str(300, description);
    w.integer(70, unnamed);
    w.integer(71, selectable);
    for (int32_t i = 0; i < n; ++i)
        w.handle(340, o.h());
}

void mlineStyle(Mapper& m, Obj& o, const std::vector<uint64_t>& linetypes)
{
    BitReader& d = o.d;
    const QByteArray name = m.text(o);
    const QByteArray description = m.text(o);
    const int flags = d.BS();
    const Color fill = m.cmc(o);
    const double start = d.BD();
    const double end = d.BD();
    const int n = d.RC();
    struct Line {
        double offset;
        Color color;
        int index;
        uint64_t linetype = 0;
    };
    std::vector<Line> lines;
    for (int i = 0; i < n; ++i) {
        Line l;
        l.offset = d.BD();
        l.color = m.cmc(o);
        l.index = m.r2018() ? -1 : d.BS();
        lines.push_back(l);
    }
    if (m.r2018())
        for (Line& l : lines)
            l.linetype = o.h();
    GroupWriter& w = m.w();
    w.str(100, "AcDbMlineStyle");
    w.str(2, name);
    w.integer(70, flags);
    w.str(3, description);
    m.color(fill, 62, 420, 430, true);
    w.dbl(51, start * kRadToDeg);
    w.dbl(52, end * kRadToDeg);
    w.integer(71, n);
    for (const Line& l : lines) {
        w.dbl(49, l.offset);
        m.color(l.color, 62, 420, 430, true);
        if (l.linetype) {
            // The ByLayer and ByBlock records are named in capitals here.
            const QByteArray name = m.nameOf(l.linetype);
            const bool special = name.compare("ByLayer", Qt::CaseInsensitive) == 0
                                 || name.compare("ByBlock", Qt::CaseInsensitive) == 0;
            w.str(6, special ? name.toUpper() : name);
        }
        else if (l.index == 32767)
            w.str(6, "BYLAYER");
        else if (l.index == 32766)
            w.str(6, "BYBLOCK");
        else if (l.index >= 0 && size_t(l.index) < linetypes.size())
            w.str(6, m.nameOf(linetypes[size_t(l.index)]));
        else
            w.str(6, "BYLAYER");
    }
}

void layout(Mapper& m, Obj& o)
{
    BitReader& d = o.d;
    GroupWriter& w = m.w();
    // Plot settings.
    const QByteArray pageSetup = m.text(o);
    const QByteArray printer = m.text(o);
    const int plotFlags = d.BS();
    const double left = d.BD(), bottom = d.BD(), right = d.BD(), top = d.BD();
    const double paperWidth = d.BD(), paperHeight = d.BD();
    const QByteArray paperSize = m.text(o);
    const Point2 plotOrigin = d.BD2();
    const int paperUnits = d.BS();
    const int rotation = d.BS();
    const int plotType = d.BS();
    const Point2 windowMin = d.BD2();
    const Point2 windowMax = d.BD2();
    QByteArray plotView;
    if (!m.r2004())
        plotView = m.text(o);
    const double numerator = d.BD();
    const double denominator = d.BD();
    const QByteArray styleSheet = m.text(o);
    const int scaleType = d.BS();
    const double scaleFactor = d.BD();
    const Point2 imageOrigin = d.BD2();
    int shadeMode = 0, shadeLevel = 2, shadeDpi = 300;
    if (m.r2004()) {
        shadeMode = d.BS();
        shadeLevel = d.BS();
        shadeDpi = d.BS();
    }
    // Layout.
    const QByteArray name = m.text(o);
    const int tabOrder = d.BS();
    const int flags = d.BS();
    const Point3 ucsOrigin = d.BD3();
    const Point2 limMin = d.RD2();
    const Point2 limMax = d.RD2();
    const Point3 insBase = d.BD3();
    const Point3 ucsX = d.BD3();
    const Point3 ucsY = d.BD3();
    const double elevation = d.BD();
    const int orthoType = d.BS();
    const Point3 extMin = d.BD3();
    const Point3 extMax = d.BD3();
    int32_t viewports = 0;
    if (m.r2004())
        viewports = checkedCount(d.BL(), o.s.handles(), 8);
    uint64_t plotViewId = 0, visualStyle = 0;
    if (m.r2004())
        plotViewId = o.h();
    if (m.r2007())
        visualStyle = o.h();
    const uint64_t block = o.h();
    const uint64_t lastViewport = o.h();
    const uint64_t baseUcs = o.h();
    const uint64_t namedUcs = o.h();
    (void)visualStyle;
    for (int32_t i = 0; i < viewports; ++i)
        o.h();

    w.str(100, "AcDbPlotSettings");
    w.str(1, pageSetup);
    w.str(2, printer);
    w.str(4, paperSize);
    w.str(6, m.r2004() ? m.nameOf(plotViewId) : plotView);
    w.dbl(40, left);
    w.dbl(41, bottom);
    w.dbl(42, right);
    w.dbl(43, top);
    w.dbl(44, paperWidth);
    w.dbl(45, paperHeight);
    w.dbl(46, plotOrigin.x);
    w.dbl(47, plotOrigin.y);
    w.dbl(48, windowMin.x);
    w.dbl(49, windowMin.y);
    w.dbl(140, windowMax.x);
    w.dbl(141, windowMax.y);
    w.dbl(142, numerator);
    w.dbl(143, denominator);
    w.integer(70, plotFlags);
    w.integer(72, paperUnits);
    w.integer(73, rotation);
    w.integer(74, plotType);
    w.str(7, styleSheet);
    w.integer(75, scaleType);
    // From R2004 DXF writes the scale factor before the shading settings.
    if (m.r2004())
        w.dbl(147, scaleFactor);
    if (m.r2004()) {
        w.integer(76, shadeMode);
        w.integer(77, shadeLevel);
        w.integer(78, shadeDpi);
    } else {
        w.dbl(147, scaleFactor);
    }
    w.dbl(148, imageOrigin.x);
    w.dbl(149, imageOrigin.y);
    w.str(100, "AcDbLayout");
    w.str(1, name);
    w.integer(70, flags);
    w.integer(71, tabOrder);
    w.point(10, limMin);
    w.point(11, limMax);
    w.point(12, insBase);
    w.point(14, extMin);
    w.point(15, extMax);
    w.dbl(146, elevation);
    w.point(13, ucsOrigin);
    w.point(16, ucsX);
    w.point(17, ucsY);
    w.integer(76, orthoType);
    w.handle(330, block);
    w.handle(331, lastViewport);
    if (namedUcs)
        w.handle(345, namedUcs);
    if (baseUcs)
        w.handle(346, baseUcs);
}

void sortents(Mapper& m, Obj& o)
{
    BitReader& d = o.d;
    const int32_t n = checkedCount(d.BL(), o.s.handles(), 8);
    std::vector<uint64_t> sort(static_cast<size_t>(n));
    for (uint64_t& h : sort)
        h = d.H().value;
    GroupWriter& w = m.w();
    w.str(100, "AcDbSortentsTable");
    w.handle(330, o.h());
    for (int32_t i = 0; i < n; ++i) {
        w.handle(331, o.h());
        w.handle(5, sort[size_t(i)]);
    }
}

}  // namespace

bool Mapper::objectBody(Obj& o, const QByteArray& kind)
{
    Described described = readDescribedKind(*this, o);
    if (described == Described::No && o.type >= 500)
        described = readDescribedClassKind(*this, o, std::string_view(kind.constData(), size_t(kind.size())));
    if (described != Described::No)
        return described == Described::Read;
    BitReader& d = o.d;
    GroupWriter& w = m_w;
    switch (o.type) {
    case 42: dictionary(*this, o, false); return true;
    case 79: xrecord(*this, o); return true;
    case 72: group(*this, o); return true;
    case 73: {
        std::vector<uint64_t> linetypes;
        for (const Table& t : m_tables)
            if (std::string_view(t.name) == "LTYPE")
                linetypes.assign(t.records.size() > 2 ? t.records.begin() + 2 : t.records.end(), t.records.end());
        mlineStyle(*this, o, linetypes);
        return true;
    }
    case 80: return true;  // placeholder: no data
    case 82: layout(*this, o); return true;
    default: break;
    }
    if (same(kind, "ACDBDICTIONARYWDFLT")) {
        dictionary(*this, o, true);
        return true;
    }
    if (same(kind, "ACDBPLACEHOLDER"))
        return true;
    if (same(kind, "SORTENTSTABLE")) {
        sortents(*this, o);
        return true;
    }
    if (same(kind, "DICTIONARYVAR")) {
        const int schema = d.RC();
        const QByteArray value = text(o);
        w.str(100, "DictionaryVariables");
        w.integer(280, schema);
        w.str(1, value);
        return true;
    }
    if (same(kind, "DBCOLOR")) {
        const Color c = cmc(o);
        w.str(100, "AcDbColor");
        // Before R2004 the colour lives in the extended data alone (DBColXD).
        if (r2004())
            color(c, 62, 420, 430, true);
        return true;
    }
    if (same(kind, "IMAGEDEF_REACTOR")) {
        const int32_t version = d.BL();
        w.str(100, "AcDbRasterImageDefReactor");
        w.integer(90, version);
        w.handle(330, o.info.owner);
        return true;
    }
    if (same(kind, "PDFDEFINITION") || same(kind, "DWFDEFINITION") || same(kind, "DGNDEFINITION")) {
        const QByteArray file = text(o);
        const QByteArray name = text(o);
        w.str(100, "AcDbUnderlayDefinition");
        w.str(1, file);
        w.str(2, name);
        return true;
    }
    if (same(kind, "ACDB_BLOCKREPRESENTATION_DATA")) {
        const int version = d.BS();
        w.str(100, "AcDbBlockRepresentationData");
        w.integer(70, version);
        w.handle(340, o.h());
        return true;
    }
    return tableObject(*this, o, kind) || styleObject(*this, o, kind) || assocObject(*this, o, kind);
}

}  // namespace kit::dwg::detail
