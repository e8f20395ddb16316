// Element-property rows typed with a decimal comma ("2,5"), as option files written before hold
// them, run through the conversion driver on a drawing written by ezdxf; the saved drawing is
// read back by ezdxf.
#include <gtest/gtest.h>

#include "ezdxf_check.h"
#include "job/job.h"
#include "options/library_options.h"
#include "platform/textfile.h"
#include "test_env.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace {

// Every TEXT and LINE of the model space as ezdxf reads it: text, height, colour, lineweight.
QJsonArray ModelSpaceByEzdxf(const QString& path, QByteArray& errors)
{
    const QString script = QStringLiteral(
        "import json, sys, ezdxf\n"
        "doc = ezdxf.readfile(sys.argv[1])\n"
        "out = []\n"
        "for e in doc.modelspace():\n"
        "    if e.dxftype() == 'TEXT':\n"
        "        out.append({'kind': 'TEXT', 'text': e.dxf.text, 'height': e.dxf.height, 'y': e.dxf.insert.y})\n"
        "    elif e.dxftype() == 'LINE':\n"
        "        out.append({'kind': 'LINE', 'color': e.dxf.get('color', 256),\n"
        "                    'lineweight': e.dxf.get('lineweight', -1), 'y': e.dxf.start.y})\n"
        "print(json.dumps(out))\n");
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, path});
    p.waitForFinished(120000);
    errors = p.readAllStandardError();
    return QJsonDocument::fromJson(p.readAllStandardOutput()).array();
}

}  // namespace

TEST(DecimalCommaRows, NumbersOfOldAndNewPartsAreTheNumbersTyped)
{
    LibraryOptions store;
    ZelTheigaConversion job{&store};
    RecordingJobView view;
    const QString dir = testenv::testDir() + QStringLiteral("/comma/");
    QDir().mkpath(dir + QStringLiteral("in"));
    QDir().mkpath(dir + QStringLiteral("out"));
    const QString input = dir + QStringLiteral("in/Plan.dxf");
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
    job.m_strOptionFile = dir + QStringLiteral("rules.opt");
    ASSERT_TRUE(platform::writeTextLines(job.m_strOptionFile,
                                         {"TRMX2010950", "[2010-g_bDWG]", "0", "[2010-g_bOriginVersion]", "1",
                                          "[IDC_LBK71_LISTA]",
                                          "&txh:2,5\t&txh:7,5",   // the 2.5 text only, to 7.5
                                          "&wid:0,35\t&far:1",    // the 0.35 line only, red
                                          "&wid:0,50\t&wid:0,70", // the 0.50 line only, to 0.70
                                          "@"}));
    job.m_bReadOptionFile = true;
    job.RunConversionDriver();
    job.setView(nullptr);
    ASSERT_FALSE(job.m_bFailed) << testenv::recorder().texts().join(u'\n').toStdString();

    QByteArray errors;
    const QJsonArray entities = ModelSpaceByEzdxf(job.m_strOutputFile, errors);
    ASSERT_EQ(entities.size(), 4) << errors.toStdString();
    for (const QJsonValue& v : entities) {
        const QJsonObject e = v.toObject();
        const bool lower = e["y"].toDouble() < 1.0;
        if (e["kind"].toString() == u"TEXT") {
            EXPECT_DOUBLE_EQ(e["height"].toDouble(), lower ? 7.5 : 3.0) << e["text"].toString().toStdString();
        } else {
            EXPECT_EQ(e["color"].toInt(), lower ? 1 : 7);
            EXPECT_EQ(e["lineweight"].toInt(), lower ? 35 : 70);
        }
    }
    const QStringList failures = testenv::ezdxfFailures({job.m_strOutputFile});
    EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
}
