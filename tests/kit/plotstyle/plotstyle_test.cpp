// Plot-style tables: the template, a change written and read back (also by ezdxf), STB files
// and damaged files.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <zlib.h>

#include "kit/error.h"
#include "kit/plotstyle.h"

namespace {

// A plot-style file around the given text, with its sizes as the header says them.
QByteArray tableFile(const char* kind, const QByteArray& text)
{
    QByteArray body = text + '\0';
    uLongf size = compressBound(uLong(body.size()));
    QByteArray stream(qsizetype(size), '\0');
    compress(reinterpret_cast<Bytef*>(stream.data()), &size, reinterpret_cast<const Bytef*>(body.constData()), uLong(body.size()));
    stream.truncate(qsizetype(size));
    QByteArray out = QByteArray("PIAFILEVERSION_2.0,") + kind + "VER1,compress\r\npmzlibcodec";
    uchar counts[12];
    qToLittleEndian<uint32_t>(0, counts);
    qToLittleEndian<uint32_t>(uint32_t(body.size()), counts + 4);
    qToLittleEndian<uint32_t>(uint32_t(stream.size()), counts + 8);
    out.append(reinterpret_cast<const char*>(counts), 12);
    return out + stream;
}

kit::ErrorCode errorOf(const QByteArray& bytes)
{
    try {
        kit::PlotStyleTable::fromBytes(bytes);
    } catch (const kit::Error& e) {
        return e.code();
    }
    return kit::ErrorCode::Ok;
}

}  // namespace

TEST(PlotStyleTable, TemplateHas255StylesWithObjectValues)
{
    const kit::PlotStyleTable t = kit::PlotStyleTable::load(QStringLiteral(CTB_TEMPLATE));
    EXPECT_TRUE(t.isColorDependent());
    // Decoded and encoded again, the file comes back byte for byte.
    QFile file(QStringLiteral(CTB_TEMPLATE));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(t.toBytes(), file.readAll());
    ASSERT_EQ(t.styleCount(), 255);
    EXPECT_EQ(t.styleName(4), QStringLiteral("Color_5"));
    const kit::PlotStyleData s = t.style(4);
    EXPECT_TRUE(s.color.isObjectColor());
    EXPECT_EQ(s.color.colorIndex(), 256);
    EXPECT_EQ(s.lineweight, 0);
    const QList<double> weights = t.lineweights();
    ASSERT_EQ(weights.size(), 26);
    EXPECT_DOUBLE_EQ(weights.front(), 0.05);
    EXPECT_DOUBLE_EQ(weights.back(), 2.11);
}

TEST(PlotStyleTable, ChangedStyleSurvivesItsRoundTripAndOtherValuesStay)
{
    kit::PlotStyleTable t = kit::PlotStyleTable::load(QStringLiteral(CTB_TEMPLATE));
    kit::PlotStyleData d = t.style(4);
    d.color = kit::PlotStyleColor::fromRgb(10, 20, 30);
    d.colorPolicy = 5;
    d.lineweight = 10;  // 0.35
    d.physicalPen = -1;
    t.setStyle(4, d);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.ctb"));
    t.save(path);
    const kit::PlotStyleTable back = kit::PlotStyleTable::load(path);
    const kit::PlotStyleData b = back.style(4);
    EXPECT_TRUE(b.color.isTrueColor());
    EXPECT_EQ(b.color.red(), 10);
    EXPECT_EQ(b.color.green(), 20);
    EXPECT_EQ(b.color.blue(), 30);
    EXPECT_EQ(b.colorPolicy, 5);
    EXPECT_EQ(b.lineweight, 10);
    EXPECT_EQ(b.physicalPen, -1);
    EXPECT_DOUBLE_EQ(back.lineweights().at(b.lineweight - 1), 0.35);
    EXPECT_TRUE(back.style(5).color.isObjectColor());
    // Values the kit does not interpret are written back as they were.
    EXPECT_EQ(back.toBytes(), kit::PlotStyleTable::fromBytes(back.toBytes()).toBytes());

    // An outside reader sees the same style.
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"),
             {QStringLiteral("-c"),
              QStringLiteral("import sys, ezdxf.addons.acadctb as a; t=a.load(sys.argv[1]); s=t[5]; "
                             "print(s.color, s.lineweight, s.screen, s.get_lineweight())"),
              path});
    ASSERT_TRUE(py.waitForFinished(60000));
    if (py.exitCode() != 0 && py.readAllStandardError().contains("No module named"))
        GTEST_SKIP() << "ezdxf is not installed";
    EXPECT_EQ(py.readAllStandardOutput().trimmed(), QByteArray("(10, 20, 30) 10 100 0.3499999940395355"));
}

TEST(PlotStyleTable, NamedTableHasItsStyles)
{
    const QByteArray text = "description=\"\nplot_style{\n 0{\n  name=\"Normal\n  color=-1006632961\n }\n"
                            " 1{\n  name=\"Thick\n  color=-1023410175\n  lineweight=3\n }\n}\n"
                            "custom_lineweight_table{\n 0=0.00\n 1=0.05\n 2=0.09\n 3=0.10\n}\n";
    const kit::PlotStyleTable t = kit::PlotStyleTable::fromBytes(tableFile("STB", text));
    EXPECT_FALSE(t.isColorDependent());
    ASSERT_EQ(t.styleCount(), 2);
    EXPECT_EQ(t.styleName(1), QStringLiteral("Thick"));
    EXPECT_EQ(t.style(1).lineweight, 3);
    EXPECT_EQ(t.style(1).color.colorIndex(), 1);  // 0xC3000001: index 1
    EXPECT_DOUBLE_EQ(t.lineweights().at(2), 0.10);
    EXPECT_EQ(kit::PlotStyleTable::fromBytes(t.toBytes()).toBytes(), t.toBytes());
}

TEST(PlotStyleTable, DamagedFilesAreClearErrors)
{
    const QByteArray good = tableFile("CTB", "plot_style{\n 0{\n  name=\"A\n }\n}\n");
    QByteArray absurd = good;
    qToLittleEndian<uint32_t>(0x7fffffffu, reinterpret_cast<uchar*>(absurd.data()) + 48 + 4);
    QByteArray streamPastEnd = good;
    qToLittleEndian<uint32_t>(uint32_t(good.size()), reinterpret_cast<uchar*>(streamPastEnd.data()) + 48 + 8);
    QByteArray broken = good;
    broken[good.size() - 3] = char(broken[good.size() - 3] ^ 0x55);
    const struct {
        const char* name;
        QByteArray bytes;
        kit::ErrorCode code;
    } cases[] = {
        {"not a table", QByteArray("AC1015 and more bytes than a header holds, really quite a lot more"), kit::ErrorCode::UnsupportedFormat},
        {"header cut off", good.left(50), kit::ErrorCode::BadValue},
        {"absurd text size", absurd, kit::ErrorCode::BadValue},
        {"stream past the end", streamPastEnd, kit::ErrorCode::BadValue},
        {"broken stream", broken, kit::ErrorCode::BadValue},
        {"stream cut off", good.chopped(4), kit::ErrorCode::BadValue},
        {"block not closed", tableFile("CTB", "plot_style{\n 0{\n"), kit::ErrorCode::BadValue},
        {"block closed twice", tableFile("CTB", "a=1\n}\n"), kit::ErrorCode::BadValue},
        {"good", good, kit::ErrorCode::Ok},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorOf(c.bytes), c.code) << c.name;
}
