// The exported functions called in-process: how each run function fills the job from its
// arguments and the store, the polarity of its result, the folders' trailing separator, the
// ANSI and Unicode forms of a pair agreeing, and the mended cases (the caller's audit choice,
// the analysis, the audit without a drawing, the CTB text handed back, bounded out texts).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include "job/pdf_settings_page.h"

#include "drivers/built_in_jobs.h"
#include "exports/caller_texts.h"
#include "exports/export_runner.h"
#include "exports/exports.h"
#include "job/job.h"
#include "job/job_instance.h"
#include "options/library_option_file.h"
#include "options/library_options.h"
#include "platform/textfile.h"
#include "drivers/conversion_steps.h"
#include "drivers/step_requests.h"
#include "driver_support.h"
#include "test_env.h"

#include <QDir>
#include <QFile>

#include <array>

// Texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// Every run function's job runs here without a window; the job's targets record what ran.
class Exports : public ::testing::Test {
protected:
    // The runner, the option store and the job are shared by the whole process, so each test
    // starts by putting in a runner without a window and resetting the store. The job itself is
    // not reset and still holds the fields of earlier runs.
    void SetUp() override
    {
        m_previous = setExportJobRunner([](ZelTheigaConversion& job) { return job.RunWithoutWindow(); });
        ResetOptionGlobals(libraryOptions());
        log.clear();
    }
    void TearDown() override
    {
        setExportJobRunner(m_previous);
        ZelTheigaConversion& j = TheJob();
        // The recording targets capture the fixture, which is gone after the test. Putting the
        // built-in target back for each number keeps the shared job from calling into a destroyed
        // object.
        const JobTargetTable none = builtInJobTargets();
        for (int t = 0; t < kJobTargetCount; ++t)
            j.setJobTarget(static_cast<JobTarget>(t), none[t]);
        j.m_bDWGrepair = false;
    }
    // A target that records its name (the conversion with the job's audit switch), failing when
    // asked to.
    void record(JobTarget target, const QString& name, bool fail = false)
    {
        // Name and failure flag are captured by value because the target runs long after this call
        // has returned. The audit suffix is added only under the name "conversion", so a log entry
        // tells whether the audit switch was on at the moment the target ran.
        TheJob().setJobTarget(target, [this, name, fail](ZelTheigaConversion& j) {
            const bool conversion = name == u"conversion";
            log << name + (conversion && j.m_bAudit ? QStringLiteral(" (audit)") : QString());
            // The target has no return value; the failure flag is how it makes the run function
            // report failure.
            if (fail)
                j.m_bFailed = true;
        });
    }
    // The same job serves each run, so its fields have to be read before the next export call
    // fills them again.
    static ZelTheigaConversion& job() { return TheJob(); }
    static LibraryOptions& store() { return libraryOptions(); }

    QStringList log;

private:
    ExportJobRunner m_previous = nullptr;
};

// Folders with umlauts and blanks, without a trailing separator.
const QString kProgram = QStringLiteral("/opt/Zeichnungsprüfer Ä");
const QString kWork = QStringLiteral("/tmp/Arbeitsverzeichnis ö");
// The blanks at both ends are deliberate: the setters have to cut them off before they add the
// separator.
const QString kProtocol = QStringLiteral("  /tmp/Protokoll ü  ");
const QString kInput = QStringLiteral("/home/jürgen/Pläne/Straße 1.dxf");

// Arguments of the ANSI (UTF-8) and Unicode (UTF-16) forms; they live to the end of the call.
struct Ansi {
    QByteArray bytes;
    // The implicit conversion lets u8(...) stand directly where an export takes a const char*. The
    // pointer is good only as long as this object, so it must not be kept beyond the statement.
    operator const char*() const { return bytes.constData(); }
};
struct Wide {
    QString text;
    // QString ends its UTF-16 data with a zero unit, so the exports can find the end of the text
    // without a length.
    operator const char16_t*() const { return reinterpret_cast<const char16_t*>(text.utf16()); }
};
Ansi u8(const QString& s)
{
    return {s.toUtf8()};
}
Wide w(const QString& s)
{
    return {s};
}

}  // namespace

