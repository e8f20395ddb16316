// Associativity, clipping and annotation objects: dimension associations, spatial filters,
// annotation scale context data, persistent sub-entity managers, the solid history (its
// evaluation graphs and history nodes).
#include <bit>
#include <numbers>
#include <string>

#include "kit/dwg/format_error.h"
#include "checked_count.h"
#include "evaluation.h"
#include "mapper.h"

namespace kit::dwg::detail {

namespace {

// Clip boundary of a block reference or external reference (XCLIP).
bool spatialFilter(Mapper& m, Obj& o)
{
    BitReader& d = o.d;
    GroupWriter& w = m.w();
    const int n = checkedCount(d.BS(), d, 128);
    w.str(100, "AcDbFilter");
    w.str(100, "AcDbSpatialFilter");
    w.integer(70, n);
    for (int i = 0; i < n; ++i)
        w.point(10, d.RD2());
    w.point(210, d.BD3());
    w.point(11, d.BD3());
    w.integer(71, d.BS());
    const int front = d.BS();
    w.integer(72, front);
    if (front)
        w.dbl(40, d.BD());
    const int back = d.BS();
    w.integer(73, back);
    if (back)
        w.dbl(41, d.BD());
    // The inverse block transformation, then the transformation into the boundary's system.
    for (int i = 0; i < 24; ++i)
        w.dbl(40, d.BD());
    return true;
}

// Object snap references of an associative dimension: one per set bit of the associativity
// flags, each reference with a last-point reference followed by that reference.
bool dimAssoc(Mapper& m, Obj& o)
{
    BitReader& d = o.d;
    GroupWriter& w = m.w();
    w.str(100, "AcDbDimAssoc");
    w.handle(330, o.h());
    const int32_t associativity = d.BL();
    w.integer(90, associativity);
    w.integer(70, d.B());
    w.integer(71, d.RC());
    int due = std::popcount(uint32_t(associativity) & 0x3f);
    bool lastPoint = false;
    for (int refs = 0; (due > 0 || lastPoint) && refs < 12; ++refs) {
        if (!lastPoint)
            --due;
        w.str(1, m.text(o));
        const int osnap = d.RC();
        w.integer(72, osnap);
        const int xrefs = checkedCount(d.BS(), o.s.handles(), 8);
        for (int i = 0; i < xrefs; ++i)
            w.handle(331, o.h());
        if (osnap != 0 && xrefs > 0) {
            w.integer(73, d.BS());
            w.integer(91, d.BL());
            const int paths = checkedCount(d.BS(), d, 8);
            for (int i = 0; i < paths; ++i)
                w.str(301, m.text(o));
        }
        w.dbl(40, d.BD());
        w.point(10, d.BD3());
        if (osnap == 6 || osnap == 11) {
            const int32_t objects = checkedCount(d.BL(), o.s.handles(), 8);
            for (int32_t i = 0; i < objects; ++i)
                w.handle(332, o.h());
            w.integer(74, d.BS());
            w.integer(92, d.BL());
            const int paths = checkedCount(d.BS(), d, 8);
            for (int i = 0; i < paths; ++i)
                w.str(302, m.text(o));
        }
        lastPoint = d.B();
        w.integer(75, lastPoint);
    }
    return due == 0 && !lastPoint;
}

// A list of 32-bit values preceded by its count, as groups 90 (the count included).
void counted(GroupWriter& w, BitReader& d)
{
    const int32_t n = checkedCount(d.BL(), d, 2);
    w.integer(90, n);
    for (int32_t i = 0; i < n; ++i)
        w.integer(90, d.BL());
}

// Persistent sub-entity identifiers of the associative framework and of solids.
bool assocPersSubentManager(Mapper& m, Obj& o)
{
    BitReader& d = o.d;
    GroupWriter& w = m.w();
    w.str(100, "AcDbAssocPersSubentManager");
    const int32_t version = d.BL();
    w.integer(90, version);
    for (int i = 0; i < 5; ++i)
        w.integer(90, d.BL());
    counted(w, d);
    counted(w, d);
    if (version >= 2)
        w.integer(90, d.BL());
    w.integer(290, d.B());
    return true;
}

bool persSubentManager(Mapper& m, Obj& o)
{
    BitReader& d = o.d;
    GroupWriter& w = m.w();
    w.str(100, "AcDbPersSubentManager");
    for (int i = 0; i < 5; ++i)
        w.integer(90, d.BL());
    counted(w, d);
    return true;
}

void historyNode(Mapper& m, Obj& o)
{
    BitReader& d = o.d;
    GroupWriter& w = m.w();
    w.str(100, "AcDbShHistoryNode");
    w.integer(90, d.BL());
    w.integer(91, d.BL());
    // The transformation, row by row as groups 40 to 55; the DXF takes groups 50 to 55 for
    // angles and holds those entries in degrees.
    for (int i = 0; i < 16; ++i)
        w.dbl(40 + i, i >= 10 ? d.BD() * kRadToDeg : d.BD());
    m.color(m.cmc(o), 62, 420, 430, true);
    w.integer(92, d.BL());
    w.handle(347, o.h());
}

bool shHistory(Mapper& m, Obj& o)
{
    BitReader& d = o.d;
    GroupWriter& w = m.w();
    w.str(100, "AcDbShHistory");
    w.integer(90, d.BL());
    w.integer(91, d.BL());
    w.handle(360, o.h());
    w.integer(92, d.BL());
    w.integer(280, d.B());
    w.integer(281, d.B());
    return true;
}

bool shBox(Mapper& m, Obj& o)
{
    if (!evalExpr(m, o))
        return false;
    historyNode(m, o);
    BitReader& d = o.d;
    GroupWriter& w = m.w();
    w.str(100, "AcDbShPrimitive");
    w.str(100, "AcDbShBox");
    w.integer(90, d.BL());
    w.integer(91, d.BL());
    w.dbl(40, d.BD());
    w.dbl(41, d.BD());
    w.dbl(42, d.BD());
    return true;
}

// The profile of a swept solid: the modeler data of an entity, as many bits as the size says,
// after a kind code (none when the code is 0).
struct SweepEntity {
    int32_t code = 0;
    int32_t bits = 0;
    QByteArray data;
};

SweepEntity sweepEntity(BitReader& d)
{
    SweepEntity e;
    e.code = d.BL();
    if (!e.code)
        return e;
    e.bits = checkedCount(d.BL(), d);
    e.data.resize((e.bits + 7) / 8);
    auto* out = reinterpret_cast<uint8_t*>(e.data.data());
    d.bytes(out, size_t(e.bits / 8));
    if (const unsigned rest = unsigned(e.bits % 8))
        out[e.bits / 8] = uint8_t(d.bits(rest) << (8 - rest));
    return e;
}

void writeSweepEntity(GroupWriter& w, const SweepEntity& e, int codeGroup)
{
    w.integer(codeGroup, e.code);
    if (!e.code)
        return;
    w.integer(90, e.bits);
    w.binary(310, reinterpret_cast<const uint8_t*>(e.data.constData()), size_t(e.data.size()));
}

// A solid made by extruding a profile: the sweep options come first in the data, the profile
// last; the groups hold the profile first.
bool shExtrusion(Mapper& m, Obj& o)
{
    if (!evalExpr(m, o))
        return false;
    historyNode(m, o);
    BitReader& d = o.d;
    GroupWriter& w = m.w();
    const int32_t major = d.BL();
    const int32_t minor = d.BL();
    const Point3 direction = d.BD3();
    double options[6];  // draft angle, start and end draft distance, twist, scale, alignment angle
    for (double& v : options)
        v = d.BD();
    const bool alignStart = d.B();
    const int alignment = d.BS();
    const int miter = d.BS();
    bool flags[5];
    for (bool& f : flags)
        f = d.B();
    const Point3 reference = d.BD3();
    double sweepMatrix[16], pathMatrix[16];
    for (double& v : sweepMatrix)
        v = d.BD();
    for (double& v : pathMatrix)
        v = d.BD();
    const SweepEntity profile = sweepEntity(d);
    const SweepEntity path = sweepEntity(d);

    w.str(100, "AcDbShPrimitive");
    w.str(100, "AcDbShSweepBase");
    w.integer(90, major);
    w.integer(91, minor);
    w.point(10, direction);
    writeSweepEntity(w, profile, 92);
    writeSweepEntity(w, path, 93);
    const int optionCodes[6] = {42, 43, 44, 45, 48, 49};
    for (int i = 0; i < 6; ++i)
        w.dbl(optionCodes[i], options[i]);
    for (double v : sweepMatrix)
        w.dbl(46, v);
    for (double v : pathMatrix)
        w.dbl(47, v);
    w.integer(290, alignStart);
    w.integer(70, alignment);
    w.integer(71, miter);
    for (int i = 0; i < 5; ++i)
        w.integer(292 + i, flags[i]);
    w.point(11, reference);
    w.str(100, "AcDbShExtrusion");
    return true;
}

// Annotation scale representation of a TEXT (or ATTRIB, ATTDEF).
bool textContextData(Mapper& m, Obj& o)
{
    BitReader& d = o.d;
    GroupWriter& w = m.w();
    w.str(100, "AcDbObjectContextData");
    w.integer(70, d.BS());
    w.integer(290, d.B());
    w.str(100, "AcDbAnnotScaleObjectContextData");
    w.handle(340, o.h());
    w.integer(70, d.BS());
    w.dbl(50, d.BD());
    w.point(10, d.RD2());
    w.point(11, d.RD2());
    return true;
}

}  // namespace

bool assocObject(Mapper& m, Obj& o, const QByteArray& kind)
{
    struct Decoder {
        const char* kind;
        bool (*decode)(Mapper&, Obj&);
    };
    static const Decoder kDecoders[] = {
        {"SPATIAL_FILTER", spatialFilter},
        {"DIMASSOC", dimAssoc},
        {"ACDBASSOCPERSSUBENTMANAGER", assocPersSubentManager},
        {"ACDBPERSSUBENTMANAGER", persSubentManager},
        {"ACAD_EVALUATION_GRAPH", evaluationGraph},
        {"ACSH_HISTORY_CLASS", shHistory},
        {"ACSH_BOX_CLASS", shBox},
        {"ACSH_EXTRUSION_CLASS", shExtrusion},
        {"ACDB_TEXTOBJECTCONTEXTDATA_CLASS", textContextData},
    };
    // Several of these objects hold lists whose entries are known only in the forms the
    // drawings seen so far hold; an object whose data is not read to its end (byte padding
    // aside) holds something else and is kept as it is rather than written with wrong groups.
    for (const Decoder& k : kDecoders)
        if (kind == k.kind)
            return k.decode(m, o) && o.d.remaining() < 8;
    return false;
}

}  // namespace kit::dwg::detail
