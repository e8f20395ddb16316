// The program itself in batch mode, with the real start module and conversion library.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "batch_program.h"
#include "ezdxf_check.h"
#include "test_env.h"

namespace {

// The option file sets the target version; the first test looks for its code, AC1015, in the
// outputs.
QString options() { return testenv::sourceDir() + "/examples/options/dxf-r2000.opt"; }

// Checks the whole road with valid input: exit code, count line, the target version in every
// output, a check of the outputs by ezdxf, and inputs left as they were.
TEST(BatchRun, ConvertsDxfAndDwgIntoR2000Dxf)
{
    NORVANE_REQUIRE_TESTDATA(drawings);
    const QString in = testenv::testDir() + "/in";
    const QString out = testenv::testDir() + "/out";
    QDir().mkpath(in);
    QDir().mkpath(out);
    // The names cover text DXF, binary DXF and DWG. Their base names all differ, so each output
    // keeps its plain name and four files are expected.
    const QStringList names = {"sample_AC1009_ascii.dxf", "sample_AC1021_binary.dxf", "sample_AC1015.dwg",
                               "sample_AC1032.dwg"};
    std::map<QString, QByteArray> before;
    for (const QString& name : names) {
        ASSERT_TRUE(QFile::copy(drawings + "/" + name, in + "/" + name));
        before[name] = digest(in + "/" + name);
    }
    const BatchRun run = runNorvane({"-A", in, "-B", out, "-C", options()});
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains("4 of 4 drawings converted")) << run.errors.toStdString();
    // Standard error holds the program's own lines, none of Qt's warnings.
    for (const char* qtWarning : {"QStandardPaths", "propagateSizeHints", "qt.qpa", "QWidget"})
        EXPECT_FALSE(run.errors.contains(qtWarning)) << run.errors.toStdString();

    QStringList outputs;
    for (const QString& name : QDir(out).entryList({"*.dxf"}, QDir::Files))
        outputs << out + "/" + name;
    // Stops the test here if the number is wrong, since the checks below run over this list and
    // would pass on an empty one.
    ASSERT_EQ(outputs.size(), 4) << outputs.join(' ').toStdString();
    for (const QString& output : outputs) {
        QFile file(output);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // AC1015 is the version code of the R2000 format and stands in the header at the start of
        // a DXF file, so the first 4096 bytes are enough.
        const QByteArray head = file.read(4096);
        EXPECT_TRUE(head.contains("AC1015")) << output.toStdString();
    }
    EXPECT_EQ(testenv::ezdxfFailures(outputs), QStringList());
    for (const QString& name : names)
        EXPECT_EQ(digest(in + "/" + name), before[name]) << name.toStdString();
}

// One bad drawing must not stop the others: the run reports failure as a whole but still delivers
// the good output.
TEST(BatchRun, DamagedDrawingFailsAloneAndIsNamed)
{
    NORVANE_REQUIRE_TESTDATA(drawings);
    const QString in = testenv::testDir() + "/in";
    const QString out = testenv::testDir() + "/out";
    QDir().mkpath(in);
    QDir().mkpath(out);
    ASSERT_TRUE(QFile::copy(drawings + "/sample_AC1015_ascii.dxf", in + "/good.dxf"));
    {
        // The inner block closes the file at its end, so all 3000 bytes are on disk before the
        // checksum is taken and the program reads it.
        QFile damaged(in + "/damaged.dwg");
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        QFile source(drawings + "/sample_AC1018.dwg");
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        damaged.write(source.read(3000));  // cut short
    }
    const QByteArray damagedBefore = digest(in + "/damaged.dwg");
    const BatchRun run = runNorvane({"-A", in, "-B", out, "-C", options()});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.errors.contains("damaged.dwg")) << run.errors.toStdString();
    // The count gives converted against found, so the damaged drawing is part of the 2 but not of
    // the 1.
    EXPECT_TRUE(run.errors.contains("1 of 2 drawings converted")) << run.errors.toStdString();
    EXPECT_TRUE(QFile::exists(out + "/good.dxf"));
    EXPECT_EQ(digest(in + "/damaged.dwg"), damagedBefore);
}

TEST(BatchRun, UnreadableOptionFileConvertsNothing)
{
    const QString in = testenv::testDir() + "/in";
    const QString out = testenv::testDir() + "/out";
    QDir().mkpath(out);
    QDir().mkpath(in);
    // The drawing is valid, so the missing option file is the only reason for the run to fail.
    ASSERT_TRUE(QFile::copy(testenv::sourceDir() + "/examples/drawings/plan-r2000.dxf", in + "/plan.dxf"));
    const BatchRun run = runNorvane({"-A", in, "-B", out, "-C", testenv::testDir() + "/missing.opt"});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.errors.contains("missing.opt")) << run.errors.toStdString();
    EXPECT_TRUE(QDir(out).isEmpty());
}

TEST(BatchRun, ExamplesScriptConvertsEveryExample)
{
    // The script runs the program of the source tree's build/ folder, the README's build.
    const QFileInfo scriptProgram(testenv::sourceDir() + "/build/bin/Norvane");
    // Canonical paths resolve links, so a build folder reached through a link still counts as the
    // same. If the source tree holds no built program, its canonical path is empty and the test is
    // skipped.
    if (scriptProgram.canonicalFilePath() != QFileInfo(testenv::binDir() + "/Norvane").canonicalFilePath())
        GTEST_SKIP() << "this build is not the source tree's build/ folder";
    const QString out = testenv::testDir() + "/examples-out";
    QProcess script;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("NORVANE_MESSAGE_SERVICE");
    script.setProcessEnvironment(env);
    // The script takes the option file first and the output folder second.
    script.start(testenv::sourceDir() + "/scripts/convert-examples.sh",
                 {testenv::sourceDir() + "/examples/options/dxf-r2010.opt", out});
    ASSERT_TRUE(script.waitForFinished(600000));
    // Both channels are joined, so the checks below do not depend on which of them carries a
    // message.
    const QString output = QString::fromLocal8Bit(script.readAllStandardOutput() + script.readAllStandardError());
    EXPECT_EQ(script.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("Converted drawings are in " + out)) << output.toStdString();
    for (const char* qtWarning : {"QStandardPaths", "propagateSizeHints"})
        EXPECT_FALSE(output.contains(qtWarning)) << output.toStdString();
    QStringList files;
    for (const QString& name : QDir(out).entryList({"*.dxf"}, QDir::Files))
        files << out + "/" + name;
    // The number is fixed, so adding or removing an example drawing means changing it here.
    EXPECT_EQ(files.size(), 5);
    EXPECT_EQ(testenv::ezdxfFailures(files), QStringList());
}

TEST(BatchRun, MissingInputExitsNonZero)
{
    const QString out = testenv::testDir() + "/out";
    QDir().mkpath(out);
    // The option file is valid and the output folder exists, which leaves the input path as the
    // only fault.
    const BatchRun run = runNorvane({"-A", testenv::testDir() + "/nothing-here", "-B", out, "-C", options()});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.errors.contains("Die Eingabe wurde nicht gefunden")) << run.errors.toStdString();
}

}  // namespace