TEST_F(Exports, PathSettersCompleteFoldersAndBothFormsAgree)
{
    ZelTheigaSetPathsMultibyte(u8(kProgram), u8(kWork), u8(kProtocol));
    // A copy, not a reference: the store is reset next, and the comparison needs what the ANSI
    // form had put there. Without the reset, a Unicode setter that did nothing would still seem to
    // agree.
    const LibraryOptions ansi = store();
    ResetOptionGlobals(store());
    ZelTheigaSetPathsUnicode(w(kProgram), w(kWork), w(kProtocol));
    EXPECT_EQ(store().g_strProgramFolder, kProgram + u'/');
    EXPECT_EQ(store().g_strWorkFolder, kWork + u'/');
    EXPECT_EQ(store().g_strProtocolFolder, QStringLiteral("/tmp/Protokoll ü/"));
    EXPECT_EQ(ansi.g_strProgramFolder, store().g_strProgramFolder);
    EXPECT_EQ(ansi.g_strWorkFolder, store().g_strWorkFolder);
    EXPECT_EQ(ansi.g_strProtocolFolder, store().g_strProtocolFolder);

    // A protocol folder of blanks is the completed work folder; a folder with its separator
    // stays as it is; an empty folder stays empty.
    ZelTheigaSetPathsUnicode(u"/p/", u"", u"   ");
    EXPECT_EQ(store().g_strProgramFolder, QStringLiteral("/p/"));
    EXPECT_EQ(store().g_strWorkFolder, QString());
    // The blanks are trimmed to nothing, so the work folder takes their place, and that is empty
    // here as well. No lone "/" may appear, since it would name the root folder.
    EXPECT_EQ(store().g_strProtocolFolder, QString());
    // A null protocol folder counts as blank: "/w" is completed to "/w/" first and then taken
    // over.
    ZelTheigaSetPathsMultibyte("/p", "/w", nullptr);
    EXPECT_EQ(store().g_strProtocolFolder, QStringLiteral("/w/"));

    // The work folder first, the program folder second, stored as given.
    ZelSetParameterTarnwickX("/work", "/program");
    // No separator is added at this point. The run functions complete these folders when they use
    // them, which the version conversion test checks.
    EXPECT_EQ(store().g_strWorkFolder, QStringLiteral("/work"));
    EXPECT_EQ(store().g_strProgramFolder, QStringLiteral("/program"));
    ZelSetParameter();
}

TEST_F(Exports, ConversionRunPairFillsTheJobAlikeWithOppositeResults)
{
    // The expected results for one outcome of the conversion: the ANSI form returns 1 for success,
    // while the Unicode form returns its failure flag and so gives 0.
    struct Outcome {
        bool failing;
        int ansiResult;
        int unicodeResult;
    };
    for (const Outcome& o : {Outcome{false, 1, 0}, Outcome{true, 0, 1}}) {
        // The target is set again in each round, because whether it fails is fixed when it is
        // recorded.
        record(JobTarget::Conversion, QStringLiteral("conversion"), o.failing);
        // In the successful round the ANSI call logs two entries and the Unicode call one, which
        // are the three compared at the end. What the failing round logs is not checked.
        record(JobTarget::PdfHandOff, QStringLiteral("PDF hand-off"));
        const QString option = kWork + QStringLiteral("/rv-temp.opt");
        const QString output = QStringLiteral("/tmp/Ausgabe ß");
        EXPECT_EQ(ZelNorvaneConversion(u8(option), u8(kInput), u8(kProgram), u8(kWork), u8(output),
                                       1, 0, 1, 0, 1, 1),
                  o.ansiResult);
        // Copied straight after the ANSI call, since the Unicode call fills the same job.
        const std::array<QString, 6> ansiTexts = {job().m_strInputFile, job().m_strProgramFolder,
                                                  job().m_strWorkFolder, job().m_strOutputFolder,
                                                  job().m_strOptionFile, job().m_strConvertedList};
        EXPECT_EQ(job().JobMode, 0);
        EXPECT_EQ(ZelNorvaneConversionUnicode(w(option), w(kInput), w(kProgram),
                                              w(kWork), w(output), 1, 0, 1, 0, 1, 1, 0),
                  o.unicodeResult);
        const std::array<QString, 6> unicodeTexts = {
            job().m_strInputFile, job().m_strProgramFolder, job().m_strWorkFolder,
            job().m_strOutputFolder, job().m_strOptionFile, job().m_strConvertedList};
        EXPECT_EQ(job().JobMode, 8008);
        EXPECT_EQ(ansiTexts, unicodeTexts);
        EXPECT_EQ(job().m_strInputFile, kInput);
        EXPECT_EQ(job().m_strWorkFolder, kWork + u'/');
        EXPECT_EQ(job().m_strProgramPath, kProgram + u'/');
        EXPECT_EQ(job().m_strConvertedList, kWork + QStringLiteral("/ZelmTempScriptInput.txt"));
        EXPECT_TRUE(job().m_bAnalysisPrepare && job().m_bPrototypeLists && job().m_bReadOptionFile);
        EXPECT_FALSE(job().m_bAnalysis);
        EXPECT_EQ(job().m_iLanguage, 1);
    }
    // Mode 0 converts with audit and hands over to the PDF module; mode 8008 only converts.
    EXPECT_EQ(log.mid(0, 3), (QStringList{"conversion (audit)", "PDF hand-off", "conversion (audit)"}));
}

