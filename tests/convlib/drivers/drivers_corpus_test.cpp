// Every DXF drawing of ../shared/testdata converted end to end through the exported functions
// into every target version: by the version conversion (each kit version code) and by
// conversion runs with GUI option files written by the GUI program's settings store (each
// version switch). Each result has the version asked for; ezdxf loads a subset without audit
// errors (every version of one drawing, two binary drawings in their own version); the runs
// list each saved drawing with its three lines. Every sample converts into the DWG releases the kit
// writes; a DWG target of a release it does not write fails with the kit's error.
#include <gtest/gtest.h>

#include "exports/export_runner.h"
#include "exports/exports.h"
#include "drivers/conversion_steps.h"
#include "job/job.h"
#include "job/job_instance.h"
#include "options/library_options.h"
#include "kit/database.h"
#include "platform/textfile.h"
#include "settings/settings_writer.h"
#include "ezdxf_check.h"
#include "test_env.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <memory>
#include <vector>

namespace {

// The job's target version for a drawing version, and the option file's switch for it.
struct TargetVersion {
    kit::Version kit;
    int version;
    bool settings::ProgramOptions::*flag;
};
const TargetVersion kTargets[] = {
    {kit::Version::AC1009, 12, &settings::ProgramOptions::g_b12_14},
    {kit::Version::AC1015, 2000, &settings::ProgramOptions::g_b2000_2002},
    {kit::Version::AC1018, 2004, &settings::ProgramOptions::g_b2004_2006},
    {kit::Version::AC1021, 2007, &settings::ProgramOptions::g_b2007_2009},
    {kit::Version::AC1024, 2010, &settings::ProgramOptions::g_b2010},
    {kit::Version::AC1027, 2013, &settings::ProgramOptions::g_b2013},
    {kit::Version::AC1032, 2018, &settings::ProgramOptions::g_b2018},
};

// The option file of a DXF run into the target version (every other version switch off); the
// version the option file gives is the one of the list (2002 for the 2000 switch, and so on).
int writeOptionFile(const QString& path, const TargetVersion& target)
{
    SConversionSettings record;
    settings::ProgramOptions options;
    for (const TargetVersion& t : kTargets)
        options.*t.flag = false;
    options.g_bOriginVersion = false;
    options.g_bDWG = false;
    options.*target.flag = true;
    settings::WriteOptionFile({record, options, settings::SettingsOwner::Document}, path);
    static const int kOptionVersion[] = {12, 2002, 2006, 2009, 2010, 2013, 2018};
    return kOptionVersion[&target - kTargets];
}

// Whether the library holds the conversion step of that name.
bool stepBuilt(const char* name)
{
    for (const ConversionStepRow& row : conversionStepTable())
        if (QLatin1StringView(row.step) == QLatin1StringView(name) && row.function)
            return true;
    return false;
}

// The version an ASCII DXF names in its header ("$ACADVER"), read from the start of the file.
kit::Version savedVersion(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return kit::Version::Unknown;
    const QByteArray head = file.read(4096);
    const qsizetype at = head.indexOf("$ACADVER");
    if (at < 0)
        return kit::Version::Unknown;
    const qsizetype name = head.indexOf("AC1", at);
    return name < 0 ? kit::Version::Unknown : kit::versionFromName(QString::fromLatin1(head.mid(name, 6)));
}


class DriverCorpus : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previous = setExportJobRunner([](ZelTheigaConversion& job) { return job.RunWithoutWindow(); });
        ResetOptionGlobals(libraryOptions());
        QDir().mkpath(work);
        ZelTheigaSetPathsMultibyte(testenv::binDir().toUtf8().constData(), work.toUtf8().constData(), "");
    }
    void TearDown() override { setExportJobRunner(m_previous); }

    QString work = testenv::testDir() + QStringLiteral("/work/");

private:
    ExportJobRunner m_previous = nullptr;
};

}  // namespace

