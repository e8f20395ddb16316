// An option file saved with a decimal comma in the coordinate page's scale ("1,5") run through the
// conversion driver on a drawing written by ezdxf: the saved drawing, read back by ezdxf, is
// scaled by 1.5 (the scale read as 1 would leave it as it was).
#include <gtest/gtest.h>

#include "ezdxf_check.h"
#include "job/job.h"
#include "job/job_view.h"
#include "options/library_options.h"
#include "platform/textfile.h"
#include "test_env.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <cmath>

namespace {

// Every TEXT and LINE of the model space as ezdxf reads it: kind, text height, line end point.
QJsonArray ModelSpaceByEzdxf(const QString& path, QByteArray& errors)
{
    const QString script = QStringLiteral(
        "import json, sys, ezdxf\n"
        "doc = ezdxf.readfile(sys.argv[1])\n"
        "out = []\n"
        "for e in doc.modelspace():\n"
        "    if e.dxftype() == 'TEXT':\n"
        "        out.append({'kind': 'TEXT', 'text': e.dxf.text, 'height': e.dxf.height})\n"
        "    elif e.dxftype() == 'LINE':\n"
        "        out.append({'kind': 'LINE', 'x': e.dxf.end.x, 'y': e.dxf.end.y})\n"
        "print(json.dumps(out))\n");
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, path});
    p.waitForFinished(120000);
    errors = p.readAllStandardError();
    return QJsonDocument::fromJson(p.readAllStandardOutput()).array();
}

}  // namespace

TEST(OptionCommaScale, ScaleTypedWithACommaScalesTheDrawing)
{
    LibraryOptions store;
    ZelTheigaConversion job{&store};
    RecordingJobView view;
    const QString dir = testenv::testDir() + QStringLiteral("/commascale/");
    QDir().mkpath(dir + QStringLiteral("in"));
    QDir().mkpath(dir + QStringLiteral("out"));
    const QString input = dir + QStringLiteral("in/Plan.dxf");
    // Two texts of heights 2.5 and 3.0, lines from (0,0) to (10,0) and from (0,5) to (10,5).
    ASSERT_TRUE(QFile::copy(testenv::sourceDir() + QStringLiteral("/tests/convlib/rules/data/comma_numbers.dxf"), input));
    ResetOptionGlobals(store);
    job.setView(&view);
    job.m_iLanguage = 1;
    job.m_strWorkFolder = job.m_strWorkPath = dir;
    job.m_strInputFile = input;
    job.m_strOutputFile = dir + QStringLiteral("out/Plan.dxf");
    job.m_strOutputKind = QStringLiteral("DXF");
    job.m_iOutputVersion = 2222;
    job.m_strOutputFolder = dir + QStringLiteral("out");
    job.m_strOptionFile = dir + QStringLiteral("scale.opt");
    ASSERT_TRUE(platform::writeTextLines(job.m_strOptionFile,
                                         {"TRMX2010950", "[2010-g_bDWG]", "0", "[2010-g_bOriginVersion]", "1",
                                          "[IDC_TGK33_2]", "1", "[IDC_EBK33_2]", "1,5"}));
    job.m_bReadOptionFile = true;
    job.RunConversionDriver();
    job.setView(nullptr);
    ASSERT_FALSE(job.m_bFailed) << testenv::recorder().texts().join(u'\n').toStdString();

    QByteArray errors;
    const QJsonArray entities = ModelSpaceByEzdxf(job.m_strOutputFile, errors);
    ASSERT_EQ(entities.size(), 4) << errors.toStdString();
    for (const QJsonValue& v : entities) {
        const QJsonObject e = v.toObject();
        if (e["kind"].toString() == u"TEXT") {
            const double typed = e["text"].toString() == u"klein" ? 2.5 : 3.0;
            EXPECT_NEAR(e["height"].toDouble(), typed * 1.5, 1e-9) << e["text"].toString().toStdString();
        } else {
            EXPECT_NEAR(e["x"].toDouble(), 15.0, 1e-9);
            const double y = e["y"].toDouble();
            EXPECT_TRUE(std::abs(y) < 1e-9 || std::abs(y - 7.5) < 1e-9) << y;
        }
    }
    const QStringList failures = testenv::ezdxfFailures({job.m_strOutputFile});
    EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
}
