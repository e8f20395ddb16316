// The drawing analysis in parts: the lineweight table, the version names, the text and
// special-character scan, the sort order, the geometry step, and the failures (a user break
// mid-scan, a marker that cannot be created), the prototype lists.
#include <gtest/gtest.h>

#include "analysis/analysis.h"
#include "analysis/analysis_output.h"
#include "analysis/lineweight_table.h"
#include "analysis_drawings.h"
#include "job/job.h"
#include "kit/database.h"
#include "options/library_options.h"
#include "platform/textfile.h"
#include "test_env.h"

#include <QDir>
#include <QFile>

// Each test drives one ZelAnalysis straight from an AnalysisJob, not through the exported
// functions. The scan tests feed it strings and read its record arrays. The structure tests build
// the small drawing, set switches on the job, run ZelAnalyseStructure and then check the collected
// lists together with the files in the work folder. Messages are read from the test recorder,
// progress and dialog texts from the RecordingJobView. PrintTo stands at global scope because
// gtest looks it up through the type of its argument, so a failed QString comparison shows
// readable text.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

// The member order matters: the job is built on the store and the analysis on the job, so each
// must be constructed after what it uses and destroyed before it.
struct AnalysisJob {
    LibraryOptions store;
    ZelTheigaConversion job{&store};
    RecordingJobView view;
    // The trailing slash is needed, since file names are appended to this text directly.
    QString work = testenv::testDir() + QStringLiteral("/work/");
    ZelAnalysis analysis{job};

    // Language 1 gives the English messages the tests expect, 3 the German ones.
    explicit AnalysisJob(int language = 1)
    {
        QDir().mkpath(work);
        job.setView(&view);
        job.m_iLanguage = language;
        job.m_Translation.SetLanguage(language, QString(), work);
        job.m_Translation.SetSection(QStringLiteral("IDD_DWGTOPDF1"));
        job.m_strWorkFolder = work;
        job.m_bAnalysis = true;
        analysis.ResetLists();
    }
    // The view is declared after the job and so dies first; detaching it keeps the job from
    // holding a dangling pointer during its own destruction.
    ~AnalysisJob() { job.setView(nullptr); }
    // The DXF is written beside the work folder, not into it, so tests can demand that the work
    // folder is still empty.
    std::unique_ptr<kit::Database> smallDrawing()
    {
        return kit::readDrawing(WriteSmallAnalysisDrawing(testenv::testDir() + QStringLiteral("/small.dxf")));
    }
    QStringList lines(const QString& name) const { return platform::readTextLines(work + name); }
};

}  // namespace