TEST_F(DriverCorpus, EveryDrawingIntoEveryVersionByTheVersionConversionAndByOptionFiles)
{
    NORVANE_REQUIRE_TESTDATA(dir);
    // The target versions of the version conversion, one for each kit version code, and the
    // version each is saved in (R12 DXF for every release before R13; 2222 keeps the drawing's).
    const struct {
        int version;
        kit::Version saved;
    } versionTargets[] = {{25, kit::Version::AC1009},   {26, kit::Version::AC1009},
                          {9, kit::Version::AC1009},    {10, kit::Version::AC1009},
                          {12, kit::Version::AC1009},   {13, kit::Version::AC1012},
                          {14, kit::Version::AC1014},   {2000, kit::Version::AC1015},
                          {2004, kit::Version::AC1018}, {2007, kit::Version::AC1021},
                          {2010, kit::Version::AC1024}, {2013, kit::Version::AC1027},
                          {2018, kit::Version::AC1032}, {2222, kit::Version::Unknown}};
    const QStringList drawings = QDir(dir).entryList({QStringLiteral("*.dxf")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(drawings.isEmpty());
    QStringList checked;  // the outputs ezdxf loads: every version of one drawing, and the
                          // oldest and newest binary drawing in their own version
    QStringList expectedList;
    for (const QString& name : drawings) {
        const QString input = QDir(dir).filePath(name);
        const kit::Version own = kit::readDrawing(input)->version();
        const QString base = QFileInfo(name).completeBaseName();
        const bool allChecked = name == u"sample_AC1015_ascii.dxf";

        for (const auto& t : versionTargets) {
            const QString output = testenv::testDir() + QStringLiteral("/%1-%2.dxf").arg(base).arg(t.version);
            ASSERT_EQ(ZelConvertDwgToVersionX(input.toUtf8().constData(), output.toUtf8().constData(),
                                              t.version, "DXF", 1, 0, 1, 0, 0, 0),
                      1)
                << name.toStdString() << " " << t.version << " "
                << testenv::recorder().texts().join(u'\n').toStdString();
            const kit::Version expected = t.saved == kit::Version::Unknown ? own : t.saved;
            EXPECT_EQ(savedVersion(output), expected) << name.toStdString() << " " << t.version;
            // Release codes before R13 all give the same R12 file: one of them is enough.
            if (allChecked && t.version != 25 && t.version != 26 && t.version != 9 && t.version != 10 &&
                t.version != 2222)
                checked << output;
        }

        // The option file's version switches, each into a folder of its own.
        for (const TargetVersion& target : kTargets) {
            const QString folder = testenv::testDir() + QStringLiteral("/options-%1/").arg(target.version);
            QDir().mkpath(folder);
            const QString optionFile = folder + QStringLiteral("rv-temp.opt");
            const int listVersion = writeOptionFile(optionFile, target);
            const QString output = folder + base + QStringLiteral(".dxf");
            if (target.kit == kit::Version::AC1009 && !stepBuilt("ZelBlockOperations")) {
                // R12 output asks for the block operations: without them the run fails.
                testenv::recorder().clear();
                EXPECT_EQ(ZelNorvaneConversion(optionFile.toUtf8().constData(), input.toUtf8().constData(),
                                               testenv::binDir().toUtf8().constData(), work.toUtf8().constData(),
                                               folder.toUtf8().constData(), 1, 0, 0, 0, 0, 1),
                          0);
                EXPECT_EQ(testenv::recorder().texts(),
                          QStringList{QStringLiteral("The conversion step ZelBlockOperations is not "
                                                     "available in this version of the program.")});
                testenv::recorder().clear();
                EXPECT_FALSE(QFileInfo::exists(output));
                QFile::remove(work + QStringLiteral("norvane-2019-cancel.tmp"));
                continue;
            }
            ASSERT_EQ(ZelNorvaneConversion(optionFile.toUtf8().constData(), input.toUtf8().constData(),
                                           testenv::binDir().toUtf8().constData(), work.toUtf8().constData(),
                                           folder.toUtf8().constData(), 1, 0, 0, 0, 0, 1),
                      1)
                << name.toStdString() << " " << testenv::recorder().texts().join(u'\n').toStdString();
            expectedList << output << QStringLiteral("DXF") << QString::number(listVersion);
            EXPECT_EQ(savedVersion(output), target.kit) << output.toStdString();
            if (target.kit == own && (name == u"sample_AC1009_binary.dxf" || name == u"sample_AC1032_binary.dxf"))
                checked << output;
        }
    }
    EXPECT_TRUE(testenv::recorder().shown().empty()) << testenv::recorder().texts().join(u'\n').toStdString();
    EXPECT_FALSE(QFileInfo::exists(work + QStringLiteral("norvane-2019-cancel.tmp")));
    EXPECT_EQ(platform::readTextLines(work + QStringLiteral("ZelmTempScriptInput.txt")), expectedList);
    const QStringList failures = testenv::ezdxfFailures(checked);
    EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
}

// DWG targets the kit writes: every sample (DXF and DWG) converted into DWG R12, 2000, 2004, 2007,
// 2010, 2013 and 2018 through the exported function reads back as a DWG of that release; what
// the DWG writer left out is told in a message per drawing, and nothing else is.
TEST_F(DriverCorpus, EverySampleIntoEveryWrittenDwgRelease)
{
    NORVANE_REQUIRE_TESTDATA(dir);
    const struct {
        int version;
        const char* code;
        kit::Version kit;
    } targets[] = {{12, "AC1009", kit::Version::AC1009}, {2000, "AC1015", kit::Version::AC1015}, {2004, "AC1018", kit::Version::AC1018},
                   {2007, "AC1021", kit::Version::AC1021}, {2010, "AC1024", kit::Version::AC1024},
                   {2013, "AC1027", kit::Version::AC1027}, {2018, "AC1032", kit::Version::AC1032}};
    const QStringList drawings = QDir(dir).entryList({QStringLiteral("*.dxf"), QStringLiteral("*.dwg")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(drawings.isEmpty());
    for (const QString& name : drawings) {
        SCOPED_TRACE(name.toStdString());
        const QString input = QDir(dir).filePath(name);
        for (const auto& t : targets) {
            SCOPED_TRACE(t.version);
            const QString output =
                testenv::testDir() + QStringLiteral("/%1-%2.dwg").arg(QFileInfo(name).completeBaseName()).arg(t.version);
            ASSERT_EQ(ZelConvertDwgToVersionX(input.toUtf8().constData(), output.toUtf8().constData(), t.version,
                                              "DWG", 1, 0, 1, 0, 0, 0),
                      1)
                << testenv::recorder().texts().join(u'\n').toStdString();
            QFile f(output);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.read(6), QByteArray(t.code));
            f.close();
            EXPECT_EQ(kit::readDrawing(output)->version(), t.kit);
        }
    }
    // The only messages tell what the DWG writer left out, drawing by drawing.
    const QRegularExpression leftOut(QStringLiteral(
        "^sample_\\w+\\.(dxf|dwg): 0 findings while reading, [1-9][0-9]* notes on saving(\n  left out by the DWG writer: [0-9]+ [^\n]+)+$"));
    for (const QString& text : testenv::recorder().texts())
        EXPECT_TRUE(leftOut.match(text).hasMatch()) << text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(work + QStringLiteral("norvane-2019-cancel.tmp")));
}

TEST_F(DriverCorpus, ADwgTargetFailsWithTheKitsErrorAndLeavesNoCancelMarker)
{
    NORVANE_REQUIRE_TESTDATA(dir);
    const QString input = QDir(dir).filePath(QStringLiteral("sample_AC1015_ascii.dxf"));
    const QString output = testenv::testDir() + QStringLiteral("/out.dwg");
    // R10 DWG is not written.
    EXPECT_EQ(ZelConvertDwgToVersionX(input.toUtf8().constData(), output.toUtf8().constData(), 10, "DWG",
                                      1, 0, 0, 0, 0, 0),
              0);
    const QStringList shown = testenv::recorder().texts();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(u"DWG")) << shown[0].toStdString();
    EXPECT_FALSE(QFileInfo::exists(output));
    EXPECT_FALSE(QFileInfo::exists(work + QStringLiteral("norvane-2019-cancel.tmp")));
}
