// The AutoCAD script builder and the script job: golden scripts of 23 drawings with a set of
// switches, the grouping and template choices, the option keys, names that cannot stand in a
// script line, and scripts that cannot be written.
#include <gtest/gtest.h>

#include "job/job.h"
#include "operations/acad_scripts.h"
#include "operations/script_job.h"
#include "operations/script_paths.h"
#include "options/gui_option_file.h"
#include "options/library_options.h"
#include "platform/textfile.h"
#include "test_env.h"

#include <QDir>
#include <QFile>

namespace {

QString programFolder()
{
    return testenv::sourceDir() + QStringLiteral("/data");
}

QString goldenDir()
{
    return testenv::sourceDir() + QStringLiteral("/tests/convlib/operations/data/scripts");
}

// The bytes of a written script or list: UTF-16LE with its mark, every line ended by CR LF.
QString readUtf16File(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("<missing %1>").arg(path);
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("\xff\xfe")) << path.toStdString();
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    EXPECT_EQ(text.count(u'\n'), text.count(QStringLiteral("\r\n"))) << path.toStdString();
    return text;
}

void writeOptionFile(const QString& path, const QStringList& lines)
{
    ASSERT_TRUE(platform::writeTextLines(path, QStringList{QStringLiteral("Norvane option file")} + lines));
}

void writeConvertedList(const QString& path, const QStringList& drawings)
{
    QStringList lines;
    for (const QString& d : drawings)
        lines << d << QStringLiteral("DWG") << QStringLiteral("2013");
    ASSERT_TRUE(platform::writeTextLines(path, lines));
}

struct ScriptJob {
    LibraryOptions store;
    ZelTheigaConversion job{&store};
    QString work = testenv::testDir() + QStringLiteral("/work/");
    QString out = testenv::testDir() + QStringLiteral("/out/");

    ScriptJob()
    {
        QDir().mkpath(work);
        job.m_iLanguage = 1;
        job.m_strWorkFolder = job.m_strWorkPath = work;
        job.m_strProgramFolder = job.m_strProgramPath = programFolder() + u'/';
        job.m_strOutputFolder = out;
        job.m_strConvertedList = work + QStringLiteral("ZelmTempScriptInput.txt");
        job.m_strOptionFile = work + QStringLiteral("rv-temp.opt");
    }
};

QStringList drawingNames(int n)
{
    QStringList names;
    for (int i = 1; i <= n; ++i)
        names << QStringLiteral("/data/in/Plan-%1.dxf").arg(i, 2, 10, QChar(u'0'));
    return names;
}

}  // namespace

TEST(AcadScripts, TwentyThreeDrawingsGiveTheGoldenScriptsAndList)
{
    ScriptJob s;
    const QString opening = testenv::testDir() + QStringLiteral("/opening.scr");
    ASSERT_TRUE(platform::writeTextLines(opening, {QStringLiteral("_.LAYER"), QStringLiteral("_T"), QStringLiteral("*"), QString()}));
    writeOptionFile(s.job.m_strOptionFile,
                    {"[IDC_TGK29_13]", "1", "[IDC_TGK29_31]", "1", "[IDC_RDK29_31]", "0", "[IDC_RDK29_32]", "0",
                     "[IDC_RDK29_33]", "1", "[IDC_TGK29_52]", "1", "[IDC_TGK29_43]", "1", "[IDC_TGK29_21]", "1",
                     "[IDC_TGK29_51]", "1", "[IDC_TGK30_11]", "1", "[IDC_EBK30_11]", opening, "[IDC_TGK30_21]", "1",
                     "[IDC_EBK30_21]", "/data/proto/Norm.dwg"});
    writeConvertedList(s.job.m_strConvertedList, drawingNames(23));
    ZelRunAcadScriptJob(s.job);
    EXPECT_FALSE(s.job.m_bFailed);
    EXPECT_TRUE(testenv::recorder().shown().empty());

    const QString list = readUtf16File(s.work + QStringLiteral("morvexrv-scr.txt"));
    EXPECT_EQ(list, QStringLiteral("%1morvexrv-1.scr\r\n%1morvexrv-2.scr\r\n%1morvexrv-3.scr\r\n").arg(s.work));
    EXPECT_FALSE(QFile::exists(s.work + QStringLiteral("morvexrv-4.scr")));
    for (int k = 1; k <= 3; ++k) {
        QString text = readUtf16File(s.work + QStringLiteral("morvexrv-%1.scr").arg(k));
        text.replace(s.out, QStringLiteral("<OUT>/"));
        text.replace(opening, QStringLiteral("<OPENING>"));
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        const QString golden = goldenDir() + QStringLiteral("/morvexrv-%1.scr.txt").arg(k);
        if (qEnvironmentVariableIsSet("NORVANE_UPDATE_GOLDEN")) {
            QFile g(golden);
            ASSERT_TRUE(g.open(QIODevice::WriteOnly));
            g.write(text.toUtf8());
            continue;
        }
        QFile g(golden);
        ASSERT_TRUE(g.open(QIODevice::ReadOnly)) << golden.toStdString();
        EXPECT_EQ(text.toStdString(), QString::fromUtf8(g.readAll()).toStdString()) << "script " << k;
    }
}

