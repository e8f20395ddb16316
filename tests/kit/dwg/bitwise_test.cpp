// AutoCAD's own objects written back bit for bit: every object of every AutoCAD-written DWG sample
// (R14-R2018), read into the kit and written again in its own release, holds the data and texts
// AutoCAD stored (object_bits.h says what a writer may lay out on its own). What does not match
// yet is listed in kNotYet, per release and kind with the number of differing objects: a kind may
// not get worse; `dwg-bitwise --table` prints the rows anew when one gets better.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <cstdio>
#include <string_view>

#include "dwg_samples.h"
#include "kit/dwg/file.h"
#include "object_bits.h"
#include "test_env.h"

namespace {

struct NotYet {
    const char* release;
    const char* kind;
    int differing;  // objects of the kind that differ, "missing" ones among them
};

// Kinds whose objects do not come back as AutoCAD wrote them yet. Beyond what a writer lays out on
// its own, nothing is exempt: objects the writer leaves out or renumbers count as differing.
constexpr NotYet kNotYet[] = {
    {"AC1014", "3DSOLID", 2}, {"AC1014", "ACAD_TABLE", 2}, {"AC1014", "ACDBPLACEHOLDER", 1},
    {"AC1014", "ACDBSECTIONVIEWSTYLE", 2}, {"AC1014", "ACSH_EXTRUSION_CLASS", 1}, {"AC1014", "APPID", 44},
    {"AC1014", "ARC", 3}, {"AC1014", "ATTDEF", 3}, {"AC1014", "ATTRIB", 3}, {"AC1014", "BLOCK", 27},
    {"AC1014", "BLOCK_CONTROL", 1}, {"AC1014", "BLOCK_HEADER", 27}, {"AC1014", "CIRCLE", 8}, {"AC1014", "DBCOLOR", 1},
    {"AC1014", "DICTIONARY", 181}, {"AC1014", "DIMENSION_ALIGNED", 2}, {"AC1014", "DIMENSION_ANG2LN", 1},
    {"AC1014", "DIMENSION_ANG3PT", 1}, {"AC1014", "DIMENSION_DIAMETER", 1}, {"AC1014", "DIMENSION_LINEAR", 3},
    {"AC1014", "DIMENSION_ORDINATE", 2}, {"AC1014", "DIMENSION_RADIUS", 1}, {"AC1014", "DIMSTYLE", 6},
    {"AC1014", "ELLIPSE", 1}, {"AC1014", "ENDBLK", 27}, {"AC1014", "HATCH", 8}, {"AC1014", "INSERT", 9},
    {"AC1014", "LAYER", 21}, {"AC1014", "LAYOUT", 4}, {"AC1014", "LEADER", 1}, {"AC1014", "LINE", 91},
    {"AC1014", "LTYPE", 8}, {"AC1014", "LTYPE_CONTROL", 1}, {"AC1014", "LWPOLYLINE", 23}, {"AC1014", "MATERIAL", 9},
    {"AC1014", "MESH", 2}, {"AC1014", "MLEADERSTYLE", 2}, {"AC1014", "MTEXT", 36}, {"AC1014", "MULTILEADER", 15},
    {"AC1014", "POINT", 27}, {"AC1014", "RAY", 1}, {"AC1014", "REGION", 1}, {"AC1014", "SEQEND", 4},
    {"AC1014", "SOLID", 12}, {"AC1014", "SPLINE", 1}, {"AC1014", "STYLE", 6}, {"AC1014", "TABLECONTENT", 1},
    {"AC1014", "TABLESTYLE", 1}, {"AC1014", "TEXT", 29}, {"AC1014", "TOLERANCE", 1}, {"AC1014", "VERTEX_3D", 3},
    {"AC1014", "VERTEX_PFACE", 4}, {"AC1014", "VERTEX_PFACE_FACE", 1}, {"AC1014", "VIEW", 1},
    {"AC1014", "VIEWPORT", 6}, {"AC1014", "VIEW_CONTROL", 1}, {"AC1014", "VISUALSTYLE", 24}, {"AC1014", "VPORT", 1},
    {"AC1014", "VX_CONTROL", 1}, {"AC1014", "VX_TABLE_RECORD", 3}, {"AC1014", "WIPEOUT", 1},
    {"AC1014", "XRECORD", 342},
    {"AC1015", "3DSOLID", 2}, {"AC1015", "ACAD_TABLE", 2}, {"AC1015", "ACDBPLACEHOLDER", 1},
    {"AC1015", "ACDBSECTIONVIEWSTYLE", 2}, {"AC1015", "ACSH_EXTRUSION_CLASS", 1}, {"AC1015", "APPID", 42},
    {"AC1015", "ARC", 3}, {"AC1015", "ATTDEF", 2}, {"AC1015", "BLOCK", 27}, {"AC1015", "BLOCK_CONTROL", 1},
    {"AC1015", "BLOCK_HEADER", 27}, {"AC1015", "CIRCLE", 8}, {"AC1015", "DBCOLOR", 1}, {"AC1015", "DICTIONARY", 2},
    {"AC1015", "DIMENSION_ALIGNED", 2}, {"AC1015", "DIMENSION_ANG2LN", 1}, {"AC1015", "DIMENSION_ANG3PT", 1},
    {"AC1015", "DIMENSION_DIAMETER", 1}, {"AC1015", "DIMENSION_LINEAR", 3}, {"AC1015", "DIMENSION_ORDINATE", 2},
    {"AC1015", "DIMENSION_RADIUS", 1}, {"AC1015", "DIMSTYLE", 6},
    {"AC1015", "ELLIPSE", 1}, {"AC1015", "ENDBLK", 27}, {"AC1015", "HATCH", 4}, {"AC1015", "INSERT", 12},
    {"AC1015", "LAYER", 21}, {"AC1015", "LAYOUT", 4}, {"AC1015", "LEADER", 1}, {"AC1015", "LINE", 75},
    {"AC1015", "LTYPE", 8}, {"AC1015", "LTYPE_CONTROL", 1}, {"AC1015", "LWPOLYLINE", 7}, {"AC1015", "MATERIAL", 9},
    {"AC1015", "MESH", 2}, {"AC1015", "MLEADERSTYLE", 2}, {"AC1015", "MTEXT", 36}, {"AC1015", "MULTILEADER", 15},
    {"AC1015", "POINT", 27}, {"AC1015", "RAY", 1}, {"AC1015", "REGION", 1}, {"AC1015", "SEQEND", 4},
    {"AC1015", "SHAPE", 1}, {"AC1015", "SOLID", 12}, {"AC1015", "SPLINE", 1}, {"AC1015", "STYLE", 6},
    {"AC1015", "TABLECONTENT", 1}, {"AC1015", "TABLESTYLE", 1}, {"AC1015", "TEXT", 16}, {"AC1015", "TOLERANCE", 1},
    {"AC1015", "VERTEX_3D", 3}, {"AC1015", "VERTEX_PFACE", 4}, {"AC1015", "VERTEX_PFACE_FACE", 1},
    {"AC1015", "VIEW", 1}, {"AC1015", "VIEW_CONTROL", 1}, {"AC1015", "VISUALSTYLE", 24}, {"AC1015", "VPORT", 1},
    {"AC1015", "VX_CONTROL", 1}, {"AC1015", "VX_TABLE_RECORD", 3}, {"AC1015", "WIPEOUT", 1},
    {"AC1018", "3DSOLID", 2}, {"AC1018", "ACAD_TABLE", 2}, {"AC1018", "ACSH_EXTRUSION_CLASS", 1},
    {"AC1018", "APPID", 42}, {"AC1018", "BLOCK", 3}, {"AC1018", "BLOCK_CONTROL", 1}, {"AC1018", "BLOCK_HEADER", 27},
    {"AC1018", "CIRCLE", 4}, {"AC1018", "DBCOLOR", 1}, {"AC1018", "DICTIONARY", 1},
    {"AC1018", "DIMENSION_ALIGNED", 2}, {"AC1018", "DIMENSION_ANG2LN", 1}, {"AC1018", "DIMENSION_ANG3PT", 1},
    {"AC1018", "DIMENSION_DIAMETER", 1}, {"AC1018", "DIMENSION_LINEAR", 3}, {"AC1018", "DIMENSION_ORDINATE", 2},
    {"AC1018", "DIMENSION_RADIUS", 1}, {"AC1018", "DIMSTYLE", 6},
    {"AC1018", "ENDBLK", 2}, {"AC1018", "HATCH", 6}, {"AC1018", "INSERT", 12}, {"AC1018", "LAYER", 21},
    {"AC1018", "LAYOUT", 3}, {"AC1018", "LEADER", 1}, {"AC1018", "LTYPE", 8}, {"AC1018", "LTYPE_CONTROL", 1},
    {"AC1018", "MATERIAL", 9}, {"AC1018", "MESH", 2}, {"AC1018", "MTEXT", 6}, {"AC1018", "MULTILEADER", 15},
    {"AC1018", "POINT", 1}, {"AC1018", "REGION", 1}, {"AC1018", "SHAPE", 1}, {"AC1018", "STYLE", 6},
    {"AC1018", "TABLECONTENT", 1}, {"AC1018", "TABLESTYLE", 1}, {"AC1018", "TEXT", 6}, {"AC1018", "VIEW", 1},
    {"AC1018", "VIEW_CONTROL", 1}, {"AC1018", "VISUALSTYLE", 24}, {"AC1018", "VPORT", 1}, {"AC1018", "WIPEOUT", 1},
    {"AC1021", "3DSOLID", 2}, {"AC1021", "ACAD_TABLE", 2}, {"AC1021", "ACDBDETAILVIEWSTYLE", 2},
    {"AC1021", "ACDBDICTIONARYWDFLT", 1}, {"AC1021", "ACDBSECTIONVIEWSTYLE", 2}, {"AC1021", "APPID", 37},
    {"AC1021", "ATTDEF", 5}, {"AC1021", "ATTRIB", 4}, {"AC1021", "BLOCK", 27},
    {"AC1021", "BLOCKGRIPLOCATIONCOMPONENT", 6}, {"AC1021", "BLOCKLINEARGRIP", 2},
    {"AC1021", "BLOCKLINEARPARAMETER", 1}, {"AC1021", "BLOCKSCALEACTION", 1}, {"AC1021", "BLOCKVISIBILITYGRIP", 1},
    {"AC1021", "BLOCKVISIBILITYPARAMETER", 1}, {"AC1021", "BLOCK_CONTROL", 1}, {"AC1021", "BLOCK_HEADER", 27},
    {"AC1021", "CELLSTYLEMAP", 1}, {"AC1021", "DBCOLOR", 1}, {"AC1021", "DICTIONARY", 102},
    {"AC1021", "DICTIONARYVAR", 12}, {"AC1021", "DIMASSOC", 3}, {"AC1021", "DIMENSION_ALIGNED", 2},
    {"AC1021", "DIMENSION_ANG2LN", 1}, {"AC1021", "DIMENSION_ANG3PT", 1}, {"AC1021", "DIMENSION_DIAMETER", 1},
    {"AC1021", "DIMENSION_LINEAR", 3}, {"AC1021", "DIMENSION_ORDINATE", 2}, {"AC1021", "DIMENSION_RADIUS", 1},
    {"AC1021", "DIMSTYLE", 6}, {"AC1021", "ENDBLK", 2}, {"AC1021", "HATCH", 8},
    {"AC1021", "IMAGEDEF", 1}, {"AC1021", "INSERT", 11}, {"AC1021", "LAYER", 21}, {"AC1021", "LAYOUT", 4},
    {"AC1021", "LEADER", 1}, {"AC1021", "LTYPE", 8}, {"AC1021", "LTYPE_CONTROL", 1}, {"AC1021", "MATERIAL", 11},
    {"AC1021", "MESH", 2}, {"AC1021", "MLEADERSTYLE", 2}, {"AC1021", "MLINESTYLE", 1}, {"AC1021", "MTEXT", 36},
    {"AC1021", "MULTILEADER", 15}, {"AC1021", "PDFDEFINITION", 1}, {"AC1021", "POINT", 1}, {"AC1021", "REGION", 1},
    {"AC1021", "SCALE", 33}, {"AC1021", "SHAPE", 1}, {"AC1021", "STYLE", 6}, {"AC1021", "TABLECONTENT", 2},
    {"AC1021", "TABLESTYLE", 1}, {"AC1021", "TEXT", 29}, {"AC1021", "TOLERANCE", 3}, {"AC1021", "VIEW", 1},
    {"AC1021", "VIEW_CONTROL", 1}, {"AC1021", "VISUALSTYLE", 24}, {"AC1021", "VPORT", 1}, {"AC1021", "WIPEOUT", 1},
    {"AC1024", "3DSOLID", 2}, {"AC1024", "ACAD_TABLE", 2}, {"AC1024", "ACDBDETAILVIEWSTYLE", 2},
    {"AC1024", "ACDBDICTIONARYWDFLT", 1}, {"AC1024", "ACDBSECTIONVIEWSTYLE", 2}, {"AC1024", "APPID", 36},
    {"AC1024", "ATTDEF", 5}, {"AC1024", "ATTRIB", 4}, {"AC1024", "BLOCK", 27},
    {"AC1024", "BLOCKGRIPLOCATIONCOMPONENT", 6}, {"AC1024", "BLOCKLINEARGRIP", 2},
    {"AC1024", "BLOCKLINEARPARAMETER", 1}, {"AC1024", "BLOCKSCALEACTION", 1}, {"AC1024", "BLOCKVISIBILITYGRIP", 1},
    {"AC1024", "BLOCKVISIBILITYPARAMETER", 1}, {"AC1024", "BLOCK_CONTROL", 1}, {"AC1024", "BLOCK_HEADER", 27},
    {"AC1024", "DBCOLOR", 1}, {"AC1024", "DICTIONARY", 103}, {"AC1024", "DICTIONARYVAR", 11},
    {"AC1024", "DIMASSOC", 3}, {"AC1024", "DIMENSION_ALIGNED", 2}, {"AC1024", "DIMENSION_ANG2LN", 1},
    {"AC1024", "DIMENSION_ANG3PT", 1}, {"AC1024", "DIMENSION_DIAMETER", 1}, {"AC1024", "DIMENSION_LINEAR", 3},
    {"AC1024", "DIMENSION_ORDINATE", 2}, {"AC1024", "DIMENSION_RADIUS", 1}, {"AC1024", "DIMSTYLE", 6},
    {"AC1024", "ENDBLK", 2}, {"AC1024", "HATCH", 8}, {"AC1024", "IMAGEDEF", 1},
    {"AC1024", "INSERT", 11}, {"AC1024", "LAYER", 19}, {"AC1024", "LAYOUT", 4}, {"AC1024", "LEADER", 1},
    {"AC1024", "LTYPE", 8}, {"AC1024", "LTYPE_CONTROL", 1}, {"AC1024", "MATERIAL", 11}, {"AC1024", "MESH", 2},
    {"AC1024", "MLEADERSTYLE", 2}, {"AC1024", "MLINESTYLE", 1}, {"AC1024", "MTEXT", 36},
    {"AC1024", "MULTILEADER", 15}, {"AC1024", "PDFDEFINITION", 1}, {"AC1024", "POINT", 1}, {"AC1024", "REGION", 1},
    {"AC1024", "SCALE", 33}, {"AC1024", "SHAPE", 1}, {"AC1024", "STYLE", 6}, {"AC1024", "TABLECONTENT", 2},
    {"AC1024", "TABLESTYLE", 1}, {"AC1024", "TEXT", 29}, {"AC1024", "TOLERANCE", 3}, {"AC1024", "VIEW", 1},
    {"AC1024", "VIEW_CONTROL", 1}, {"AC1024", "VISUALSTYLE", 24}, {"AC1024", "VPORT", 1}, {"AC1024", "WIPEOUT", 1},
    {"AC1027", "3DSOLID", 2}, {"AC1027", "ACAD_TABLE", 2}, {"AC1027", "ACDBDETAILVIEWSTYLE", 2},
    {"AC1027", "ACDBDICTIONARYWDFLT", 1}, {"AC1027", "ACDBSECTIONVIEWSTYLE", 2}, {"AC1027", "APPID", 34},
    {"AC1027", "ATTDEF", 5}, {"AC1027", "ATTRIB", 4}, {"AC1027", "BLOCK", 27},
    {"AC1027", "BLOCKGRIPLOCATIONCOMPONENT", 6}, {"AC1027", "BLOCKLINEARGRIP", 2},
    {"AC1027", "BLOCKLINEARPARAMETER", 1}, {"AC1027", "BLOCKSCALEACTION", 1}, {"AC1027", "BLOCKVISIBILITYGRIP", 1},
    {"AC1027", "BLOCKVISIBILITYPARAMETER", 1}, {"AC1027", "BLOCK_CONTROL", 1}, {"AC1027", "BLOCK_HEADER", 27},
    {"AC1027", "DBCOLOR", 1}, {"AC1027", "DICTIONARY", 75}, {"AC1027", "DICTIONARYVAR", 11},
    {"AC1027", "DIMASSOC", 3}, {"AC1027", "DIMENSION_ALIGNED", 2}, {"AC1027", "DIMENSION_ANG2LN", 1},
    {"AC1027", "DIMENSION_ANG3PT", 1}, {"AC1027", "DIMENSION_DIAMETER", 1}, {"AC1027", "DIMENSION_LINEAR", 3},
    {"AC1027", "DIMENSION_ORDINATE", 2}, {"AC1027", "DIMENSION_RADIUS", 1}, {"AC1027", "DIMSTYLE", 6},
    {"AC1027", "ENDBLK", 2}, {"AC1027", "HATCH", 8}, {"AC1027", "IMAGEDEF", 1},
    {"AC1027", "INSERT", 11}, {"AC1027", "LAYER", 19}, {"AC1027", "LAYOUT", 4}, {"AC1027", "LEADER", 1},
    {"AC1027", "LTYPE", 8}, {"AC1027", "LTYPE_CONTROL", 1}, {"AC1027", "MATERIAL", 11}, {"AC1027", "MESH", 2},
    {"AC1027", "MLEADERSTYLE", 2}, {"AC1027", "MLINESTYLE", 1}, {"AC1027", "MTEXT", 36},
    {"AC1027", "MULTILEADER", 15}, {"AC1027", "PDFDEFINITION", 1}, {"AC1027", "POINT", 1}, {"AC1027", "REGION", 1},
    {"AC1027", "SCALE", 33}, {"AC1027", "SHAPE", 1}, {"AC1027", "SPLINE", 1}, {"AC1027", "STYLE", 6},
    {"AC1027", "TABLECONTENT", 2}, {"AC1027", "TABLESTYLE", 1}, {"AC1027", "TEXT", 29}, {"AC1027", "TOLERANCE", 3},
    {"AC1027", "VIEW", 1}, {"AC1027", "VIEW_CONTROL", 1}, {"AC1027", "VISUALSTYLE", 24}, {"AC1027", "VPORT", 1},
    {"AC1027", "WIPEOUT", 1},
    {"AC1032", "3DSOLID", 2}, {"AC1032", "ACAD_TABLE", 2}, {"AC1032", "ACDBDETAILVIEWSTYLE", 2},
    {"AC1032", "ACDBDICTIONARYWDFLT", 1}, {"AC1032", "ACDBSECTIONVIEWSTYLE", 2}, {"AC1032", "APPID", 34},
    {"AC1032", "ATTDEF", 5}, {"AC1032", "ATTRIB", 4}, {"AC1032", "BLOCK", 27},
    {"AC1032", "BLOCKGRIPLOCATIONCOMPONENT", 6}, {"AC1032", "BLOCKLINEARGRIP", 2},
    {"AC1032", "BLOCKLINEARPARAMETER", 1}, {"AC1032", "BLOCKSCALEACTION", 1}, {"AC1032", "BLOCKVISIBILITYGRIP", 1},
    {"AC1032", "BLOCKVISIBILITYPARAMETER", 1}, {"AC1032", "BLOCK_CONTROL", 1}, {"AC1032", "BLOCK_HEADER", 27},
    {"AC1032", "DBCOLOR", 1}, {"AC1032", "DICTIONARY", 67}, {"AC1032", "DICTIONARYVAR", 11},
    {"AC1032", "DIMASSOC", 3}, {"AC1032", "DIMENSION_ALIGNED", 2}, {"AC1032", "DIMENSION_ANG2LN", 1},
    {"AC1032", "DIMENSION_ANG3PT", 1}, {"AC1032", "DIMENSION_DIAMETER", 1}, {"AC1032", "DIMENSION_LINEAR", 3},
    {"AC1032", "DIMENSION_ORDINATE", 2}, {"AC1032", "DIMENSION_RADIUS", 1}, {"AC1032", "DIMSTYLE", 6},
    {"AC1032", "ENDBLK", 2}, {"AC1032", "HATCH", 8}, {"AC1032", "IMAGEDEF", 1},
    {"AC1032", "INSERT", 11}, {"AC1032", "LAYER", 19}, {"AC1032", "LAYOUT", 4}, {"AC1032", "LEADER", 1},
    {"AC1032", "LTYPE", 8}, {"AC1032", "LTYPE_CONTROL", 1}, {"AC1032", "MATERIAL", 11}, {"AC1032", "MESH", 2},
    {"AC1032", "MLEADERSTYLE", 2}, {"AC1032", "MLINESTYLE", 1}, {"AC1032", "MTEXT", 36},
    {"AC1032", "MULTILEADER", 15}, {"AC1032", "PDFDEFINITION", 1}, {"AC1032", "POINT", 1}, {"AC1032", "REGION", 1},
    {"AC1032", "SCALE", 33}, {"AC1032", "SHAPE", 1}, {"AC1032", "SPLINE", 1}, {"AC1032", "STYLE", 6},
    {"AC1032", "TABLECONTENT", 2}, {"AC1032", "TABLESTYLE", 1}, {"AC1032", "TEXT", 29}, {"AC1032", "TOLERANCE", 3},
    {"AC1032", "VIEW", 1}, {"AC1032", "VIEW_CONTROL", 1}, {"AC1032", "VISUALSTYLE", 24}, {"AC1032", "VPORT", 1},
    {"AC1032", "WIPEOUT", 1},
};

int expectedDiffering(const QString& release, const QString& kind)
{
    for (const NotYet& n : kNotYet)
        if (release == QLatin1String(n.release) && kind == QLatin1String(n.kind))
            return n.differing;
    return 0;
}

QString samplePath(const QString& dir, const char* release)
{
    return QDir(dir).filePath(QStringLiteral("sample_%1.dwg").arg(QLatin1String(release)));
}

// A file compared with itself has no difference; one bit changed in one object's own data is found
// there, named by the object's kind and handle.
TEST(DwgBitwise, FindsTheObjectAndBitThatDiffer)
{
    NORVANE_REQUIRE_TESTDATA(dir);
    const QByteArray original = dwgsamples::readAll(samplePath(dir, "AC1015"));
    ASSERT_FALSE(original.isEmpty());
    const dwgbits::Comparison same = dwgbits::compareFiles(original, original);
    ASSERT_TRUE(same.error.isEmpty()) << same.error.toStdString();
    EXPECT_GT(same.compared, 500);
    EXPECT_TRUE(same.differences.empty());

    const kit::dwg::File file = kit::dwg::File::open(original);
    uint64_t handle = 0, bit = 0;
    file.forEachObject([&](const kit::dwg::ObjectInfo& info) {
        if (!handle && info.typeName == QLatin1String("LINE")) {
            handle = info.handle;
            bit = info.bodyBegin + 5;
        }
    });
    ASSERT_NE(handle, 0u);
    QByteArray changed = original;
    changed[qsizetype(bit / 8)] = char(changed[qsizetype(bit / 8)] ^ (0x80 >> (bit % 8)));
    const dwgbits::Comparison one = dwgbits::compareFiles(original, changed);
    ASSERT_EQ(one.differences.size(), 1u);
    EXPECT_EQ(one.differences[0].kind, QStringLiteral("LINE"));
    EXPECT_EQ(one.differences[0].handle, handle);
    EXPECT_TRUE(one.differences[0].where.contains(QStringLiteral("own +5"))) << one.differences[0].where.toStdString();
}

// Every sample written back: no kind differs in more objects than the table allows.
TEST(DwgBitwise, SamplesWrittenBackAsAutoCadWroteThem)
{
    NORVANE_REQUIRE_TESTDATA(dir);
    for (const dwgsamples::Sample& s : dwgsamples::samples()) {
        SCOPED_TRACE(s.dwg);
        const QByteArray original = dwgsamples::readAll(samplePath(dir, s.dwg));
        ASSERT_FALSE(original.isEmpty());
        const dwgbits::Comparison c = dwgbits::resaveAndCompare(original);
        ASSERT_TRUE(c.error.isEmpty()) << c.error.toStdString();
        const QHash<QString, int> differing = dwgbits::countByKind(c);
        for (auto it = c.comparedByKind.cbegin(); it != c.comparedByKind.cend(); ++it) {
            const int n = differing.value(it.key());
            const int allowed = expectedDiffering(c.release, it.key());
            if (n > allowed) {
                QString first;
                for (const dwgbits::Difference& d : c.differences)
                    if (d.kind == it.key()) {
                        first = QStringLiteral("%1: %2").arg(d.handle, 0, 16).arg(d.where);
                        break;
                    }
                ADD_FAILURE() << it.key().toStdString() << ": " << n << " of " << it.value()
                              << " objects differ, the table allows " << allowed << "; first " << first.toStdString();
            } else if (n < allowed) {
                std::printf("%s %s: %d objects differ, the table says %d (lower it)\n", s.dwg,
                            qPrintable(it.key()), n, allowed);
            }
        }
    }
}

}  // namespace
