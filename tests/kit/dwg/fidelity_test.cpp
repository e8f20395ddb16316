// DWG objects compared with the DXF of the same drawing (see dwg_samples.h): the kinds of the
// core mapper, after leaving out what the DXF writer itself adds, drops or orders differently.
#include <gtest/gtest.h>

#include <QHash>
#include <QSet>
#include <cstring>

#include "dwg_samples.h"
#include "kit/dwg/read_database.h"
#include "test_env.h"

namespace {

// Kinds of the core mapper. Not yet equal to the DXF, so not listed: SPLINE (the DXF writes
// control points for fit-point splines of R2013+), XRECORD and DICTIONARY (handles the DXF writer renumbers, version
// identifiers of every save).
constexpr const char* kKinds[] = {
    "ATTRIB", "ATTDEF", "MTEXT", "STYLE", "MLINE", "LEADER", "LTYPE", "VPORT", "VIEW", "UCS", "BLOCK_RECORD",
    "WIPEOUT", "IMAGE", "DBCOLOR", "LAYER", "VIEWPORT", "ACDBDICTIONARYWDFLT", "TEXT", "LINE", "ARC", "INSERT",
    "LWPOLYLINE", "SHAPE", "TOLERANCE", "VERTEX", "POLYLINE", "LAYOUT", "SOLID", "TRACE", "3DFACE", "HATCH",
    "ELLIPSE", "RAY", "XLINE", "MESH", "BLOCK", "ENDBLK", "SEQEND", "APPID", "DICTIONARYVAR", "SCALE", "GROUP",
    "MLINESTYLE", "DIMENSION", "DIMSTYLE", "MULTILEADER", "IMAGEDEF", "IMAGEDEF_REACTOR", "RASTERVARIABLES",
    "WIPEOUTVARIABLES", "SORTENTSTABLE", "ACDBPLACEHOLDER", "PDFDEFINITION", "PDFUNDERLAY", "OLE2FRAME",
    "CIRCLE", "POINT",
};

// Groups the DXF writer writes differently from what the DWG stores; left out of both sides.
struct Convention {
    const char* kind;      // "*": every kind
    const char* codes;     // group codes, separated by spaces
    const char* value;     // only groups holding this value (a default the DXF leaves out); null: all
    const char* why;
    const char* releases;  // DWG releases it applies to; null: every sample
    int after = 0;         // only after a group with this code (101: within an embedded object)
    int whenCode = 0;      // only in objects whose group of this code holds `whenValue`
    const char* whenValue = nullptr;
};
const Convention kConventions[] = {
    {"*", "7", "Standard", "the DXF leaves out the default text style", nullptr},
    {"*", "102", "{ACAD_XDICTIONARY",
     "the DXF writer adds extension dictionaries (round-trip data) under new handles; R14 gives table records "
     "some the R2000 DXF has not", nullptr},
    {"MTEXT", "11", "1,0,0", "the DXF leaves out the default direction", nullptr},
    {"MTEXT", "42 43", nullptr, "the DXF leaves out the extents of the text", nullptr},
    {"MTEXT", "46", nullptr, "the DXF writes 0 for the column height the DWG stores as minus the text's extent",
     nullptr, 101},
    {"MTEXT", "1001", nullptr, "the R2000 DXF leaves out the text's round-trip data (RTTcAl)", "AC1014 AC1015"},
    // The MTEXT a multi-line attribute embeds reads as an MTEXT does.
    {"ATTRIB", "11", "1,0,0", "the DXF leaves out the default direction of the embedded text", nullptr, 101},
    {"ATTDEF", "11", "1,0,0", "the DXF leaves out the default direction of the embedded text", nullptr, 101},
    {"ATTRIB", "42 43", nullptr, "the DXF leaves out the extents of the embedded text", nullptr, 101},
    {"ATTDEF", "42 43", nullptr, "the DXF leaves out the extents of the embedded text", nullptr, 101},
    {"TOLERANCE", "11", "1,0,0", "the DXF leaves out the default direction", nullptr},
    {"*", "370", nullptr, "R14 has no lineweights: the R2000 DXF gives entities one", "AC1014"},
    {"SHAPE", "2", nullptr, "the DXF names the shape from its shape file, which the DWG does not hold", nullptr},
    {"TEXT", "8", nullptr, "R14 layer names hold no spaces or '@' (\"0 @ 1\" is \"0___1\")", "AC1014"},
    {"DIMENSION", "72", "1", "the DXF leaves out the default line spacing style", nullptr},
    {"DIMENSION", "41", "1", "the DXF leaves out the default line spacing factor", nullptr},
    {"DIMENSION", "1", "", "the DXF leaves out an empty text override", nullptr},
    {"DIMENSION", "71 42", nullptr, "R2000 added the attachment point and the measurement", "AC1014"},
    {"HATCH", "450 451 460 461 452 462 453 463 63 421 470", nullptr,
     "the DXF leaves out the gradient a hatch without one holds (the kit gives it when it is not AutoCAD's default "
     "one, so that it is written back)",
     nullptr, 0, 450, "0"},
    {"LEADER", "71", "1", "the DXF leaves out the default arrowhead flag", nullptr},
    {"LEADER", "72", "0", "the DXF leaves out the default path type", nullptr},
    {"LEADER", "210", "0,0,1", "the DXF leaves out the default normal", nullptr},
    {"LEADER", "211", "1,0,0", "the DXF leaves out the default direction", nullptr},
    {"LEADER", "212 213", "0,0,0", "the DXF leaves out zero offsets", nullptr},
    {"DBCOLOR", "1001", nullptr, "the R2000 DXF leaves out the colour's extended data", "AC1014 AC1015"},
    {"VIEW", "281 72 110 111 112 79 146", nullptr, "R2000 added the render mode and the view's UCS", "AC1014"},
    {"VPORT", "281 65 110 111 112 79 146", nullptr, "R2000 added the render mode and the viewport's UCS", "AC1014"},
    {"LAYER", "370 390 290", nullptr, "R2000 added lineweights and plot styles", "AC1014"},
    {"BLOCK_RECORD", "340", nullptr, "R14 has no layouts: the R2000 DXF gives every block one", "AC1014"},
    {"BLOCK_RECORD", "310", nullptr, "R14 keeps no block previews", "AC1014"},
    {"BLOCK_RECORD", "102", "{BLKREFS", "R14 keeps no list of a block's references", "AC1014"},
    {"BLOCK_RECORD", "331", nullptr, "the DXF writer re-creates some references (in anonymous blocks) under new handles",
     nullptr},
    {"MULTILEADER", "91", nullptr,
     "before R2004 the text colour is an index; the DXF has the true colour from a later round trip",
     "AC1014 AC1015"},
    {"DIMSTYLE", "278 342 371", nullptr, "variables R2000 added", "AC1014"},
    {"*", "1001", "ACAD", "the R2000 and R2004 DXF leave out the round-trip items (RTTcAl, RTMaterial) of the ACAD "
     "extended data", "AC1015 AC1018"},
    {"*", "1001", nullptr, "R2000 rewrites the extended data R14 kept (dimension overrides, colour data)", "AC1014"},
};

// Kinds whose DXF holds only the values that differ from their defaults: the DWG's groups are
// compared for the codes the DXF holds.
constexpr const char* kNonDefaultsOnly[] = {"DIMSTYLE"};

kit::TagList onlyCodesOf(const kit::TagList& t, const kit::TagList& codes)
{
    QHash<int, int> wanted;  // code -> how many groups of it the other list has
    for (int i = 0; i < codes.size(); ++i)
        wanted[codes.code(i)]++;
    kit::TagList out;
    for (int i = 0; i < t.size(); ++i)
        if (wanted.value(t.code(i)) > 0) {
            wanted[t.code(i)]--;
            out.append(t, i, i + 1);
        }
    return out;
}

bool applies(const Convention& c, const QByteArray& kind, int code, const char* release)
{
    if ((c.kind[0] != '*' && kind != c.kind) || (c.releases && !std::strstr(c.releases, release)))
        return false;
    for (const QByteArray& n : QByteArray(c.codes).split(' '))
        if (n.toInt() == code)
            return true;
    return false;
}

// The value of group i as the conventions name it: texts as they are, numbers in their
// shortest form, a point (groups c, c+10, c+20) as "x,y,z". `n` is the number of groups it spans.
QString valueText(const kit::TagList& t, int i, int& n)
{
    n = 1;
    switch (t.type(i)) {
    case kit::ValueType::String:
        // A group list "{NAME" ... "}" spans to its end.
        if (t.code(i) == 102 && t.toString(i).startsWith(QLatin1Char('{')))
            while (i + n < t.size() && !(t.code(i + n - 1) == 102 && t.toString(i + n - 1) == QLatin1String("}")))
                ++n;
        // Extended data spans to the end of the groups.
        if (t.code(i) == 1001)
            n = t.size() - i;
        return t.toString(i);
    case kit::ValueType::Double: {
        QString v = QString::number(t.toDouble(i), 'g', 12);
        const int c = t.code(i);
        if (c % 100 >= 10 && c % 100 < 20 && i + 1 < t.size() && t.code(i + 1) == c + 10) {
            v += QLatin1Char(',') + QString::number(t.toDouble(i + 1), 'g', 12);
            n = 2;
            if (i + 2 < t.size() && t.code(i + 2) == c + 20) {
                v += QLatin1Char(',') + QString::number(t.toDouble(i + 2), 'g', 12);
                n = 3;
            }
        }
        return v;
    }
    case kit::ValueType::Handle: return QString::number(t.toHandle(i), 16);
    case kit::ValueType::Binary: return {};
    default: return QString::number(t.toInt(i));
    }
}

// Whether the object has a group of the code holding the value.
bool holds(const kit::TagList& t, int code, const char* value)
{
    for (int i = 0; i < t.size(); ++i) {
        int n = 1;
        if (t.code(i) == code && valueText(t, i, n) == QLatin1StringView(value))
            return true;
    }
    return false;
}

// The groups of an object with the conventions left out. Before R2000 names are stored in
// capitals: texts are then compared in capitals too.
kit::TagList normalized(const QByteArray& kind, const kit::TagList& t, const char* release)
{
    const bool r14 = std::strcmp(release, "AC1014") == 0;
    kit::TagList out;
    QSet<int> seen;
    for (int i = 0; i < t.size();) {
        int n = 1;
        const QString value = valueText(t, i, n);
        bool drop = false;
        for (const Convention& c : kConventions) {
            if (!applies(c, kind, t.code(i), release) || (c.after && !seen.contains(c.after))
                || (c.whenCode && !holds(t, c.whenCode, c.whenValue)))
                continue;
            if (!c.value || value.compare(QLatin1StringView(c.value), Qt::CaseInsensitive) == 0) {
                drop = true;
                break;
            }
        }
        seen.insert(t.code(i));
        if (!drop) {
            if (r14 && t.type(i) == kit::ValueType::String)
                out.appendString(t.code(i), t.toString(i).toUpper());
            else
                out.append(t, i, i + 1);
            n = 1;
        }
        i += n;
    }
    return out;
}

// Like dwgsamples::kindDifferences, with the conventions left out of both sides.
QStringList differences(const kit::Database& dwg, const kit::Database& dxf, const QByteArray& kind, const char* release)
{
    QStringList out;
    dwgsamples::forEachObject(dwg, [&](kit::Object* a) {
        if (QByteArray(a->dxfName()) != kind)
            return;
        kit::Object* b = dxf.object(a->handle());
        if (!b || QByteArray(b->dxfName()) != kind)
            return;
        kit::TagList x = normalized(kind, a->groups(), release);
        const kit::TagList y = normalized(kind, b->groups(), release);
        for (const char* k : kNonDefaultsOnly)
            if (kind == k)
                x = onlyCodesOf(x, y);
        const QString where = dwgsamples::firstGroupDifference(x, y);
        if (!where.isEmpty())
            out << QStringLiteral("%1 %2: %3\n  dwg %4\n  dxf %5")
                       .arg(QLatin1StringView(kind), QString::number(a->handle(), 16), where,
                            dwgsamples::groupsText(x), dwgsamples::groupsText(y));
    });
    return out;
}

}  // namespace

