// The defaults a job starts with and the reset between runs.
#include <gtest/gtest.h>

#include "job/job.h"
#include "job/job_instance.h"
#include "options/library_options.h"

#include <QSet>
#include <QVariant>

namespace {

// A job with a store of its own, so tests do not share the library's.
struct TestJob {
    LibraryOptions store;
    ZelTheigaConversion job{&store};
};

}  // namespace

TEST(JobSettings, AFreshJobCarriesTheDefaultsOfAJob)
{
    TestJob t;
    ZelTheigaConversion& job = t.job;
    EXPECT_EQ(job.m_iLanguage, 3);
    EXPECT_EQ(job.m_iOutputVersion, 2002);
    EXPECT_EQ(job.m_strOutputKind, u"DWG");
    EXPECT_EQ(job.JobMode, 0);
    EXPECT_FALSE(job.m_bFailed);
    EXPECT_FALSE(job.m_bUserBreak);
    EXPECT_FALSE(job.m_bSilent);
    EXPECT_FALSE(job.m_bAudit);
}

TEST(JobSettings, TheLibrarysJobObjectIsBuiltAtLoadWithItsDefaultsAndTexts)
{
    const ZelTheigaConversion& job = TheJob();  // built before main, with the other statics
    EXPECT_EQ(job.m_iLanguage, 3);
    EXPECT_EQ(job.m_iOutputVersion, 2002);
    EXPECT_EQ(job.m_strOutputKind, u"DWG");
    const QList<struktTranslation>* records =
        job.m_Translation.sectionRecords(QStringLiteral("IDD_DWGTOPDF1"));
    ASSERT_NE(records, nullptr);
    EXPECT_FALSE(records->isEmpty());
}

