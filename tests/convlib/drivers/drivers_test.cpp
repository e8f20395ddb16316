// The conversion and analysis drivers on a small drawing: the version map, the output-path
// rule, the order of the step table for three switch settings, the list of converted drawings,
// the cancel marker after a failed load, step or save, a DWG target, the temporary drawing of
// the PDF module, the analysis-only run, the preparation step's counts and collections, and the
// analysis driver.
#include <gtest/gtest.h>

#include "driver_job.h"
#include "driver_support.h"
#include "drivers/conversion_steps.h"
#include "drivers/driver_hooks.h"
#include "job/job.h"
#include "options/library_options.h"
#include "drivers/save_rules.h"
#include "kit/database.h"
#include "platform/textfile.h"
#include "test_env.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <vector>

#include <unistd.h>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

QStringList rows(std::initializer_list<const char*> names)
{
    QStringList list;
    for (const char* name : names)
        list << QString::fromLatin1(name);
    return list;
}

}  // namespace

TEST(SaveRules, VersionMap)
{
    const struct {
        int version;
        int kit;
    } cases[] = {{25, 9},    {26, 10},   {9, 11},    {10, 13},   {11, 16},   {12, 16},
                 {13, 19},   {14, 21},   {2000, 23}, {2002, 23}, {2004, 25}, {2005, 25},
                 {2006, 25}, {2007, 27}, {2009, 27}, {2010, 29}, {2012, 29}, {2013, 31},
                 {2017, 31}, {2018, 33}, {2019, 33}, {2222, 21}, {2001, 21}, {2003, 21},
                 {0, 21}};
    for (const auto& c : cases)
        EXPECT_EQ(KitSaveVersion(c.version, 21), c.kit) << c.version;  // 21: the drawing's own
}