TEST(AcadScripts, GroupsFirstDrawingsAndClosing)
{
    const struct {
        int drawings;
        bool singleClose;
        std::vector<int> opensFirst;   // per script
        std::vector<int> opensSecond;  // per script
        std::vector<int> closes;       // per script
    } cases[] = {
        {25, false, {1, 1, 1}, {9, 9, 4}, {1, 1, 1}},
        {1, false, {1}, {0}, {0}},
        {1, true, {1}, {0}, {1}},
        {2, false, {1}, {1}, {1}},
        {0, false, {}, {}, {}},
    };
    for (const auto& c : cases) {
        const QString work = testenv::testDir() + QStringLiteral("/w%1-%2").arg(c.drawings).arg(c.singleClose);
        QDir().mkpath(work);
        CdxlAcadScripts builder;
        const AcadScriptResult r = builder.MakeAcadScripts(drawingNames(c.drawings), false, 2004, 2013,
                                                           QStringLiteral("/out"), work, programFolder(), 10, c.singleClose);
        EXPECT_TRUE(r.ok());
        ASSERT_EQ(r.scripts.size(), qsizetype(c.closes.size())) << c.drawings;
        EXPECT_EQ(readUtf16File(work + QStringLiteral("/morvexrv-scr.txt")),
                  r.scripts.isEmpty() ? QString() : r.scripts.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
        for (size_t k = 0; k < c.closes.size(); ++k) {
            const QString text = readUtf16File(r.scripts[qsizetype(k)]);
            EXPECT_EQ(text.count(QStringLiteral("; Opens the first drawing")), c.opensFirst[k]) << c.drawings << " " << k;
            EXPECT_EQ(text.count(QStringLiteral("; Opens the next drawing")), c.opensSecond[k]) << c.drawings << " " << k;
            EXPECT_EQ(text.count(QStringLiteral("_.QUIT")), c.closes[k]) << c.drawings << " " << k;
            if (c.closes[k])
                EXPECT_TRUE(text.endsWith(QStringLiteral("_.QUIT\r\n")));
        }
    }
}

TEST(AcadScripts, TemplateChoicesAndPlaceholders)
{
    // A template folder of its own: placeholders that are not whole lines stay as they are.
    const QString program = testenv::testDir() + QStringLiteral("/program/");
    const QString scripts = program + QStringLiteral("RV-Scripts/");
    QDir().mkpath(scripts + QStringLiteral("2013/DWG"));
    QDir().mkpath(scripts + QStringLiteral("2013/DXF"));
    for (const char* name : {"Varia.scr", "vpointSW.scr", "vpointSO.scr", "vpointNO.scr", "Zoom-Extension.scr",
                             "Zoom-08x.scr", "Zoom-05x.scr"})
        ASSERT_TRUE(platform::writeTextLines(scripts + QString::fromLatin1(name),
                                             {QString::fromLatin1(name), QStringLiteral("$$Factor$$")}));
    for (const char* folder : {"2013/DWG/", "2013/DXF/"})
        for (const char* name : {"Open-first.scr", "Open-second.scr", "Save.scr", "Ende.scr"})
            ASSERT_TRUE(platform::writeTextLines(scripts + QString::fromLatin1(folder) + QString::fromLatin1(name),
                                                 {QString::fromLatin1(folder) + QString::fromLatin1(name),
                                                  QStringLiteral("$$FileName$$"), QStringLiteral(" $$FileName$$"),
                                                  QStringLiteral("$$filename$$")}));
    const QString work = testenv::testDir() + QStringLiteral("/work/");
    QDir().mkpath(work);

    CdxlAcadScripts builder;
    builder.m_bVaria = true;
    builder.m_dVariaFactor = 2.54;
    builder.m_bViewSW = builder.m_bViewNE = true;
    builder.m_bZoom08 = builder.m_bZoom05 = true;
    const AcadScriptResult r = builder.MakeAcadScripts({QStringLiteral("/in/a.dwg")}, true, 2004, 2013,
                                                       QStringLiteral("/out/"), work, program, 10, true);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.scripts, QStringList{work + QStringLiteral("morvexrv-1.scr")});  // no doubled separator
    const QStringList expected = {
        "2013/DXF/Open-first.scr", "\"/out/a.dxf\"", " $$FileName$$", "$$filename$$",
        "Varia.scr", "2.540000",
        "vpointNO.scr", "$$Factor$$",
        "Zoom-05x.scr", "$$Factor$$",
        "2013/DXF/Save.scr", "\"/out/a.dwg\"", " $$FileName$$", "$$filename$$",
        "2013/DXF/Ende.scr", "$$FileName$$", " $$FileName$$", "$$filename$$",  // no placeholder here
    };
    EXPECT_EQ(readUtf16File(r.scripts[0]).toStdString(),
              (expected.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toStdString());
}

TEST(AcadScripts, OptionKeysOnlyTurnSwitchesOn)
{
    CdxlAcadScripts builder;
    GuiOptionLookup file;
    file.setLines({"header", "[IDC_TGK29_11]", "1", "[IDC_TGK29_14]", "1", "[IDC_TGK29_31]", "1", "[IDC_RDK29_32]",
                   "1", "[IDC_TGK30_22]", "1", "[IDC_EBK30_22]", "/s/end.scr", "[IDC_TGK29_42]", "1 "});
    builder.ReadOptionKeys(file);
    EXPECT_TRUE(builder.m_bVaria);
    EXPECT_EQ(builder.m_dVariaFactor, 10.0);  // the last factor key that is on
    EXPECT_TRUE(builder.m_bViewSE);
    EXPECT_FALSE(builder.m_bViewSW || builder.m_bViewNE);
    EXPECT_TRUE(builder.m_bEndScript);
    EXPECT_EQ(builder.m_strEndScript, u"/s/end.scr");
    EXPECT_FALSE(builder.m_bZoom08);  // "1 " is not "1"

    file.setLines({"header", "[IDC_TGK29_16]", "1", "[IDC_EBK29_1]", "abc", "[IDC_TGK29_52]", "1"});
    builder.ReadOptionKeys(file);
    EXPECT_EQ(builder.m_dVariaFactor, 0.0);
    EXPECT_TRUE(builder.m_bPurge && builder.m_bViewSE && builder.m_bEndScript);  // nothing turned off
    builder.Reset();
    EXPECT_FALSE(builder.m_bVaria || builder.m_bPurge || builder.m_bEndScript);
    EXPECT_EQ(builder.m_dVariaFactor, 1.0);
}

TEST(AcadScripts, ConvertedListGivesTheFirstLineOfEveryTriple)
{
    const QString path = testenv::testDir() + QStringLiteral("/list.txt");
    ASSERT_TRUE(platform::writeTextLines(path, {"/o/a.dwg", "DWG", "31", "/o/b.dwg"}));
    EXPECT_EQ(ReadConvertedDrawings(path), (QStringList{"/o/a.dwg", "/o/b.dwg"}));
    EXPECT_TRUE(ReadConvertedDrawings(testenv::testDir() + QStringLiteral("/none.txt")).isEmpty());
}

TEST(AcadScripts, NamesThatWouldBreakAScriptLineAreRefusedAndFailTheJob)
{
    ScriptJob s;
    writeOptionFile(s.job.m_strOptionFile, {"[IDC_TGK30_21]", "1", "[IDC_EBK30_21]", "/p/\"x\".dwg"});
    writeConvertedList(s.job.m_strConvertedList, {"/in/good.dxf", "/in/bad\".dxf"});
    ZelRunAcadScriptJob(s.job);
    EXPECT_TRUE(s.job.m_bFailed);
    ASSERT_EQ(testenv::recorder().shown().size(), 1u);
    const QString message = testenv::recorder().texts().join(u'\n');
    EXPECT_TRUE(message.contains(QStringLiteral("bad\".dwg"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("/p/\"x\".dwg"))) << message.toStdString();

    // The good drawing still has its script, without the refused prototype; no line carries a
    // stray quote.
    const QString script = readUtf16File(s.work + QStringLiteral("morvexrv-1.scr"));
    EXPECT_TRUE(script.contains(QStringLiteral("\"%1good.dwg\"").arg(s.out)));
    EXPECT_FALSE(script.contains(QStringLiteral("bad")));
    EXPECT_FALSE(script.contains(QStringLiteral("_.-INSERT")));

    // A line break in a name is refused the same way.
    CdxlAcadScripts builder;
    const AcadScriptResult r = builder.MakeAcadScripts({QStringLiteral("/in/two\nlines.dwg")}, false, 2004, 2013,
                                                       s.out, s.work, programFolder(), 10, false);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.refused.size(), 1);
    EXPECT_TRUE(r.scripts.isEmpty());
}

TEST(AcadScripts, AScriptThatCannotBeWrittenFailsTheJob)
{
    ScriptJob s;
    writeOptionFile(s.job.m_strOptionFile, {});
    writeConvertedList(s.job.m_strConvertedList, {"/in/a.dwg"});
    s.job.m_strWorkPath = testenv::testDir() + QStringLiteral("/missing-folder/");
    ZelRunAcadScriptJob(s.job);
    EXPECT_TRUE(s.job.m_bFailed);
    EXPECT_TRUE(testenv::recorder().texts().join(u'\n').contains(QStringLiteral("morvexrv-1.scr")));
}

TEST(AcadScripts, ScriptJobRunsThroughTheDispatcher)
{
    ScriptJob s;
    writeOptionFile(s.job.m_strOptionFile, {});
    writeConvertedList(s.job.m_strConvertedList, {"/in/a.dwg"});
    s.job.m_bScriptJob = true;
    s.job.RunWithoutWindow();
    EXPECT_FALSE(s.job.m_bFailed);
    EXPECT_TRUE(QFile::exists(s.work + QStringLiteral("morvexrv-1.scr")));
}

TEST(AcadScripts, PathTexts)
{
    EXPECT_EQ(GetPathWithoutExtension(QStringLiteral("/a.b/c")), u"/a.b/c");
    EXPECT_EQ(GetPathWithoutExtension(QStringLiteral("/a/c.x.dwg")), u"/a/c.x");
    EXPECT_EQ(GetPathExtensionWithDot(QStringLiteral("/a.b/c")), u"");
    EXPECT_EQ(GetPathExtensionWithDot(QStringLiteral("/a/c.DXF")), u".DXF");
    EXPECT_EQ(StripTrailingBackslash(QStringLiteral("/w/ ")), u"/w/");
    EXPECT_EQ(StripTrailingBackslash(QStringLiteral("/w/")), u"/w");
    EXPECT_TRUE(IsScriptSafeText(QStringLiteral("/a b/ä.dwg")));
    EXPECT_FALSE(IsScriptSafeText(QStringLiteral("/a\"b")));
    EXPECT_FALSE(IsScriptSafeText(QStringLiteral("/a\rb")));
}