TEST(JobSettings, ResetGivesTheValuesLaterStepsRelyOn)
{
    TestJob t;
    ZelTheigaConversion& job = t.job;
    // Spoil everything the table names, then reset.
    job.m_bFailed = job.m_bUserBreak = job.m_bSilent = job.m_bAudit = true;
    job.m_iLanguage = 1;
    job.m_iOutputVersion = 2018;
    job.m_strOutputKind = QStringLiteral("DXF");
    job.JobMode = 8008;
    job.m_strInputFile = job.m_strOutputFile = QStringLiteral("x");
    job.m_strProgramPath = job.m_strWorkPath = job.m_strProtocolFolder = QStringLiteral("/x/");
    job.m_bPrototypeFile = true;
    job.m_strPrototypeFile = QStringLiteral("p.dwg");
    job.m_bScriptJob = job.m_bCtbRead = job.m_bCtbWrite = job.m_bAnalysis = true;
    job.m_bReadOptionFile = true;
    job.m_strOptionFile = QStringLiteral("o.opt");
    job.m_bTranslate = true;
    job.m_bHatchesToBack = job.m_bRegisterApp = job.m_bQRCode = true;
    job.m_b07_polyline = true;
    job.m_b07_line = false;
    job.m_d02_CleanUpPolyTol = 5;
    job.m_i18_tiefe = 5;
    // Values of the option store's own defaults, which a job reset does not give.
    job.m_b01_AuditFile = true;
    job.m_i03_Trap_Count = 10;
    job.m_i17_editx = 36000;
    job.m_i17_editR = job.m_i17_editG = job.m_i17_editB = 255;
    job.m_i18_editdpi = 300;
    job.m_str16_DOS = QStringLiteral("Windows");
    job.m_b11_Watermark = true;
    job.m_arrColorChangeOld = {1, 2};
    job.m_arrLayerOld = QStringList{QStringLiteral("A")};
    job.m_bPolylineOptions = true;
    job.m_bProtoName = true;
    job.m_strProtoName = QStringLiteral("proto.dwg");
    job.ResetSettings();

    struct Case {
        const char* field;
        QVariant value;
        QVariant expected;
    };
    const Case cases[] = {
        {"failure flag", job.m_bFailed, false},
        {"user-break flag", job.m_bUserBreak, false},
        {"silent switch", job.m_bSilent, false},
        {"audit switch", job.m_bAudit, false},
        {"language id", job.m_iLanguage, 3},
        {"target version", job.m_iOutputVersion, 2002},
        {"output kind", job.m_strOutputKind, QStringLiteral("DWG")},
        {"job mode", job.JobMode, 0},
        {"input path", job.m_strInputFile, QString()},
        {"output path", job.m_strOutputFile, QString()},
        {"step work folder", job.m_strWorkPath, QString()},
        {"step program folder", job.m_strProgramPath, QString()},
        {"protocol folder", job.m_strProtocolFolder, QString()},
        {"driver's prototype switch", job.m_bPrototypeFile, false},
        {"driver's prototype path", job.m_strPrototypeFile, QString()},
        {"script job", job.m_bScriptJob, false},
        {"CTB read", job.m_bCtbRead, false},
        {"CTB write", job.m_bCtbWrite, false},
        {"analysis", job.m_bAnalysis, false},
        {"option-file switch", job.m_bReadOptionFile, false},
        {"option-file path", job.m_strOptionFile, QString()},
        {"translation switch", job.m_bTranslate, false},
        {"hatches to back", job.m_bHatchesToBack, false},
        {"registered application", job.m_bRegisterApp, false},
        {"QR code", job.m_bQRCode, false},
        {"early polyline explode", job.m_bPolylineOptions, false},
        {"audit of the file", job.m_b01_AuditFile, false},
        {"clean-up tolerance", job.m_d02_CleanUpPolyTol, 0.001},
        {"clean-up vertex count", job.m_d02_CleanUpPolyN, 10000},
        {"trap count", job.m_i03_Trap_Count, 0},
        {"scale factor", job.m_d04_ScaleXYZ, 1.0},
        {"polyline tolerance", job.m_d05_PolyToLine, 0.001},
        {"contour tolerance x", job.m_d06_tolx, 0.001},
        {"contour tolerance y", job.m_d06_toly, 0.001},
        {"duplicate tolerance", job.m_d07_tolerance, 0.001},
        {"duplicate lines", job.m_b07_line, true},
        {"duplicate circles", job.m_b07_circle, true},
        {"duplicate solids", job.m_b07_solid, true},
        {"duplicate arcs", job.m_b07_arc, true},
        {"duplicates to layer", job.m_b07_layer, true},
        {"duplicate polylines", job.m_b07_polyline, false},
        {"duplicate blocks", job.m_b07_block, false},
        {"duplicate layer", job.m_str07_layer, QStringLiteral("morvex-purged")},
        {"text height factor", job.m_d08_ScaleTextH, 1.0},
        {"text width factor", job.m_d08_ScaleTextB, 1.0},
        {"uniform colour", job.m_i13_UniformColor, 7},
        {"by-layer colour number", job.m_i13_ByLayerNo, 1},
        {"source code page", job.m_str16_DOS, QString()},
        {"raster width", job.m_i17_editx, 0},
        {"raster height", job.m_i17_edity, 0},
        {"raster red", job.m_i17_editR, 0},
        {"raster green", job.m_i17_editG, 0},
        {"raster blue", job.m_i17_editB, 0},
        {"image width", job.m_i18_editx, 10000},
        {"image height", job.m_i18_edity, 10000},
        {"image dpi", job.m_i18_editdpi, 0},
        {"image colour depth", job.m_i18_tiefe, 24},
        {"image layouts", job.m_b18_layout, true},
        {"image extents", job.m_b18_ext, true},
        {"watermark", job.m_b11_Watermark, false},
        {"prototype switch", job.m_bProtoName, false},
        {"prototype path", job.m_strProtoName, QString()},
        {"colour change list", qsizetype(job.m_arrColorChangeOld.size()), qsizetype(0)},
        {"old layer list", qsizetype(job.m_arrLayerOld.size()), qsizetype(0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.value, c.expected) << c.field;
}

TEST(JobSettings, ResetLeavesTheRunsFoldersWatermarkAndKitStateAlone)
{
    TestJob t;
    ZelTheigaConversion& job = t.job;
    job.m_strProgramFolder = QStringLiteral("/prog/");
    job.m_strWorkFolder = QStringLiteral("/work/");
    job.m_strOutputFolder = QStringLiteral("/out/");
    job.m_strConvertedList = QStringLiteral("/work/ZelmTempScriptInput.txt");
    job.m_strCtbText = QStringLiteral("/work/ZelTempCTBfile.txt");
    job.m_str11_Watermark = QStringLiteral("logo.png");
    job.m_str11_Layer = QStringLiteral("WM");
    job.m_i11_Watermark = 4;
    job.m_b11_SecureMark = true;
    job.m_bDWGrepair = true;
    job.m_bKitStarted = true;
    job.setLimit(7);
    job.m_nMeterCount = 3;
    job.ResetSettings();

    EXPECT_EQ(job.m_strProgramFolder, u"/prog/");
    EXPECT_EQ(job.m_strWorkFolder, u"/work/");
    EXPECT_EQ(job.m_strOutputFolder, u"/out/");
    EXPECT_EQ(job.m_strConvertedList, u"/work/ZelmTempScriptInput.txt");
    EXPECT_EQ(job.m_strCtbText, u"/work/ZelTempCTBfile.txt");
    EXPECT_EQ(job.m_str11_Watermark, u"logo.png");
    EXPECT_EQ(job.m_str11_Layer, u"WM");
    EXPECT_EQ(job.m_i11_Watermark, 4);
    EXPECT_TRUE(job.m_b11_SecureMark);
    EXPECT_TRUE(job.m_bDWGrepair);
    EXPECT_TRUE(job.m_bKitStarted);
    EXPECT_EQ(job.m_nMeterLimit, 7);
    EXPECT_EQ(job.m_nMeterCount, 3);
}

// Every job member the option store names as the member it feeds exists in the job, so the run
// functions can copy every entry.
TEST(JobSettings, EveryStoreEntryHasItsJobMember)
{
    static const char* const kJobMembers[] = {
#define JOB_SWITCH(name, reset, how) #name,
#define JOB_INT(name, reset, how) #name,
#define JOB_NUMBER(name, reset, how) #name,
#define JOB_TEXT(name, reset, how) #name,
#define JOB_INT_LIST(name) #name,
#define JOB_NUMBER_LIST(name) #name,
#define JOB_TEXT_LIST(name) #name,
#include "job/job_settings.def"
#undef JOB_SWITCH
#undef JOB_INT
#undef JOB_NUMBER
#undef JOB_TEXT
#undef JOB_INT_LIST
#undef JOB_NUMBER_LIST
#undef JOB_TEXT_LIST
    };
    QSet<QString> members;
    for (const char* name : kJobMembers)
        EXPECT_FALSE(members.contains(QLatin1String(name))) << name << " is declared twice";
    for (const char* name : kJobMembers)
        members.insert(QLatin1String(name));

    for (const LibraryOptionEntry& entry : libraryOptionEntries()) {
        const QString feeds = QString::fromLatin1(entry.jobMember);
        for (const QString& member : feeds.split(u',', Qt::SkipEmptyParts)) {
            const QString name = member.trimmed();
            if (name.startsWith(u"m_") || name == u"JobMode") {
                EXPECT_TRUE(members.contains(name)) << entry.name << " feeds " << name.toStdString();
            }
        }
    }
}