TEST_F(Exports, ScriptRunPairAgrees)
{
    record(JobTarget::ScriptJob, QStringLiteral("scripts"));
    const QString option = QStringLiteral("/tmp/Öptionen/rv-temp.opt");
    // The second argument has no effect: this call passes a text and the Unicode one null, yet the
    // jobs agree. Unlike the conversion pair, both forms return 1 for success.
    EXPECT_EQ(ZelNorvaneMakeAcadScripts(u8(option), "ignored", u8(kProgram), u8(kWork),
                                        u8(kInput), 0, 1),
              1);
    const QStringList ansi = {job().m_strOptionFile, job().m_strProgramFolder,
                              job().m_strWorkPath, job().m_strOutputFolder,
                              job().m_strConvertedList};
    // The last argument decides m_bSilent: 1 in the ANSI call makes it true, 0 in the Unicode call
    // makes it false. That is why it is checked on its own and left out of the compared lists.
    EXPECT_TRUE(job().m_bScriptJob && job().m_bSilent);
    EXPECT_EQ(ZelNorvaneMakeAcadScriptsUnicode(w(option), nullptr, w(kProgram), w(kWork),
                                               w(kInput), 0, 0),
              1);
    const QStringList unicode = {job().m_strOptionFile, job().m_strProgramFolder,
                                 job().m_strWorkPath, job().m_strOutputFolder,
                                 job().m_strConvertedList};
    EXPECT_EQ(ansi, unicode);
    EXPECT_EQ(job().m_strWorkPath, kWork + u'/');
    EXPECT_FALSE(job().m_bSilent);
    EXPECT_EQ(store().g_strWorkFolder, QString()) << "the job dialog empties the store";
    EXPECT_EQ(log, (QStringList{"scripts", "scripts"}));
}