// The kinds read every sample's data to the end and hold the DXF's groups, but for the
// conventions above.
TEST(DwgFidelity, KindsMatchTheDxf)
{
    NORVANE_REQUIRE_TESTDATA(dir);
    for (const dwgsamples::Sample& s : dwgsamples::samples()) {
        SCOPED_TRACE(s.dwg);
        const dwgsamples::Pair p = dwgsamples::load(dir, s);
        ASSERT_TRUE(p.dwg && p.dxf && p.report);
        const kit::Database* dwg = p.dwg;
        const kit::Database* dxf = p.dxf;
        const kit::dwg::ReadReport& report = *p.report;
        EXPECT_EQ(report.failed, 0) << report.findings.join('\n').toStdString();
        for (const char* kind : kKinds) {
            SCOPED_TRACE(kind);
            dwgsamples::expectDecoded(report, kind);
            const QStringList d = differences(*dwg, *dxf, kind, s.dwg);
            EXPECT_TRUE(d.isEmpty()) << d.join('\n').toStdString();
        }
    }
}

// The R2018 sample, multi-line attributes included, reads without a single finding.
TEST(DwgFidelity, LatestSampleReadsWithoutFindings)
{
    NORVANE_REQUIRE_TESTDATA(dir);
    kit::dwg::ReadReport report;
    const std::unique_ptr<kit::Database> dwg =
        kit::dwg::readDatabase(dwgsamples::readAll(dir + "/sample_AC1032.dwg"), {}, &report);
    ASSERT_TRUE(dwg);
    EXPECT_EQ(report.failed, 0);
    EXPECT_TRUE(report.findings.isEmpty()) << report.findings.join('\n').toStdString();
    // The multi-line attribute holds its text in the embedded MTEXT.
    const kit::Object* attribute = dwg->object(0x79D);
    ASSERT_NE(attribute, nullptr);
    EXPECT_EQ(QByteArray(attribute->dxfName()), "ATTRIB");
    const kit::TagList& t = attribute->groups();
    const int embedded = t.find(101);
    ASSERT_GE(embedded, 0) << dwgsamples::groupsText(t).toStdString();
    const int text = t.find(1, embedded);
    ASSERT_GE(text, 0);
    EXPECT_EQ(t.toString(text), QStringLiteral("my multi line text for the attrrib"));
}
