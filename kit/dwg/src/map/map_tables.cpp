// Symbol table records and block records.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "../parsers.h"
#include "kit/color.h"
#include "kit/dwg/format_error.h"
#include "../kinds/block_record.h"
#include "../kinds/dimstyle.h"
#include "kind_reading.h"
#include "mapper.h"

namespace kit::dwg::detail {

namespace {

struct RecordCommon {
    QByteArray name;
    int flags = 0;  // 16 external dependency, 64 referenced
};

RecordCommon readCommon(Mapper& m, Obj& o)
{
    RecordCommon c;
    c.name = m.text(o);
    // The "referenced" bit is not part of the DXF flags.
    c.flags = m.dependentFlag(o.d) ? 16 : 0;
    o.h();  // external reference block
    return c;
}

void beginRecord(Mapper& m, const char* kind, const char* marker, const ObjectInfo& info, uint64_t table,
                 const QByteArray& name)
{
    m.begin(kind, info, table, std::string_view(kind) == "DIMSTYLE" ? 105 : 5);
    m.w().str(100, "AcDbSymbolTableRecord");
    m.w().str(100, marker);
    m.w().str(2, name);
}

// The view mode of views and viewports: perspective, front clip, back clip (DXF 1, 2, 4), then
// "front clip at the eye", which DXF holds inverted as 16 ("front clip not at the eye").
int viewMode(BitReader& d)
{
    int mode = 0;
    for (int k = 0; k < 3; ++k)
        mode |= d.B() << k;
    if (!d.B())
        mode |= 16;
    return mode;
}

// The handles views and viewports hold from R2000 (R2007: background, visual style, sun).
struct ViewHandles {
    uint64_t background = 0, visualStyle = 0, sun = 0, namedUcs = 0, baseUcs = 0, liveSection = 0;
};

// The coordinate system of a view or viewport (from R2000).
struct ViewUcs {
    Point3 origin, xAxis{1, 0, 0}, yAxis{0, 1, 0};
    double elevation = 0;
    int ortho = 0;
};

ViewUcs readViewUcs(BitReader& d)
{
    ViewUcs u;
    u.origin = d.BD3();
    u.xAxis = d.BD3();
    u.yAxis = d.BD3();
    u.elevation = d.BD();
    u.ortho = d.BS();
    return u;
}

void writeViewUcs(GroupWriter& w, const ViewUcs& u, const ViewHandles& h)
{
    w.point(110, u.origin);
    w.point(111, u.xAxis);
    w.point(112, u.yAxis);
    w.integer(79, u.ortho);
    w.dbl(146, u.elevation);
    if (h.namedUcs)
        w.handle(345, h.namedUcs);
    if (h.baseUcs)
        w.handle(346, h.baseUcs);
}

void textStyle(Mapper& m, Obj& o, uint64_t table)
{
    const RecordCommon c = readCommon(m, o);
    const bool shape = o.d.B();
    const bool vertical = o.d.B();
    const double height = o.d.BD();
    const double width = o.d.BD();
    const double oblique = o.d.BD();
    const int generation = o.d.RC();
    const double last = o.d.BD();
    const QByteArray font = m.text(o);
    const QByteArray bigFont = m.text(o);
    beginRecord(m, "STYLE", "AcDbTextStyleTableRecord", o.info, table, c.name);
    GroupWriter& w = m.w();
    w.integer(70, c.flags | (shape ? 1 : 0) | (vertical ? 4 : 0));
    w.dbl(40, height);
    w.dbl(41, width);
    w.dbl(50, oblique * kRadToDeg);
    w.integer(71, generation);
    w.dbl(42, last);
    w.str(3, font);
    w.str(4, bigFont);
}

void linetype(Mapper& m, Obj& o, uint64_t table)
{
    const RecordCommon c = readCommon(m, o);
    const QByteArray description = m.text(o);
    const double length = o.d.BD();
    const int align = o.d.RC();
    const int count = o.d.RC();
    struct Dash {
        double length, x, y, scale, rotation;
        int shape, flags;
    };
    std::vector<Dash> dashes;
    bool hasText = false;
    for (int i = 0; i < count; ++i) {
        Dash d;
        d.length = o.d.BD();
        d.shape = o.d.BS();
        d.x = o.d.RD();
        d.y = o.d.RD();
        d.scale = o.d.BD();
        d.rotation = o.d.BD();
        d.flags = o.d.BS();
        hasText = hasText || (d.flags & 2);
        dashes.push_back(d);
    }
    QByteArray area;
    if (!m.r2007() || hasText) {
        area.resize(m.r2007() ? 512 : 256);
        o.d.bytes(reinterpret_cast<uint8_t*>(area.data()), size_t(area.size()));
    }
    std::vector<uint64_t> styles;
    for (int i = 0; i < count; ++i)
        styles.push_back(o.h());
    beginRecord(m, "LTYPE", "AcDbLinetypeTableRecord", o.info, table, c.name);
    GroupWriter& w = m.w();
    w.integer(70, c.flags);
    w.str(3, description);
    w.integer(72, align ? align : 65);
    w.integer(73, count);
    w.dbl(40, length);
    for (int i = 0; i < count; ++i) {
        const Dash& d = dashes[size_t(i)];
        w.dbl(49, d.length);
        // Before R2013 DXF keeps the rotation, text and shape bits alone.
        w.integer(74, m.r2013() ? d.flags : d.flags & 7);
        if (d.flags & 6) {
            w.integer(75, (d.flags & 2) ? 0 : d.shape);
            w.handle(340, styles[size_t(i)]);
            w.dbl(46, d.scale);
            w.dbl(50, d.rotation * kRadToDeg);
            w.dbl(44, d.x);
            w.dbl(45, d.y);
        }
        if ((d.flags & 2) && d.shape >= 0 && d.shape < area.size()) {
            // The text sits in the strings area at the offset the shape number gives.
            if (m.r2007()) {
                QString s;
                for (qsizetype k = d.shape; k + 1 < area.size(); k += 2) {
                    const char16_t ch = char16_t(uint8_t(area[k]) | (uint8_t(area[k + 1]) << 8));
                    if (!ch)
                        break;
                    s.append(QChar(ch));
                }
                w.str(9, s.toUtf8());
            } else {
                w.str(9, QByteArray(area.constData() + d.shape));
            }
        }
    }
}

// The view fields VIEW and VPORT records share, in their stored order.
struct ViewGeometry {
    double height = 0, width = 0;  // the width of a VPORT is its aspect ratio times its height
    Point2 center;
    Point3 target, direction;
    double twist = 0, lens = 0, front = 0, back = 0;
    int mode = 0, render = 0;
};

ViewGeometry readViewGeometry(Mapper& m, BitReader& d)
{
    ViewGeometry g;
    g.height = d.BD();
    g.width = d.BD();
    g.center = d.RD2();
    g.target = d.BD3();
    g.direction = d.BD3();
    g.twist = d.BD();
    g.lens = d.BD();
    g.front = d.BD();
    g.back = d.BD();
    g.mode = viewMode(d);
    if (m.r2000())
        g.render = d.RC();
    return g;
}

void view(Mapper& m, Obj& o, uint64_t table)
{
    const RecordCommon c = readCommon(m, o);
    BitReader& d = o.d;
    const ViewGeometry g = readViewGeometry(m, d);
    if (m.r2007()) {
        d.B();
        d.RC();
        d.BD();
        d.BD();
        m.cmc(o);
    }
    const bool paper = d.B();
    bool ucs = false;
    ViewUcs u;
    if (m.r2000()) {
        ucs = d.B();
        if (ucs)
            u = readViewUcs(d);
    }
    bool cameraPlottable = false;
    ViewHandles h;
    if (m.r2007()) {
        cameraPlottable = d.B();
        h.background = o.h();
        h.visualStyle = o.h();
        h.sun = o.h();
    }
    if (m.r2000() && ucs) {
        h.namedUcs = o.h();
        h.baseUcs = o.h();
    }
    if (m.r2007())
        h.liveSection = o.h();
    beginRecord(m, "VIEW", "AcDbViewTableRecord", o.info, table, c.name);
    GroupWriter& w = m.w();
    w.integer(70, c.flags | (paper ? 1 : 0));
    w.dbl(40, g.height);
    w.point(10, g.center);
    w.dbl(41, g.width);
    w.point(11, g.direction);
    w.point(12, g.target);
    w.dbl(42, g.lens);
    w.dbl(43, g.front);
    w.dbl(44, g.back);
    w.dbl(50, g.twist * kRadToDeg);
    w.integer(71, g.mode);
    if (m.r2000()) {
        w.integer(281, g.render);
        w.integer(72, ucs);
        if (ucs)
            writeViewUcs(w, u, h);
    }
    if (m.r2007()) {
        w.integer(73, cameraPlottable);
        if (h.background)
            w.handle(332, h.background);
        if (h.liveSection)
            w.handle(334, h.liveSection);
        if (h.visualStyle)
            w.handle(348, h.visualStyle);
        if (h.sun)
            w.handle(361, h.sun);
    }
}

void ucs(Mapper& m, Obj& o, uint64_t table)
{
    const RecordCommon c = readCommon(m, o);
    const Point3 origin = o.d.BD3();
    const Point3 xAxis = o.d.BD3();
    const Point3 yAxis = o.d.BD3();
    double elevation = 0;
    int orthoView = 0;
    if (m.r2000()) {
        elevation = o.d.BD();
        orthoView = o.d.BS();
        o.d.BS();  // orthographic type
    }
    beginRecord(m, "UCS", "AcDbUCSTableRecord", o.info, table, c.name);
    GroupWriter& w = m.w();
    w.integer(70, c.flags);
    w.point(10, origin);
    w.point(11, xAxis);
    w.point(12, yAxis);
    if (m.r2000()) {
        w.integer(79, orthoView);
        w.dbl(146, elevation);
    }
}

void viewport(Mapper& m, Obj& o, uint64_t table)
{
    const RecordCommon c = readCommon(m, o);
    BitReader& d = o.d;
    ViewGeometry g = readViewGeometry(m, d);
    const ViewLighting lighting = m.viewLighting(o);
    const Point2 lowerLeft = d.RD2();
    const Point2 upperRight = d.RD2();
    if (d.B())
        g.mode |= 8;  // UCSFOLLOW
    const int circleZoom = d.BS();
    const int fastZoom = d.B();
    const int ucsIcon = d.B() | (d.B() << 1);
    const int gridOn = d.B();
    const Point2 gridSpacing = d.RD2();
    const int snapOn = d.B();
    const int snapStyle = d.B();
    const int isoPair = d.BS();
    const double snapRotation = d.BD();
    const Point2 snapBase = d.RD2();
    const Point2 snapSpacing = d.RD2();
    bool ucsPerViewport = false;
    ViewUcs u;
    int gridFlags = 0, gridMajor = 0;
    if (m.r2000()) {
        d.B();
        ucsPerViewport = d.B();
        u = readViewUcs(d);
    }
    if (m.r2007()) {
        gridFlags = d.BS();
        gridMajor = d.BS();
    }
    ViewHandles h;
    if (m.r2007()) {
        h.background = o.h();
        h.visualStyle = o.h();
        h.sun = o.h();
    }
    if (m.r2000()) {
        h.namedUcs = o.h();
        h.baseUcs = o.h();
    }
    beginRecord(m, "VPORT", "AcDbViewportTableRecord", o.info, table, c.name);
    GroupWriter& w = m.w();
    w.integer(70, c.flags);
    w.point(10, lowerLeft);
    w.point(11, upperRight);
    w.point(12, g.center);
    w.point(13, snapBase);
    w.point(14, snapSpacing);
    w.point(15, gridSpacing);
    w.point(16, g.direction);
    w.point(17, g.target);
    w.dbl(40, g.height);
    w.dbl(41, g.height != 0 ? g.width / g.height : g.width);
    w.dbl(42, g.lens);
    w.dbl(43, g.front);
    w.dbl(44, g.back);
    w.dbl(50, snapRotation * kRadToDeg);
    w.dbl(51, g.twist * kRadToDeg);
    w.integer(71, g.mode);
    w.integer(72, circleZoom);
    w.integer(73, fastZoom);
    w.integer(74, ucsIcon);
    w.integer(75, snapOn);
    w.integer(76, gridOn);
    w.integer(77, snapStyle);
    w.integer(78, isoPair);
    if (m.r2000()) {
        w.integer(281, g.render);
        w.integer(65, ucsPerViewport);
        writeViewUcs(w, u, h);
    }
    if (m.r2007()) {
        if (h.background)
            w.handle(332, h.background);
        if (h.visualStyle)
            w.handle(348, h.visualStyle);
        w.integer(60, gridFlags);
        w.integer(61, gridMajor);
        m.writeViewLighting(lighting);
        if (h.sun)
            w.handle(361, h.sun);
    }
}


}  // namespace

double Mapper::dimStyleValue(uint64_t style, int code, double fallback)
{
    const std::optional<ObjectInfo> info = infoOf(style);
    if (!info || info->type != kinds::DimStyle::kType)
        return fallback;
    try {
        Obj o(m_file, *info);
        kinds::DimStyle s;
        readDimStyle(*this, o, s);
        return s.real(r2000(), code, fallback);
    } catch (const FormatError&) {
    }
    return fallback;
}

const Mapper::BlockHeader& Mapper::blockHeader(uint64_t record)
{
    auto it = m_blockHeaders.find(record);
    if (it != m_blockHeaders.end())
        return *it;
    BlockHeader b;
    if (const std::optional<ObjectInfo> info = infoOf(record); info && info->type == kinds::BlockRecord::kType) {
        try {
            Obj o(m_file, *info);
            kinds::BlockRecord r;
            readBlockRecord(*this, o, r);
            b.name = m_names.value(record, r.name);
            b.flags = r.flags;
            b.base = r.base;
            b.xrefPath = std::move(r.xrefPath);
            b.description = std::move(r.description);
            b.preview = std::move(r.preview);
            b.insertUnits = r.insertUnits;
            b.explodable = r.explodable != 0;
            b.scaling = r.scaling;
            b.blockEntity = r.blockEntity;
            b.firstEntity = r.firstEntity;
            b.lastEntity = r.lastEntity;
            b.owned.assign(r.owned.begin(), r.owned.end());
            b.endBlock = r.endBlock;
            b.inserts.assign(r.inserts.begin(), r.inserts.end());
            b.layout = r.layout;
            b.ok = true;
        } catch (const FormatError& e) {
            m_findings << QStringLiteral("block record %1 does not decode: %2")
                              .arg(QString::number(record, 16).toUpper(), QString::fromStdString(e.what()));
            if (b.name.isEmpty())
                b.name = m_names.value(record);
        }
    }
    return *m_blockHeaders.insert(record, std::move(b));
}

void Mapper::tableRecord(const ObjectInfo& info, uint64_t table)
{
    Obj o(m_file, info);
    if (readDescribedTableRecord(*this, o, table)) {
        writeExtendedData(info);
        return;
    }
    switch (info.type) {
    case 53: textStyle(*this, o, table); break;
    case 57: linetype(*this, o, table); break;
    case 61: view(*this, o, table); break;
    case 63: ucs(*this, o, table); break;
    case 65: viewport(*this, o, table); break;
    case kinds::BlockRecord::kType: {
        const BlockHeader& b = blockHeader(info.handle);
        if (!b.ok)
            throw FormatError(ErrorCode::BadObject, "block record does not decode");
        begin("BLOCK_RECORD", info, table);
        kinds::BlockRecord r;
        r.name = b.name;
        r.layout = b.layout;
        r.preview = b.preview;
        r.inserts.resize(int(b.inserts.size()));
        std::copy(b.inserts.begin(), b.inserts.end(), r.inserts.begin());
        r.insertCount = r.inserts.size();
        r.insertUnits = b.insertUnits;
        r.explodable = b.explodable ? 1 : 0;
        r.scaling = b.scaling;
        writeBlockRecordGroups(*this, r);
        break;
    }
    default:
        throw FormatError(ErrorCode::BadObject, "not a table record");
    }
    writeExtendedData(info);
}

}  // namespace kit::dwg::detail