TEST(LineweightTable, IndexesAndTexts)
{
    // Codes are hundredths of a millimetre: 25 is 0.25 mm and has index 7. The default lineweight
    // -3 shares index 0 with code 0, while -1 and -2 come back unchanged. A code outside the
    // table, such as 7 or 212, also gives -1, so the result alone does not tell it from by-layer.
    const struct {
        int code;
        int index;
    } cases[] = {{0, 0}, {-3, 0}, {-2, -2}, {-1, -1}, {5, 1}, {25, 7}, {211, 23}, {212, -1}, {7, -1}, {-4, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(LineweightToIndex(c.code), c.index) << c.code;

    // The indexes 0 to 23 are positions in this list: code 211 has index 23, which is the last
    // text, 2.11.
    const QStringList texts = LineweightTexts();
    ASSERT_EQ(texts.size(), 24);
    EXPECT_EQ(texts.first(), QStringLiteral("0.00"));
    EXPECT_EQ(texts[7], QStringLiteral("0.25"));
    EXPECT_EQ(texts.last(), QStringLiteral("2.11"));
}

TEST(StructureAnalysis, VersionNames)
{
    EXPECT_EQ(ZelAnalysis::GetDwgVersionName(33), QStringLiteral("2018-2019"));
    EXPECT_EQ(ZelAnalysis::GetDwgVersionName(9), QStringLiteral("2.5"));
    EXPECT_EQ(ZelAnalysis::GetDwgVersionName(23), QStringLiteral("2000/2002"));
    EXPECT_EQ(ZelAnalysis::GetDwgVersionName(0), QStringLiteral("Unknown"));
    // A code between two known ones is not rounded to a neighbour: 24 lies between 23 and 33 and
    // is still unknown.
    EXPECT_EQ(ZelAnalysis::GetDwgVersionName(24), QStringLiteral("Unknown"));
}

TEST(TextScan, CharactersAndCodes)
{
    AnalysisJob t;
    ZelAnalysis& a = t.analysis;
    // Positions count from 1. The first three letters fill the samples with 1, 2 and 3, the fourth
    // overwrites the last with 4, and the fifth changes nothing.
    a.ScanTextCharacters(QStringLiteral("AAAAA"));
    const auto& letterA = a.m_arrSpecialChars[65].chars;
    EXPECT_EQ(letterA.count, 4) << "the fourth occurrence replaces the third sample, then the record stays";
    EXPECT_EQ(letterA.position[0], 1u);
    EXPECT_EQ(letterA.position[1], 2u);
    EXPECT_EQ(letterA.position[2], 4u);

    // Without this reset the record of A would still stand at 4 and the next check for 1 would
    // fail.
    t.analysis.ResetLists();
    a.ScanTextCharacters(QString(QChar(0x141)));  // Ł counts under its low eight bits, as A
    EXPECT_EQ(a.m_arrSpecialChars[65].chars.count, 1);

    // The recorded position is that of the first percent sign: x is 1, the space 2, the code
    // starts at 3.
    a.ScanTextCharacters(QStringLiteral("x %%176 y %%176"));
    EXPECT_EQ(a.m_arrSpecialChars[176].codes.count, 1) << "a text counts once per code";
    EXPECT_EQ(a.m_arrSpecialChars[176].codes.position[0], 3u);
    // A code needs three digits, so %%32 before a space is not counted, and %%0655 is read as 065
    // with a plain 5 behind it. The control character 031 is not counted either.
    a.ScanTextCharacters(QStringLiteral("%%031 %%256 %%32 %%0655"));
    EXPECT_EQ(a.m_arrSpecialChars[31].codes.count, 0);
    EXPECT_EQ(a.m_arrSpecialChars[65].codes.count, 1) << "%%065 inside %%0655";
    EXPECT_EQ(a.m_arrSpecialChars[32].codes.count, 0);

    a.ScanTextCharacters(QStringLiteral("%%D %%u"));
    EXPECT_EQ(a.m_arrControlCodes[1].codes.count, 0) << "%%D is no control code";
    EXPECT_EQ(a.m_arrControlCodes[3].codes.count, 1);
    EXPECT_EQ(a.m_arrControlCodes[3].codes.position[0], 5u);
    EXPECT_EQ(a.m_arrSpecialChars['D'].chars.count, 1);

    // The scans above have already listed their texts, so the check is relative to the size at
    // this point.
    const qsizetype texts = a.m_arrTexts.size();
    a.ScanTextCharacters(QString());
    a.ScanTextCharacters(QString());
    EXPECT_EQ(a.m_arrTexts.size(), texts + 1) << "an empty text is listed once";
    EXPECT_EQ(a.m_arrTexts.last(), QString());
}

TEST(AnalysisLists, SortByCodeUnitsWithCase)
{
    QList<_ZelAnalyseLayer> layers;
    // The order follows the code values, not a language: B is 66, W 87, a 97, b 98 and Ä 196. A
    // name that begins another one, like Wall and Wall2, comes first.
    for (const char* name : {"b", "Wall2", "B", "a", "Wall", "\xc3\x84"})
        layers.append({QString::fromUtf8(name)});
    analysis_output::sortByName(layers);
    QStringList names;
    for (const auto& l : layers)
        names << l.name;
    EXPECT_EQ(names, (QStringList{"B", "Wall", "Wall2", "a", "b", QStringLiteral("Ä")}));

    // The negative values show that numbers are compared, not their texts: as text, -1 would come
    // before -2.
    QList<double> values{0.5, -1.0, 0.25, -2.0, 0.0};
    analysis_output::sortNumbers(values);
    EXPECT_EQ(values, (QList<double>{-2.0, -1.0, 0.0, 0.25, 0.5}));
}

TEST(GeometryStep, DoesNothingAndLeavesTheFailureFlag)
{
    AnalysisJob t;
    auto db = t.smallDrawing();
    // A leftover name is planted to prove that the step clears it. The false result means only
    // that nothing was done, as the failure flag stays off.
    t.analysis.m_strGeometryFile = QStringLiteral("stale");
    EXPECT_FALSE(t.analysis.ZelAnalyseGeometry(*db));
    EXPECT_TRUE(t.analysis.m_strGeometryFile.isEmpty());
    EXPECT_FALSE(t.job.m_bFailed);
    EXPECT_TRUE(QDir(t.work).entryList(QDir::Files).isEmpty());
}

TEST(StructureAnalysis, WithoutItsSwitchNothingIsDone)
{
    AnalysisJob t;
    auto db = t.smallDrawing();
    t.job.m_bAnalysis = false;
    EXPECT_FALSE(t.analysis.ZelAnalyseStructure(*db));
    EXPECT_TRUE(QDir(t.work).entryList(QDir::Files).isEmpty());
}

TEST(StructureAnalysis, CollectsTablesBlocksAndEntities)
{
    AnalysisJob t;
    auto db = t.smallDrawing();
    t.job.m_bAnalyseInput = true;
    ASSERT_TRUE(t.analysis.ZelAnalyseStructure(*db));
    const ZelAnalysis& a = t.analysis;
    EXPECT_EQ(a.m_strVersion, QStringLiteral("2000/2002"));
    EXPECT_EQ(a.m_arrBlocksDefined, QStringList{"DOOR"});
    // The two references give one entry, spelled as in the reference and not as in the definition,
    // so matching the two lists by exact text would miss this block.
    EXPECT_EQ(a.m_arrBlocksUsed, QStringList{"Door"});
    EXPECT_EQ(a.m_Counters[EntityKind::Block], 3u);
    EXPECT_EQ(a.m_Counters[EntityKind::Insert], 2u);
    EXPECT_EQ(a.m_Counters[EntityKind::Text], 3u) << "the attribute definition counts as a text";
    EXPECT_TRUE(a.m_arrTextHeights.contains(0.5)) << "the attribute definition's height is collected";
    EXPECT_EQ(a.m_arrPolylineWidths, (QList<double>{0.25, 0.5}));
    EXPECT_EQ(a.m_arrThickness, (QList<double>{0.0, 0.75, 2.0}));
    EXPECT_TRUE(a.m_arrLineweights.contains(0.0)) << "the default lineweight gives 0, not -3";
    // Font names are neither sorted nor merged across case: romans.shx and RomanS.shx stay
    // separate entries.
    EXPECT_EQ(a.m_arrFonts, (QStringList{"txt", "romans.shx", "RomanS.shx"}));
    EXPECT_FALSE(t.job.m_bFailed);
    EXPECT_TRUE(QFile::exists(t.work + QStringLiteral("mar.AreNewAnalizeData")));
    EXPECT_EQ(t.view.texts.value(1005), QStringLiteral("Analysis was successful!"));
}

TEST(StructureAnalysis, AUserBreakFailsTheRunWithoutMarkerButKeepsTheReport)
{
    AnalysisJob t(3);
    auto db = t.smallDrawing();
    t.job.m_bAnalyseInput = true;
    t.job.m_nEntities = 0;  // every entity moves the bar and tests the break
    t.job.m_bUserBreak = true;
    // The result is true even for a broken-off run; only m_bFailed tells that it failed.
    EXPECT_TRUE(t.analysis.ZelAnalyseStructure(*db));
    EXPECT_TRUE(t.job.m_bFailed);
    EXPECT_EQ(testenv::recorder().texts(), QStringList{"Analyse Abbruch!"});
    EXPECT_FALSE(QFile::exists(t.work + QStringLiteral("mar.AreNewAnalizeData")));
    EXPECT_FALSE(QFile::exists(t.work + QStringLiteral("mar.1")));
    EXPECT_TRUE(QFile::exists(t.work + QStringLiteral("ZelStructAnalysis.temp")));
    // The layer definitions do not depend on finishing the entity scan, so their 30 lines are
    // written despite the break.
    EXPECT_EQ(t.lines(QStringLiteral("ZelAnalyse-LayerDef.temp")).size(), 6 * 5);
    EXPECT_EQ(t.view.positionsSent.value(0), 0);
    EXPECT_EQ(t.view.positionsSent.value(1), 100) << "the first entity is 100 % of a count of 0 taken as 1";
}

TEST(StructureAnalysis, AMarkerThatCannotBeCreatedFailsTheRunWithoutLists)
{
    AnalysisJob t(3);
    auto db = t.smallDrawing();
    t.job.m_bAnalyseInput = true;
    // Replaces the folder the constructor made. The analysis does not create a missing work
    // folder, so opening the marker fails.
    t.job.m_strWorkFolder = testenv::testDir() + QStringLiteral("/missing/");
    EXPECT_TRUE(t.analysis.ZelAnalyseStructure(*db));
    EXPECT_TRUE(t.job.m_bFailed);
    EXPECT_EQ(testenv::recorder().texts(), QStringList{"Analyse kann nicht erstellt weden!"});
    EXPECT_FALSE(QDir(testenv::testDir() + QStringLiteral("/missing")).exists());
}

TEST(StructureAnalysis, PrototypeListsOnlyWithoutMarker)
{
    AnalysisJob t;
    auto db = t.smallDrawing();
    t.job.m_bAnalyseInput = true;
    t.job.m_bPrototypeLists = true;
    ASSERT_TRUE(t.analysis.ZelAnalyseStructure(*db));
    QStringList mar = QDir(t.work).entryList({QStringLiteral("mar.*")}, QDir::Files);
    mar.sort();
    // The exact list also proves that the input lists and the marker stay away, although
    // m_bAnalyseInput is on.
    EXPECT_EQ(mar, (QStringList{"mar.41", "mar.42", "mar.43", "mar.44"}));
    const QStringList dashes = t.lines(QStringLiteral("mar.44"));
    const qsizetype at = dashes.indexOf(QStringLiteral("DASHED"));
    ASSERT_GE(at, 0);
    // A linetype record is its name, the number of dashes and one line for each length with six
    // decimals; a negative length is a gap.
    EXPECT_EQ(dashes.mid(at, 4), (QStringList{"DASHED", "2", "0.500000", "-0.250000"}));
    EXPECT_EQ(t.lines(QStringLiteral("mar.41")).mid(0, 5), (QStringList{"0", "0", "7", "Continuous", "0.00"}));
}