TEST(SaveRules, OutputPathRule)
{
    const struct {
        const char* output;
        const char* input;
        const char* saved;
    } cases[] = {
        // The input's folder: "-Norvane" keeps the input from being overwritten.
        {"/C/A/plan.dwg", "/C/A/plan.dwg", "/C/A/plan-Norvane.dwg"},
        {"/c/a/plan.dwg", "/C/A/plan.dwg", "/c/a/plan-Norvane.dwg"},
        // Another folder keeps its case.
        {"/D/Out/plan.dxf", "/C/A/plan.dwg", "/D/Out/plan.dxf"},
        // No folder: the input's folder.
        {"/plan.dwg", "/C/A/plan.dwg", "/C/A/plan-Norvane.dwg"},
        {"plan.dxf", "/C/A/x.dwg", "/C/A/plan-Norvane.dxf"},
        {"/D/Out /plan.dxf", "/C/A/plan.dwg", "/D/Out/plan.dxf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OutputPathRule(QString::fromUtf8(c.output), QString::fromUtf8(c.input)),
                  QString::fromUtf8(c.saved))
            << c.output;
}

TEST(ConversionDriver, StepOrderForThreeSwitchSettings)
{
    // The built table with every step recording its row.
    QStringList ran;
    std::vector<ConversionStepRow> steps(conversionStepTable().begin(), conversionStepTable().end());
    for (ConversionStepRow& row : steps) {
        const QString name = QString::fromLatin1(row.row);
        row.function = [&ran, name](ZelTheigaConversion&, kit::Database&) { ran << name; };
    }
    const QStringList common1 = rows({"1", "2", "3", "4", "5", "6", "7", "9", "10", "11"});
    const QStringList common2 = rows({"16", "17", "18", "19"});
    const QStringList common3 = rows({"23", "24", "25", "26"});
    const QStringList tail = rows({"28", "29", "30", "31", "32", "33", "34", "35", "36", "37", "38", "39"});
    // The third setting comes from a GUI option file: extrusions, a move and block explosion
    // after the rules.
    const QString options = testenv::testDir() + QStringLiteral("/steps.opt");
    ASSERT_TRUE(platform::writeTextLines(
        options, rows({"TRMX2010950", "[IDC_TGK53_31]", "1", "[IDC_TGK33_1]", "1", "[IDC_EBK33_1]", "5",
                       "[IDC_TGK32_22]", "1", "[2010-g_bDWG]", "0", "[2010-g_b12_14]", "1"})));
    struct Case {
        const char* name;
        void (*set)(ZelTheigaConversion&, const QString&);
        QStringList order;
    };
    const Case cases[] = {
        {"defaults", [](ZelTheigaConversion&, const QString&) {},
         common1 + rows({"13", "14"}) + common2 + rows({"20'"}) + common3 + rows({"27"}) + tail},
        {"hatches to the back", [](ZelTheigaConversion& j, const QString&) { j.m_bHatchesToBack = true; },
         common1 + rows({"13", "14"}) + common2 + rows({"20'"}) + common3 + rows({"27"}) + tail +
             rows({"41"})},
        {"option file", [](ZelTheigaConversion& j, const QString& file) {
             j.m_strOptionFile = file;
             j.m_bReadOptionFile = true;
             j.m_strOutputFolder = testenv::testDir() + QStringLiteral("/Out");
         },
         rows({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "15"}) + common2 +
             rows({"20", "21", "22"}) + common3 + tail},
    };
    for (const Case& c : cases) {
        DriverJob t;
        t.job.setConversionSteps(steps);
        c.set(t.job, options);
        ran.clear();
        t.job.RunConversionDriver();
        EXPECT_FALSE(t.job.m_bFailed) << c.name;
        EXPECT_EQ(ran, c.order) << c.name;
        EXPECT_TRUE(QFileInfo::exists(t.outputFolder + QStringLiteral("/Plan.dxf"))) << c.name;
        EXPECT_FALSE(QFileInfo::exists(t.marker())) << c.name;
    }
    // The texts around the steps, and the coordinate row switching the dimensions step on.
    DriverJob t;
    t.job.setConversionSteps(steps);
    cases[2].set(t.job, options);
    t.job.RunConversionDriver();
    EXPECT_TRUE(t.job.m_bTGK56_11);
    EXPECT_DOUBLE_EQ(t.job.m_d04_MoveX, 5.0);
    QStringList texts = t.view.stepTexts;
    texts.removeIf([](const QString& text) { return text.startsWith(u"Preparation of Conversion: "); });
    EXPECT_EQ(texts.first(), QStringLiteral("First Load of File"));
    EXPECT_TRUE(texts.contains(QStringLiteral("Conversion Step: REad Prototype")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Conversion Step 10")));  // set in any case
    EXPECT_EQ(texts.last(), QStringLiteral("Last File Saving"));
}

TEST(ConversionDriver, SavedDrawingGoesIntoTheListOfConvertedDrawings)
{
    DriverJob t;
    ASSERT_TRUE(platform::writeTextLines(t.job.m_strConvertedList, {QStringLiteral("earlier")}));
    t.job.m_bAudit = true;
    t.job.RunConversionDriver();
    ASSERT_FALSE(t.job.m_bFailed);
    const QString saved = t.outputFolder + QStringLiteral("/Plan.dxf");
    EXPECT_EQ(t.job.m_strOutputFile, saved);
    EXPECT_EQ(t.job.m_strOutputKind, QStringLiteral("DXF"));
    EXPECT_EQ(t.job.m_iSaveVersion, 16);
    EXPECT_EQ(t.view.texts.value(jobdlg::Version), QStringLiteral("Version: 12"));
    EXPECT_EQ(t.view.texts.value(jobdlg::Examined), QStringLiteral("10"));
    EXPECT_EQ(t.view.stepTexts.first(), QStringLiteral("First Load and Auditing"));
    EXPECT_TRUE(t.view.stepTexts.contains(QStringLiteral("Last File Auditing")));
    EXPECT_EQ(readAll(t.job.m_strConvertedList),
              QStringLiteral("earlier\r\n") + saved + QStringLiteral("\r\nDXF\r\n12\r\n"));
    QFile list(t.job.m_strConvertedList);
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    EXPECT_EQ(list.read(2), QByteArray("\xFF\xFE", 2));
    EXPECT_EQ(t.job.m_pDb, nullptr);
}

TEST(ConversionDriver, FailuresLeaveNoCancelMarkerAndNoListEntry)
{
    struct Case {
        const char* name;
        void (*set)(ZelTheigaConversion&, const QString& dir);
        QString message;  // a part of the one message shown
        bool userBreak;
    };
    const Case cases[] = {
        {"missing input",
         [](ZelTheigaConversion& j, const QString& dir) { j.m_strInputFile = dir + QStringLiteral("/none.dxf"); },
         QStringLiteral("Error: "), true},
        {"target folder under a regular file",
         [](ZelTheigaConversion& j, const QString& dir) {
             QFile file(dir + QStringLiteral("/plain-file"));
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             j.m_strOutputFile = dir + QStringLiteral("/plain-file/sub/Plan.dxf");
         },
         QStringLiteral("plain-file"), true},
        {"DWG target of a release not written (R10)",
         [](ZelTheigaConversion& j, const QString&) {
             j.m_strOutputKind = QStringLiteral("DWG");
             j.m_iOutputVersion = 10;
         },
         QStringLiteral("DWG"), true},
        {"step fails",
         [](ZelTheigaConversion& j, const QString&) { j.m_bHatchesToBack = true; }, QString(), false},
    };
    const ConversionStepRow failing[] = {
        {"41", u"Conversion Step 21 (Send Hatch toBack)", false, StepCondition::HatchesToBack, "failing",
         nullptr, [](ZelTheigaConversion& j, kit::Database&) { j.m_bFailed = true; }},
    };
    for (const Case& c : cases) {
        testenv::recorder().clear();
        DriverJob t;
        t.job.setConversionSteps(failing);
        ASSERT_TRUE(platform::writeTextLines(t.job.m_strConvertedList, {QStringLiteral("earlier")}));
        c.set(t.job, testenv::testDir());
        t.job.RunConversionDriver();
        EXPECT_TRUE(t.job.m_bFailed) << c.name;
        EXPECT_EQ(t.job.m_bUserBreak, c.userBreak) << c.name;
        // A failed drawing is no cancel: the caller's run goes on with the next drawing.
        EXPECT_FALSE(QFileInfo::exists(t.marker())) << c.name;
        EXPECT_EQ(readAll(t.job.m_strConvertedList), QStringLiteral("earlier\r\n")) << c.name;
        EXPECT_FALSE(QFileInfo::exists(t.outputFolder + QStringLiteral("/Plan.dxf"))) << c.name;
        const QStringList shown = testenv::recorder().texts();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(shown.isEmpty()) << c.name;
        } else {
            ASSERT_EQ(shown.size(), 1) << c.name;
            EXPECT_TRUE(shown[0].contains(c.message)) << c.name << ": " << shown[0].toStdString();
        }
        EXPECT_EQ(t.job.m_pDb, nullptr);
    }
}

TEST(ConversionDriver, TheUsersCancelLeavesTheCancelMarker)
{
    // The user presses Cancel while a step runs; the step ends at its next break test.
    const ConversionStepRow cancelled[] = {
        {"41", u"Conversion Step 21 (Send Hatch toBack)", false, StepCondition::HatchesToBack, "cancelled",
         nullptr, [](ZelTheigaConversion& j, kit::Database&) {
             j.OnBnClickedCancel();
             j.UserBreakTest();
         }},
    };
    DriverJob t;
    t.job.setConversionSteps(cancelled);
    t.job.m_bHatchesToBack = true;
    t.job.RunConversionDriver();
    EXPECT_TRUE(t.job.m_bFailed);
    EXPECT_EQ(readAll(t.marker()), QStringLiteral("cancel"));
    EXPECT_FALSE(QFileInfo::exists(t.outputFolder + QStringLiteral("/Plan.dxf")));
}

TEST(ConversionDriver, AnOutputThatNamesTheInputGetsTheSuffix)
{
    // Every spelling of the input's folder is the input's folder: the input stays as it was and
    // the drawing is saved beside it with "-Norvane".
    const QString dir = testenv::testDir();
    const QStringList spellings = {"/in/./Plan.dxf", "/in//Plan.dxf", "/Out/../in/Plan.dxf",
                                   "/link/Plan.dxf", "/link/../in/./Plan.dxf"};
    for (const QString& spelling : spellings) {
        DriverJob t;
        QFile::link(dir + QStringLiteral("/in"), dir + QStringLiteral("/link"));
        QFile::remove(dir + QStringLiteral("/in/Plan-Norvane.dxf"));
        QFile in(t.input);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        const QByteArray original = in.readAll();
        in.close();
        t.job.m_strOutputFile = dir + spelling;
        t.job.RunConversionDriver();
        EXPECT_FALSE(t.job.m_bFailed) << qPrintable(spelling);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        EXPECT_EQ(in.readAll(), original) << qPrintable(spelling);
        EXPECT_TRUE(t.job.m_strOutputFile.endsWith(QStringLiteral("/Plan-Norvane.dxf")))
            << qPrintable(t.job.m_strOutputFile);
        EXPECT_TRUE(QFileInfo::exists(dir + QStringLiteral("/in/Plan-Norvane.dxf"))) << qPrintable(spelling);
    }

    // The input spelt another way than the output: the same.
    DriverJob t;
    t.job.m_strInputFile = dir + QStringLiteral("/Out/../in//Plan.dxf");
    t.job.m_strOutputFile = dir + QStringLiteral("/in/Plan.dxf");
    t.job.RunConversionDriver();
    EXPECT_FALSE(t.job.m_bFailed);
    EXPECT_EQ(t.job.m_strOutputFile, dir + QStringLiteral("/in/Plan-Norvane.dxf"));
}

TEST(ConversionDriver, ASaveOverTheInputIsRefused)
{
    // The suffix cannot help when the input already carries it, and a name in another folder can
    // be the input's other link.
    const QString dir = testenv::testDir();
    struct Case {
        const char* name;
        QString input, output;
    };
    const Case cases[] = {
        {"input with the suffix", dir + "/in/Plan-Norvane.dxf", dir + "/in/Plan.dxf"},
        {"hard link", dir + "/in/Plan.dxf", dir + "/Out/Plan.dxf"},
        {"symbolic link", dir + "/in/Plan.dxf", dir + "/Out/Plan.dxf"},
    };
    for (const Case& c : cases) {
        testenv::recorder().clear();
        DriverJob t;
        QFile::remove(dir + "/Out/Plan.dxf");
        WriteSmallDrawing(c.input);
        if (QLatin1StringView(c.name) == QLatin1StringView("hard link"))
            ASSERT_EQ(::link(QFile::encodeName(c.input).constData(), QFile::encodeName(c.output).constData()), 0);
        if (QLatin1StringView(c.name) == QLatin1StringView("symbolic link"))
            ASSERT_TRUE(QFile::link(c.input, c.output));
        const QDateTime before = QFileInfo(c.input).lastModified();
        t.job.m_strInputFile = c.input;
        t.job.m_strOutputFile = c.output;
        ASSERT_TRUE(platform::writeTextLines(t.job.m_strConvertedList, {QStringLiteral("earlier")}));
        t.job.RunConversionDriver();
        EXPECT_TRUE(t.job.m_bFailed) << c.name;
        EXPECT_EQ(QFileInfo(c.input).lastModified(), before) << c.name;
        EXPECT_EQ(QFileInfo(c.input).size(), QFileInfo(WriteSmallDrawing(dir + "/copy.dxf")).size()) << c.name;
        EXPECT_EQ(readAll(t.job.m_strConvertedList), QStringLiteral("earlier\r\n")) << c.name;
        EXPECT_FALSE(QFileInfo::exists(t.marker())) << c.name;  // a failure, not a cancel
        const QStringList shown = testenv::recorder().texts();
        ASSERT_EQ(shown.size(), 1) << c.name;
        EXPECT_TRUE(shown[0].contains(QStringLiteral("is the input drawing"))) << qPrintable(shown[0]);
        EXPECT_EQ(t.job.m_pDb, nullptr);
    }
}

TEST(ConversionDriver, TheSavedDrawingHasNoThumbnailImage)
{
    // An R2000 input with a thumbnail image, converted in its own version.
    DriverJob t;
    std::string text;
    kit::Database::readDrawing(t.input)->writeDxf(text, kit::Version::AC1015, {});
    const size_t eof = text.rfind("EOF");
    ASSERT_NE(eof, std::string::npos);
    text.insert(text.rfind('\n', eof - 2) + 1,
                "0\nSECTION\n2\nTHUMBNAILIMAGE\n90\n4\n310\n424D0000\n0\nENDSEC\n");
    QFile in(t.input);
    ASSERT_TRUE(in.open(QIODevice::WriteOnly | QIODevice::Truncate));
    in.write(text.data(), qint64(text.size()));
    in.close();
    ASSERT_EQ(kit::Database::readDrawing(t.input)->rawSections().size(), 1u);
    t.job.m_iOutputVersion = 2222;
    t.job.RunConversionDriver();
    ASSERT_FALSE(t.job.m_bFailed);
    QFile out(t.job.m_strOutputFile);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    const QByteArray saved = out.readAll();
    EXPECT_TRUE(saved.contains("AC1015"));
    EXPECT_FALSE(saved.contains("THUMBNAILIMAGE"));
}

// What the read of a drawing and its save met reaches the user with the saved drawing: one job
// message, a short line for the drawing, then each finding of the read (a damaged object named
// by handle and kind) and each kind the DWG writer left out. A drawing read and saved whole
// gets none; a damaged compressed page fails the drawing with a message that names it.
TEST(ConversionDriver, DamageReadAndKindsLeftOutAreToldWithTheSavedDrawing)
{
    NORVANE_REQUIRE_TESTDATA(dir);
    const QString sample = dir + QStringLiteral("/sample_AC1015.dwg");
    // AutoCAD's samples with 40,000 zeroed bytes in the middle, where their objects lie.
    const auto zeroed = [&](const QString& original, const QString& name) {
        QFile in(original);
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        QByteArray bytes = in.readAll();
        bytes.replace(bytes.size() / 2, 40000, QByteArray(40000, '\0'));
        const QString path = testenv::testDir() + u'/' + name;
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
        return path;
    };
    const QString damaged = zeroed(sample, QStringLiteral("Damaged.dwg"));
    struct Case {
        const char* name;
        QString input;  // empty: the job's small DXF drawing
        const char* kind;
        int version;
        QString summary;  // the message's first line; empty: no message
        const char* line;  // a pattern one of its other lines matches
    };
    const Case cases[] = {
        {"damaged DWG into DXF", damaged, "dxf", 2000,
         QStringLiteral("Damaged.dwg: 2 findings while reading, 0 notes on saving"),
         "^  object [0-9A-F]+ \\(XRECORD\\): CRC mismatch$"},
        {"whole DWG into R12 DWG", sample, "dwg", 12, QString(), "^  left out by the DWG writer: [0-9]+ "},
        {"small DXF into its own version", QString(), "dxf", 12, QString(), nullptr},
    };
    for (const Case& c : cases) {
        testenv::recorder().clear();
        DriverJob t;
        if (!c.input.isEmpty())
            t.job.m_strInputFile = c.input;
        t.job.m_strOutputKind = QString::fromLatin1(c.kind);
        t.job.m_iOutputVersion = c.version;
        t.job.m_strOutputFile = t.outputFolder + QStringLiteral("/Result.") + QString::fromLatin1(c.kind);
        t.job.RunConversionDriver();
        ASSERT_FALSE(t.job.m_bFailed) << c.name << ": " << testenv::recorder().texts().join(u'\n').toStdString();
        EXPECT_TRUE(QFileInfo::exists(t.job.m_strOutputFile)) << c.name;
        const QStringList shown = testenv::recorder().texts();
        if (!c.line) {
            EXPECT_TRUE(shown.isEmpty()) << c.name << ": " << shown.join(u'\n').toStdString();
            continue;
        }
        ASSERT_EQ(shown.size(), 1) << c.name << ": " << shown.join(u'\n').toStdString();
        const QStringList lines = shown[0].split(u'\n');
        if (!c.summary.isEmpty())
            EXPECT_EQ(lines[0], c.summary) << c.name;
        else
            EXPECT_TRUE(lines[0].startsWith(QFileInfo(c.input).fileName() + QStringLiteral(": 0 findings while reading, ")))
                << c.name << ": " << lines[0].toStdString();
        EXPECT_FALSE(lines.mid(1).filter(QRegularExpression(QString::fromLatin1(c.line))).isEmpty())
            << c.name << ": " << shown[0].toStdString();
    }

    // From R2004 on the objects lie in compressed pages: a page whose checksum fails and that does
    // not decode fails the drawing, and the message names the page.
    testenv::recorder().clear();
    DriverJob t;
    t.job.m_strInputFile = zeroed(dir + QStringLiteral("/sample_AC1032.dwg"), QStringLiteral("Damaged2018.dwg"));
    t.job.RunConversionDriver();
    EXPECT_TRUE(t.job.m_bFailed);
    const QStringList shown = testenv::recorder().texts();
    ASSERT_EQ(shown.size(), 1) << shown.join(u'\n').toStdString();
    EXPECT_TRUE(shown[0].contains(QRegularExpression(
        QStringLiteral("^Error: .*section AcDb:AcDbObjects, page [0-9]+ is damaged \\(its checksum fails\\)"))))
        << shown[0].toStdString();
}

TEST(ConversionDriver, PdfKindSavesTheModulesTemporaryDrawing)
{
    DriverJob t;
    // The work folder is the input's folder: the temporary drawing keeps its exact name.
    t.job.m_strWorkFolder = t.job.m_strWorkPath = testenv::testDir() + QStringLiteral("/in/");
    t.job.m_strConvertedList = t.job.m_strWorkFolder + QStringLiteral("ZelmTempScriptInput.txt");
    t.job.m_strOutputKind = QStringLiteral("PDF");
    t.job.RunConversionDriver();
    ASSERT_FALSE(t.job.m_bFailed);
    const QString temporary = t.job.m_strWorkFolder + QStringLiteral("ZelTempDWGtoDWFPDFRaster.dwg");
    EXPECT_TRUE(QFileInfo::exists(temporary));
    EXPECT_TRUE(t.job.m_bHandOffDrawingSaved);
    EXPECT_EQ(readAll(t.job.m_strConvertedList), temporary + QStringLiteral("\r\nDWG\r\n12\r\n"));

    // The dispatcher hands it off: the PDF module writes the PDF the run asked for.
    testenv::recorder().clear();
    t.job.m_strOutputFile = t.outputFolder + QStringLiteral("/Plan.pdf");
    t.job.JobMode = 0;
    t.job.RunWithoutWindow();
    EXPECT_FALSE(t.job.m_bFailed) << testenv::recorder().texts().join(u'\n').toStdString();
    EXPECT_TRUE(QFileInfo::exists(t.outputFolder + QStringLiteral("/Plan.pdf")));
}

TEST(ConversionDriver, AnalysisRunAuditsAndSavesNothing)
{
    DriverJob t;
    t.job.m_bAnalysis = true;
    t.job.m_bAudit = true;
    t.job.RunConversionDriver();
    EXPECT_FALSE(t.job.m_bFailed);
    EXPECT_TRUE(t.view.stepTexts.contains(QStringLiteral("Last File Auditing")));
    EXPECT_FALSE(QFileInfo::exists(t.outputFolder + QStringLiteral("/Plan.dxf")));
    EXPECT_FALSE(QFileInfo::exists(t.job.m_strConvertedList));
    EXPECT_FALSE(QFileInfo::exists(t.marker()));
}

TEST(ConversionDriver, PrototypeOfTheOptionFileIsMergedBeforeTheSteps)
{
    testenv::recorder().clear();
    DriverJob t;
    // A prototype drawing named in the GUI option file.
    const QString options = testenv::testDir() + QStringLiteral("/proto.opt");
    ASSERT_TRUE(platform::writeTextLines(options, {"TRMX2010950", "[IDC_EBK21_DXFNAME]", t.input}));
    t.job.m_strOptionFile = options;
    t.job.m_bReadOptionFile = true;
    t.job.RunConversionDriver();
    EXPECT_FALSE(t.job.m_bFailed) << testenv::recorder().texts().join(u'\n').toStdString();
    EXPECT_TRUE(testenv::recorder().texts().isEmpty());
    EXPECT_TRUE(QFile::exists(t.job.m_strWorkPath + QStringLiteral("ZelTemp-drawing-with-proto.dwg")));
}

TEST(ConversionDriver, PrototypeOfTheLibraryOptionsGivesItsLinetypeScaleAndLayers)
{
    testenv::recorder().clear();
    DriverJob t;
    auto prototype = kit::readDrawing(t.input);
    prototype->header().setDouble(QStringLiteral("$LTSCALE"), 4.0);
    const QString prototypePath = testenv::testDir() + QStringLiteral("/Proto.dxf");
    prototype->save(prototypePath, kit::SaveType::DXF, prototype->version());
    t.job.m_bProtoName = true;
    t.job.m_strProtoName = prototypePath;
    t.job.RunConversionDriver();
    EXPECT_FALSE(t.job.m_bFailed) << testenv::recorder().texts().join(u'\n').toStdString();
    EXPECT_TRUE(t.view.stepTexts.contains(QStringLiteral("Conversion Step: REad Prototype")));
    auto out = kit::readDrawing(t.outputFolder + QStringLiteral("/Plan.dxf"));
    EXPECT_DOUBLE_EQ(out->header().getDouble(QStringLiteral("$LTSCALE")), 4.0);
}

TEST(PreparationStep, CountsAndCollections)
{
    DriverJob t;
    auto db = kit::readDrawing(t.input);
    t.job.SetStepText(QStringLiteral("Preparation of Conversion"));
    t.job.ZelPrepareConversion(*db, true, false, false);
    EXPECT_FALSE(t.job.m_bFailed);
    EXPECT_EQ(t.job.m_Statistics.modelSpaceEntities, 3);
    EXPECT_EQ(t.job.m_nEntities, 10);
    EXPECT_EQ(t.job.m_Statistics.layers, 2);
    EXPECT_EQ(t.view.position, 100);
    EXPECT_TRUE(t.store.g_arrColorsUsed.isEmpty());

    t.job.ZelPrepareConversion(*db, false, true, false);
    EXPECT_EQ(t.store.g_arrColorsUsed, (QList<int>{1, 5, 7, 256}));
    EXPECT_EQ(t.store.g_arrOldLayersUsed, (QStringList{"0", "Walls"}));
    EXPECT_EQ(t.store.g_arrOldLayers, (QStringList{"0", "Walls"}));
    EXPECT_EQ(t.job.m_nEntities, 0);

    // A prototype: its layers only.
    LibraryOptions fresh;
    ZelTheigaConversion proto(&fresh);
    proto.ZelPrepareConversion(*db, false, false, true);
    EXPECT_EQ(fresh.g_arrOldLayersProto, (QStringList{"0", "Walls"}));
    EXPECT_TRUE(fresh.g_arrOldLayersUsed.isEmpty());
    EXPECT_EQ(fresh.g_arrColorsUsed, QList<int>{7});

    // A user break at a position change ends the step with its message.
    testenv::recorder().clear();
    t.job.m_bUserBreak = true;
    std::string many = "0\nSECTION\n2\nENTITIES\n";
    for (int i = 0; i < 150; ++i)
        many += "0\nPOINT\n8\n0\n10\n0.0\n20\n0.0\n30\n0.0\n";
    many += "0\nENDSEC\n0\nEOF\n";
    auto big = kit::Database::readDxf(many.data(), many.size());
    t.job.ZelPrepareConversion(*big, true, false, false);
    EXPECT_TRUE(t.job.m_bFailed);
    EXPECT_EQ(t.job.m_nEntities, 99);
    EXPECT_EQ(testenv::recorder().texts().size(), 1);
}

TEST(AnalysisDriver, PrototypeListsAndAnalysesOfLaterStages)
{
    // A prototype analysis collects the layers and writes the lists.
    DriverJob t;
    t.job.m_bAnalysePrototype = true;
    t.job.RunAnalysisDriver();
    EXPECT_FALSE(t.job.m_bFailed);
    EXPECT_EQ(testenv::recorder().texts(),
              QStringList{QStringLiteral("Analysis of prototype file was done successfully.")});
    EXPECT_TRUE(t.view.stepTexts.contains(QStringLiteral("Analysis Step - Protoyp")));

    // An input analysis runs the built-in geometry and structure analyses: the result lists
    // with their marker and the report are written and success is reported.
    testenv::recorder().clear();
    DriverJob input;
    input.job.m_bAnalysis = input.job.m_bAnalyseInput = true;
    input.job.RunAnalysisDriver();
    EXPECT_FALSE(input.job.m_bFailed);
    EXPECT_EQ(testenv::recorder().texts(),
              QStringList{QStringLiteral("Analysis of input files was done successfully.")});
    EXPECT_EQ(input.store.g_arrOldLayersUsed, (QStringList{"0", "Walls"}));
    EXPECT_TRUE(QFile::exists(input.work + QStringLiteral("mar.AreNewAnalizeData")));
    EXPECT_EQ(platform::readTextLines(input.work + QStringLiteral("mar.7")), (QStringList{"0", "Walls"}));
    EXPECT_TRUE(QFile::exists(input.work + QStringLiteral("ZelStructAnalysis.temp")));
    EXPECT_FALSE(QFile::exists(input.work + QStringLiteral("ZelGeomAnalysis.temp")));

    // With analyses at hand the lists are written and success is reported.
    testenv::recorder().clear();
    DriverJob full;
    QStringList ran;
    full.job.driverHooks().analyseGeometry = [&](ZelTheigaConversion&, kit::Database&) { ran << "geometry"; };
    full.job.driverHooks().analyseStructure = [&](ZelTheigaConversion&, kit::Database&) { ran << "structure"; };
    full.job.m_bAnalyseInput = true;
    full.job.RunAnalysisDriver();
    EXPECT_FALSE(full.job.m_bFailed);
    EXPECT_EQ(ran, (QStringList{"geometry", "structure"}));
    EXPECT_EQ(platform::readTextLines(full.work + full.store.g_strOldLayerUsedFile), (QStringList{"0", "Walls"}));
    EXPECT_EQ(testenv::recorder().texts(),
              QStringList{QStringLiteral("Analysis of input files was done successfully.")});

    // An unreadable input: both flags, no lists.
    testenv::recorder().clear();
    DriverJob missing;
    missing.job.m_strInputFile = testenv::testDir() + QStringLiteral("/none.dxf");
    missing.job.m_bAnalyseInput = true;
    missing.job.RunAnalysisDriver();
    EXPECT_TRUE(missing.job.m_bFailed && missing.job.m_bUserBreak);
    EXPECT_TRUE(testenv::recorder().texts().value(0).startsWith(QStringLiteral("Error: ")));
}

TEST(KitServices, FileSearchProgressAndErrorsReachTheJob)
{
    DriverJob t;
    auto db = kit::readDrawing(t.input);
    kit::HostServices& services = t.job.kitServices();

    // The file search looks in the drawing's folder.
    QFile font(testenv::testDir() + QStringLiteral("/in/romans.shx"));
    ASSERT_TRUE(font.open(QIODevice::WriteOnly));
    font.close();
    EXPECT_EQ(services.findFile(QStringLiteral("romans.shx"), db.get(), kit::FindFileHint::CompiledShapeFile),
              font.fileName());

    // Progress goes to the job's meter, and its user break passes out of the kit's call.
    kit::ProgressMeter* meter = services.progressMeter();
    ASSERT_NE(meter, nullptr);
    meter->setLimit(4);
    meter->meterProgress();
    meter->meterProgress();
    EXPECT_EQ(t.view.position, 25);
    t.job.m_bUserBreak = true;
    EXPECT_THROW(meter->meterProgress(), UserBreakProperties);

    // A kit error reads as the kit describes it; other exceptions are no kit errors.
    const kit::Error error(kit::ErrorCode::NotImplemented, QStringLiteral("saving DWG files"));
    EXPECT_EQ(t.job.kitErrorDescription(error), error.description());
    EXPECT_EQ(t.job.kitErrorDescription(std::runtime_error("x")), std::nullopt);
}

TEST(ConversionDriver, TheAuditOfTheLoadRepairsAndCountsInTheDialog)
{
    DriverJob t;
    // A circle with a negative radius.
    QFile file(t.input);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray text = file.readAll();
    file.close();
    text.replace("40\n1.0\n", "40\n-1.0\n");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    file.close();

    // The counts of the load's audit and of the final audit, as the dialog shows them.
    struct CountsView : RecordingJobView {
        void setControlText(int control, const QString& text) override
        {
            RecordingJobView::setControlText(control, text);
            if (control == jobdlg::ErrorsFound || control == jobdlg::ErrorsFixed)
                counts << text;
        }
        QStringList counts;
    } view;
    t.job.setView(&view);
    t.job.m_bAudit = true;
    t.job.RunConversionDriver();
    EXPECT_FALSE(t.job.m_bFailed);
    ASSERT_EQ(view.counts.size(), 4);
    EXPECT_GE(view.counts[0].toInt(), 1);               // found at the load
    EXPECT_EQ(view.counts[1], view.counts[0]);          // and fixed
    EXPECT_EQ(view.counts.mid(2), (QStringList{"0", "0"}));  // none left at the end
    EXPECT_TRUE(testenv::recorder().shown().empty());
    EXPECT_TRUE(QFileInfo::exists(t.outputFolder + QStringLiteral("/Plan.dxf")));
}

TEST(AnalysisDriver, AnAnalysisWritingThePrototypeListsReportsAPrototype)
{
    // The start module analyses a prototype with both the analysis and the prototype-list switch.
    DriverJob t;
    t.job.m_bAnalysis = t.job.m_bAnalyseInput = true;
    t.job.m_bPrototypeLists = true;
    t.job.RunAnalysisDriver();
    EXPECT_FALSE(t.job.m_bFailed);
    EXPECT_EQ(testenv::recorder().texts(),
              QStringList{QStringLiteral("Analysis of prototype file was done successfully.")});
    EXPECT_TRUE(QFile::exists(t.work + QStringLiteral("mar.41")));
    EXPECT_FALSE(QFile::exists(t.work + QStringLiteral("mar.AreNewAnalizeData")));
}

TEST(ConversionDriver, TheVersionLabelNamesTheTargetFormat)
{
    const struct {
        const char* kind;
        const char16_t* label;
    } cases[] = {{"DXF", u"Konvertierung in DXF Version"}, {"DWG", u"Konvertierung in DWG Version"}};
    for (const auto& c : cases) {
        DriverJob t;
        t.job.m_iLanguage = 3;  // German
        t.job.OnInitDialog();
        t.job.m_strOutputKind = QString::fromLatin1(c.kind);
        t.job.m_iOutputVersion = 2000;
        t.job.m_strOutputFile = t.outputFolder + QStringLiteral("/Plan.") + QString::fromLatin1(c.kind).toLower();
        t.job.RunConversionDriver();
        EXPECT_EQ(t.view.texts.value(jobdlg::LabelVersion), QString::fromUtf16(c.label)) << c.kind;
    }
}