TEST_F(Exports, VersionConversionsTakeStoredFoldersAndTheirSwitches)
{
    record(JobTarget::Conversion, QStringLiteral("conversion"));
    record(JobTarget::PdfHandOff, QStringLiteral("PDF hand-off"));
    // One call and what the job has to hold afterwards. The calls differ in their number of
    // arguments, so each is wrapped in a function without any.
    struct Case {
        const char* name;
        std::function<int()> run;
        int language;
        bool audit, bind, explodeBlocks, spline, ellipse, proxies;
    };
    // For the X function the last four arguments are audit, bind, explode blocks and spline, so 1,
    // 1, 0, 1 expects true, true, false, true. Its fifth argument picks the language, 1 giving 1
    // and 0 giving 3, while the explode and final functions pass their language number through
    // unchanged, 5 and 7.
    const Case cases[] = {
        {"X english", [] { return ZelConvertDwgToVersionX("in.dwg", "out.dxf", 2018, "DXF", 1, 0, 1, 1, 0, 1); },
         1, true, true, false, true, false, false},
        {"X german", [] { return ZelConvertDwgToVersionX("in.dwg", "out.dxf", 2018, "DXF", 0, 0, 0, 0, 1, 0); },
         3, false, false, true, false, false, false},
        {"XXX language 0",
         [] { return ZelConvertDwgToVersionXXX("in.dwg", "out.dxf", 2018, "DXF", 1, 0, 1, 0, 0, 0, 1, 0, 1, 1, 2.5, 1); },
         1, true, false, false, false, false, true},
        {"explode blocks", [] { return ZelTheigaExplodeBlocks("in.dwg", "out.dxf", 2018, "DXF", 5); },
         5, false, false, true, true, true, false},
        {"final functions",
         [] { return ZelFinalTheigaFunctions("in.dwg", "out.dxf", 2018, "DXF", 0, 7, 0, 0, 0, 0, 0, 0, 0, 1, "Entwurf", 1, 1); },
         7, false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        // Reset for each case, so that no switch stored by one conversion reaches the next; the
        // two folders are then stored again without their separators.
        ResetOptionGlobals(store());
        ZelSetParameterTarnwickX(u8(kWork), u8(kProgram));
        log.clear();
        EXPECT_EQ(c.run(), 1) << c.name;
        const ZelTheigaConversion& j = job();
        EXPECT_EQ(j.m_strInputFile, QStringLiteral("in.dwg")) << c.name;
        EXPECT_EQ(j.m_strOutputKind, QStringLiteral("DXF")) << c.name;
        EXPECT_EQ(j.m_iOutputVersion, 2018) << c.name;
        EXPECT_EQ(j.m_strWorkFolder, kWork + u'/') << c.name << ": completed before use";
        EXPECT_EQ(j.m_strProgramPath, kProgram + u'/') << c.name;
        EXPECT_EQ(j.m_iLanguage, c.language) << c.name;
        EXPECT_EQ(j.JobMode, 0) << c.name;
        EXPECT_EQ(j.m_bBindExternalRefs, c.bind) << c.name;
        EXPECT_EQ(j.m_bExplodeBlocks, c.explodeBlocks) << c.name;
        EXPECT_EQ(j.m_bSplineToPoly, c.spline) << c.name;
        EXPECT_EQ(j.m_bEllipseToPoly, c.ellipse) << c.name;
        EXPECT_EQ(j.m_bExplodeProxies, c.proxies) << c.name;
        // The caller's audit choice reaches the conversion in job mode 0.
        EXPECT_EQ(log.value(0), c.audit ? QStringLiteral("conversion (audit)") : QStringLiteral("conversion"))
            << c.name;
    }
    // The job still holds the last case, so these checks belong to the final functions alone,
    // whose call passes the watermark text.
    const ZelTheigaConversion& j = job();
    EXPECT_TRUE(j.m_b11_Watermark && j.m_b11_SecureMark && j.m_bHatchesToBack && j.m_bRegisterApp);
    EXPECT_EQ(j.m_str11_Watermark, QStringLiteral("Entwurf"));
    EXPECT_EQ(j.m_i11_Watermark, 4);
}

TEST_F(Exports, ALeftOverRepairSwitchNoLongerOverridesTheCallersAudit)
{
    record(JobTarget::Conversion, QStringLiteral("conversion"));
    record(JobTarget::PdfHandOff, QStringLiteral("PDF hand-off"));
    job().m_bDWGrepair = true;  // as an earlier version conversion with its option file leaves it
    EXPECT_EQ(ZelConvertDwgToVersionX("in.dwg", "out.dwg", 2013, "DWG", 0, 0, /*audit*/ 0, 0, 0, 0), 1);
    // The two runs have the repair switch and the audit argument the opposite way round. If the
    // repair switch decided, the two conversion entries in the log would change places.
    job().m_bDWGrepair = false;
    EXPECT_EQ(ZelConvertDwgToVersionX("in.dwg", "out.dwg", 2013, "DWG", 0, 0, /*audit*/ 1, 0, 0, 0), 1);
    EXPECT_EQ(log, (QStringList{"conversion", "PDF hand-off", "conversion (audit)", "PDF hand-off"}));
}

TEST_F(Exports, EntityConversionTakesTheStoredSettings)
{
    record(JobTarget::Conversion, QStringLiteral("conversion"));
    record(JobTarget::PdfHandOff, QStringLiteral("PDF hand-off"));
    // This ANSI setter stores everything including the folders; the two Unicode setters after it
    // replace only their own part. The translation target therefore goes from "en" to "fr", while
    // the work folder given here is still the one the run uses.
    ZelTheigaSetConvertEntities(0, 1, "Schriftart ä.shx", 1, 1, 0, 1, 1, "de", "en", u8(kProgram),
                                u8(kWork), "", 1, "eins", 0, "", 0, 0, 1, "Ebene*", 0, "", 0,
                                "", 1, 0, 0, 0, 0, 1, 0, "sieben", "acht", 1, 0, 0, 1);
    ZelTheigaSetConvertEntitiesUnicode(1, u"Schriftart ä.shx", 0, 1, 0, 1, 1, 0, 0, 1, 1, 1, 1, 1,
                                       1, 1, 1, 1);
    EXPECT_EQ(store().g_strReplaceFont, QStringLiteral("Schriftart ä.shx"));
    // g_bExplodeBlocks is confirmed as on in the store, because otherwise the job's switch being
    // off after the run would prove nothing.
    EXPECT_TRUE(store().g_b01_AttribToText && store().g_bRGBToIndex && store().g_bExplodeBlocks);
    ZelTheigaSetTranslationUnicode(1, u"de", u"fr", 1, u"eins", 0, u"", 0, 0, 1, u"Ebene*", 0, u"",
                                   0, u"", 1, 0, 0, 0, 0, 1, 0, u"sieben", u"acht");
    EXPECT_EQ(ZelTheigaGoConvertEntities("in.dxf", "out.dxf", 2018, "DXF", 3), 1);
    const ZelTheigaConversion& j = job();
    EXPECT_FALSE(j.m_bAudit);
    EXPECT_TRUE(j.m_bReplaceFont && j.m_bTranslate && j.m_bTranslateLayerFilter);
    EXPECT_FALSE(j.m_bExplodeBlocks) << "the entity conversion never explodes blocks";
    EXPECT_EQ(j.m_strTranslateTo, QStringLiteral("fr"));
    EXPECT_EQ(j.m_strTranslateLayers, QStringLiteral("Ebene*"));
    // The path setters would put the work folder in place of a blank protocol folder; the entity
    // settings don't.
    EXPECT_EQ(j.m_strProtocolFolder, QString()) << "an empty protocol folder stays empty";
    EXPECT_EQ(j.m_strWorkPath, kWork + u'/');
    EXPECT_EQ(log.value(0), QStringLiteral("conversion"));
}

TEST_F(Exports, TheAnalysisRunsTheAnalysisOrFails)
{
    record(JobTarget::Analysis, QStringLiteral("analysis"));
    EXPECT_EQ(ZelAnalyseUnicode(w(kInput), w(kProgram), w(kWork), 1, 0, 1, 1, 0), 1);
    EXPECT_EQ(log, QStringList{"analysis"});
    EXPECT_TRUE(job().m_bAnalyseInput && job().m_bAnalysis && job().m_bAnalysisPrepare);
    EXPECT_EQ(job().m_strProgramPath, kProgram + u'/');
    EXPECT_EQ(job().m_strInputFile, kInput);

    // Without the analysis the run fails and says so.
    TheJob().setJobTarget(JobTarget::Analysis, {});
    // Emptied so that the count of one message covers just the run without a target.
    testenv::recorder().clear();
    EXPECT_EQ(ZelAnalyseUnicode(w(kInput), w(kProgram), w(kWork), 1, 0, 0, 0, 1), 0);
    ASSERT_EQ(testenv::recorder().texts().size(), 1);
    EXPECT_TRUE(testenv::recorder().texts()[0].contains(u"analysis"));
}

TEST_F(Exports, TheAuditWithoutADrawingFailsWithoutRunning)
{
    // Recorded although it must not run: a conversion started without a drawing would show up in
    // the log.
    record(JobTarget::Conversion, QStringLiteral("conversion"));
    EXPECT_EQ(ZelExtDWGAudit(), 0);
    EXPECT_TRUE(log.isEmpty());
    EXPECT_TRUE(job().m_bFailed);
    // The recorder isn't cleared in this test, so the comparison needs it to be empty when the
    // test begins.
    EXPECT_EQ(testenv::recorder().texts(), QStringList{"Keine Zeichnung zum Prüfen angegeben."});
}

TEST_F(Exports, RunsWhoseJobIsMissingFailWithAMessage)
{
    // A build without these jobs: a run fails, the Unicode conversion reports its failure flag.
    for (JobTarget t : {JobTarget::Conversion, JobTarget::PdfHandOff, JobTarget::WriteCtb})
        TheJob().setJobTarget(t, {});
    // The explode function takes no folders of its own and uses the stored ones; the other two
    // runs get theirs as arguments.
    ZelSetParameterTarnwickX(u8(kWork), u8(kProgram));
    EXPECT_EQ(ZelTheigaExplodeBlocks("in.dxf", "out.dxf", 2018, "DXF", 1), 0);
    EXPECT_EQ(ZelNorvaneConversionUnicode(u"", w(kInput), w(kProgram), w(kWork), u"", 1, 0, 0, 0, 0, 0, 0), 1);
    EXPECT_EQ(ZelExtWriteCTB(u"neu.ctb", w(kProgram), w(kWork), u"", 1, 0), 0);
    const QStringList texts = testenv::recorder().texts();
    // At least three, since only the first and the last message are looked at: the first comes
    // from the explode run and the last from the CTB write.
    ASSERT_GE(texts.size(), 3);
    EXPECT_TRUE(texts[0].contains(u"conversion")) << qPrintable(texts[0]);
    EXPECT_TRUE(texts.last().contains(u"CTB write job")) << qPrintable(texts.last());
}

TEST_F(Exports, ReadCtbHandsBackTheTextJustRead)
{
    const QString work = testenv::testDir() + QStringLiteral("/Arbeit ä");
    ASSERT_TRUE(QDir().mkpath(work));
    // The read job writes the text form into the work folder.
    TheJob().setJobTarget(JobTarget::ReadCtb, [](ZelTheigaConversion& j) {
        platform::TextFileWriter out;
        // Folder and file name are joined without a separator, which works only because the export
        // has already completed the work folder. A failed check in here leaves the lambda, not the
        // test.
        ASSERT_TRUE(out.open(j.m_strWorkFolder + QStringLiteral("ZelTempCTBfile.txt")));
        out.write(QStringLiteral("2\nStil 1 ä\n"));
        out.close();
    });
    // A text that must not come back: if the export returned it and not the file's content, the
    // comparison below would fail.
    TheJob().m_strCtbText = QStringLiteral("a text of an earlier write");
    std::array<char16_t, 64> buffer;
    // Filled with x so that a missing terminator would show up as extra characters in the
    // comparison.
    buffer.fill(u'x');
    EXPECT_EQ(ZelExtReadCTB(u"plot.ctb", w(kProgram), w(work), buffer.data(), 64, 1), 1);
    EXPECT_EQ(QString::fromUtf16(buffer.data()), QStringLiteral("2\nStil 1 ä\n"));
    EXPECT_TRUE(job().m_bCtbRead);
    EXPECT_EQ(job().m_strInputFile, QStringLiteral("plot.ctb"));

    // A small buffer gets the start of the text, terminated.
    std::array<char16_t, 4> small;
    // The capacity counts the terminator, so 4 units hold the three characters "2", line break and
    // "S" and then the zero.
    EXPECT_EQ(ZelExtReadCTB(u"plot.ctb", w(kProgram), w(work), small.data(), 4, 1), 1);
    EXPECT_EQ(QString::fromUtf16(small.data()), QStringLiteral("2\nS"));

    // A read job that writes nothing: no stale text, and no success.
    TheJob().setJobTarget(JobTarget::ReadCtb, [](ZelTheigaConversion&) {});
    // The two runs before wrote the same file name into the same work folder. A leftover of theirs
    // must not pass for the result of this job, so the call returns 0 and empties the buffer.
    EXPECT_EQ(ZelExtReadCTB(u"plot.ctb", w(kProgram), w(work), buffer.data(), 64, 1), 0);
    EXPECT_EQ(buffer[0], u'\0');
}

TEST_F(Exports, VersionConversionWithTheLibraryOptionFile)
{
    const QString work = testenv::testDir() + QStringLiteral("/Arbeit ü");
    ASSERT_TRUE(QDir().mkpath(work));
    // Filled apart from the shared store, so these values can reach the job only through the
    // written file.
    LibraryOptions file;
    ResetOptionGlobals(file);
    file.g_iOutputFormat = 1;
    file.g_iLanguage = 1;
    file.g_str11_Watermark = QStringLiteral("aus der Datei");
    file.g_iPlotKind = 3;
    file.g_strCTBpath = QStringLiteral("/styles/my.ctb");
    file.g_PDF_ColorChangeOld = {1, 2};
    file.g_PDF_ColorChangeNew = {7, 8};
    file.g_PDF_LineweightChangeNew = {0.35, 2.9};
    file.g_bLineWeight0 = true;
    file.g_b10_SecCoor = file.g_b10_SecCoor_Lines = true;
    // Off in the file, so the audit seen in the log can come only from the argument of the call.
    file.g_bDWGrepair = false;
    // No argument of the export names this file; it is looked for under this fixed name in the
    // work folder.
    const QString op4 = work + QStringLiteral("/ZelTempOpt.op4");
    ASSERT_TRUE(WriteVersionOptionFile(op4, file));

    record(JobTarget::Conversion, QStringLiteral("conversion"));
    // The work folder arrives with leading blanks and the language as 3, while the file says 1, so
    // the call checks both the trimming and which language wins.
    EXPECT_EQ(ZelConvertDwgToVersionUnicode2019(w(kInput), u"/out/a.dwg", 2013, u"DWG", 3, 1, u"",
                                                1, u"/tmp/qr.txt", w(QStringLiteral("  ") + work),
                                                w(kProgram), 0, u"Logo"),
              1);
    const ZelTheigaConversion& j = job();
    EXPECT_EQ(j.JobMode, 1);
    EXPECT_EQ(j.m_iLanguage, 1) << "the file's language replaces the argument";
    EXPECT_EQ(j.m_strWorkFolder, work + u'/');
    EXPECT_EQ(j.m_strProgramFolder, kProgram + u'/');
    EXPECT_EQ(j.m_str11_Watermark, QStringLiteral("Logo"));
    EXPECT_EQ(j.m_iPlotKind, 3);
    EXPECT_EQ(j.m_strCTBpath, QStringLiteral("/styles/my.ctb"));
    EXPECT_EQ(j.m_arrPdfColorNew, (QList<int>{7, 8}));
    // Only the whole part of a lineweight arrives: 0.35 becomes 0.0 and 2.9 becomes 2.0.
    EXPECT_EQ(j.m_arrPdfLineweight, (QList<double>{0.0, 2.0}));
    // The file has this switch on, yet the job has to end up with it off.
    EXPECT_FALSE(j.m_bLineWeight0);
    EXPECT_TRUE(j.m_bAudit && j.m_bQRCode);
    EXPECT_EQ(log, QStringList{"conversion (audit)"});
    EXPECT_FALSE(QFile::exists(op4)) << "the file with its passwords lives no longer than the run";

    // An empty watermark argument keeps the file's; an empty work folder argument keeps the
    // stored one, which this run's job uses too.
    ASSERT_TRUE(WriteVersionOptionFile(op4, file));
    // The first run removed the option file, so it has been written again. With an empty folder
    // argument it can be found only through the stored work folder.
    store().g_strWorkFolder = work;
    EXPECT_EQ(ZelConvertDwgToVersionUnicode2019(w(kInput), u"/out/a.dwg", 2013, u"DWG", 3, 0, u"",
                                                0, u"", u"", u"", 0, u""),
              1);
    EXPECT_EQ(job().m_str11_Watermark, QStringLiteral("aus der Datei"));
    EXPECT_EQ(job().m_strWorkFolder, work + u'/');

    // A file without its job mode: the run refuses instead of doing nothing.
    platform::TextFileWriter out;
    ASSERT_TRUE(out.open(op4));
    out.write(QStringLiteral("[g_iLanguage]\n1\n"));
    out.close();
    // Emptied so that the check below shows whether the refused run still started the conversion.
    log.clear();
    EXPECT_EQ(ZelConvertDwgToVersionUnicode2019(w(kInput), u"/out/a.dwg", 2013, u"DWG", 3, 0, u"",
                                                0, u"", w(work), w(kProgram), 0, u""),
              0);
    EXPECT_TRUE(log.isEmpty());
    // A fatal check, since last() must not be called on an empty list.
    ASSERT_FALSE(testenv::recorder().texts().isEmpty());
    EXPECT_TRUE(testenv::recorder().texts().last().contains(u"[g_iOutputFormat]"))
        << qPrintable(testenv::recorder().texts().last());

    // A file without its language: the job runs in the reset language, never in none.
    ASSERT_TRUE(out.open(op4));
    out.write(QStringLiteral("[g_iOutputFormat]\n1\n"));
    out.close();
    log.clear();
    EXPECT_EQ(ZelConvertDwgToVersionUnicode2019(w(kInput), u"/out/a.dwg", 2013, u"DWG", 3, 0, u"",
                                                0, u"", w(work), w(kProgram), 0, u""),
              1);
    EXPECT_EQ(log, QStringList{"conversion"});
    // The argument asks for language 3, but with the option file in use it does not count, not
    // even where the file names no language.
    EXPECT_EQ(job().m_iLanguage, 1);
}

// No target is recorded here, so the built-in conversion really runs. Both formats go through the
// same steps, and the probe notes what the two requests answer in the middle of the run.
TEST_F(Exports, OutputFormat30SwitchesTheDimensionAndAttributeStepsOnForTheDriversRun)
{
    // The real driver on a small drawing; one step row records what the two steps would see.
    const QString work = testenv::testDir() + QStringLiteral("/work");
    ASSERT_TRUE(QDir().mkpath(work));
    const QString input = WriteSmallDrawing(testenv::testDir() + QStringLiteral("/a.dxf"));
    ASSERT_TRUE(QDir().mkpath(testenv::testDir() + QStringLiteral("/out")));
    // Static like the table below, so the probe can reach them without capturing and they last as
    // long as the table does.
    static bool attributes = false, dimensions = false, ran = false;
    // The whole step table is this one row. Its condition is Always, so the driver calls it
    // without anything having been asked for.
    static const ConversionStepRow probe[] = {
        {"1", u"Conversion Step 2", false, StepCondition::Always, "probe", nullptr,
         [](ZelTheigaConversion& j, kit::Database&) {
             ran = true;
             attributes = steprequest::attributesToTexts(j);
             dimensions = steprequest::dimensionsToBlocks(j);
         }},
    };
    job().setConversionSteps(probe);
    for (const int format : {30, 1}) {
        // All three go back to false, so the second round can't pass or fail on values left by the
        // first.
        attributes = dimensions = ran = false;
        LibraryOptions file;
        ResetOptionGlobals(file);
        file.g_iOutputFormat = format;
        // Written anew in each round, because a run deletes the option file it has used.
        ASSERT_TRUE(WriteVersionOptionFile(work + QStringLiteral("/ZelTempOpt.op4"), file));
        ZelConvertDwgToVersionUnicode2019(w(input), w(testenv::testDir() + QStringLiteral("/out/a.dxf")),
                                          12, u"DXF", 1, 0, u"", 0, u"", w(work), w(kProgram), 0, u"");
        // Without this check, the two false values expected for format 1 could also mean that the
        // probe was never called.
        EXPECT_TRUE(ran) << format;
        EXPECT_EQ(attributes, format == 30) << format;
        EXPECT_EQ(dimensions, format == 30) << format;
    }
    // TearDown restores the job targets but not the steps, so the shared job gets its own table
    // back here.
    job().setConversionSteps(conversionStepTable());
}

TEST_F(Exports, ACancelledPdfSettingsPageKeepsTheCallersValuesButThePaperDefault)
{
    double height = 0.0, width = 300.0;
    char text[1024] = "unverändert";
    // The page is shown modally; a person cancels it.
    QTimer::singleShot(0, [] {
        // The export blocks in the page's own event loop, so the timer has to be set before the
        // call and fires once that loop is running. If no page is open, nothing is cancelled.
        if (QWidget* page = QApplication::activeModalWidget())
            static_cast<QDialog*>(page)->reject();
    });
    // One buffer serves for all the texts, and many of the other arguments are null, which the
    // export has to accept.
    EXPECT_EQ(ZelExtDwgToPdfSettings(text, text, text, text, nullptr, nullptr, nullptr, nullptr,
                                     nullptr, nullptr, nullptr, text, text, nullptr, nullptr,
                                     nullptr, nullptr, nullptr, &height, &width, text, text,
                                     nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                     nullptr, text, 1, "/opt", nullptr),
              0);
    // Neither the height of 0 nor the width of 300 survives: both become 279.4 by 215.9 mm, which
    // is 11 by 8.5 inches, although the page was cancelled.
    EXPECT_DOUBLE_EQ(height, 279.4);
    EXPECT_DOUBLE_EQ(width, 215.9);
    EXPECT_STREQ(text, "unverändert");
}

TEST_F(Exports, TheConfirmedPdfSettingsPageWritesTheValuesBack)
{
    double height = 297.0, width = 210.0, margin = 5.0;
    char version[1024] = "PDF 1.5", paper[1024] = "3", title[1024] = "Plan", empty[1024] = "";
    // The two switches start with opposite values, so the checks tell a switch that is forced on
    // (0 to 1) from one that is merely kept.
    ZelSwitch shx = 0, model = 1;
    QTimer::singleShot(0, [] {
        if (auto* page = dynamic_cast<ZelDlgPdfDirect*>(QApplication::activeModalWidget()))
            page->OnOK();
    });
    EXPECT_EQ(ZelExtDwgToPdfSettings(version, title, empty, empty, nullptr, nullptr, &shx, nullptr, nullptr,
                                     nullptr, nullptr, empty, paper, nullptr, &margin, nullptr, nullptr, nullptr,
                                     &height, &width, empty, empty, &model, nullptr, nullptr, nullptr, nullptr,
                                     nullptr, nullptr, empty, 1, "/opt", nullptr),
              1);
    // The paper goes in as "3" and comes back as the name "ISO A3", while height and width keep
    // the caller's 297 by 210.
    EXPECT_STREQ(paper, "ISO A3");
    EXPECT_STREQ(title, "Plan");
    EXPECT_EQ(shx, 1);  // SHX fonts always as geometry
    EXPECT_EQ(model, 1);
    EXPECT_DOUBLE_EQ(margin, 5.0);
    EXPECT_DOUBLE_EQ(height, 297.0);
    EXPECT_NE(QString::fromUtf8(version), QStringLiteral("PDF 1.5"));  // one of the page's two labels
}

TEST_F(Exports, TheDwgToPdfDialogWithoutItsListFilesEndsAtOnce)
{
    // No timer is set to close a dialog here, so the call has to return by itself; an open dialog
    // would hang the test.
    EXPECT_EQ(ZelExtDwgToPdf("in.txt", "out.txt", 3, "/w", "/p", 0, "", "", "", "", 0, 0, 0, 0, 0,
                             0, 0, "", "", 0, 0, 0, 0, 0, 0, 0, "", "", 0, 0, 0, 0, 0, 0, 0, "", 0),
              0);
    EXPECT_TRUE(testenv::recorder().texts().isEmpty());
}

TEST(CallerTexts, OutTextsAreCutOnACharacterAndTerminated)
{
    // The capacity is in bytes and includes the terminating zero, so a capacity of 8 leaves room
    // for seven bytes of text.
    struct Case {
        QString text;
        std::size_t capacity;
        QByteArray expected;
    };
    const Case cases[] = {
        {QStringLiteral("abc"), 8, "abc"},
        {QStringLiteral("abc"), 3, "ab"},
        {QStringLiteral("aä"), 3, "a"},  // "ä" takes two bytes, only one is left
        {QStringLiteral("aä"), 4, "a\xC3\xA4"},
        {QString(), 1, ""},
        {QString(1500, u'x'), 1024, QByteArray(1023, 'x')},
    };
    for (const Case& c : cases) {
        // One byte more than the function is told about, filled with '#', so that a write past the
        // capacity is noticed.
        QByteArray buffer(int(c.capacity) + 1, '#');
        const std::size_t n = CopyToCallerBuffer(c.text, buffer.data(), c.capacity);
        // Built from the bare pointer, the QByteArray ends at the first zero, so this compares
        // just what a C caller would read.
        EXPECT_EQ(QByteArray(buffer.constData()), c.expected) << qPrintable(c.text.left(10));
        EXPECT_EQ(n, std::size_t(c.expected.size()));
        EXPECT_EQ(buffer[int(c.capacity)], '#') << "nothing written past the capacity";
    }
    char16_t wide[3];
    // The text is three units long, "a" and a surrogate pair. With the terminator it would need
    // four, so the whole pair is dropped and the count is 1.
    EXPECT_EQ(CopyToCallerBuffer(QString::fromUtf16(u"a\U0001F600"), wide, 3), 1u);  // no lone half
    EXPECT_EQ(wide[1], u'\0');
    // The cast picks the byte form of the overloaded function; a null buffer counts as no room and
    // gives 0.
    EXPECT_EQ(CopyToCallerBuffer(QStringLiteral("x"), static_cast<char*>(nullptr), 5), 0u);
}
