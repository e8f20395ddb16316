// The batch road through the program itself (Norvane -A -B -C [-D|-R]): the command line's
// errors, the option file named, the output folder named, and outputs that never overwrite an
// input, another output of the run or a file a link points to.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <map>

#include <sys/resource.h>

#include "batch_program.h"
#include "ezdxf_check.h"
#include "platform/profile.h"
#include "test_env.h"

namespace {

// Makes the parent folders first, so a caller can name a file in a folder that does not exist yet,
// such as remembered/plan.dxf. A failed open leaves this helper only: the test is marked as
// failed, but its caller runs on.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// The checksums of every file below a folder, by path: what a run must leave as it was.
std::map<QString, QByteArray> checksums(const QString& folder)
{
    // The keys are absolute paths, so files of one name in different subfolders stay apart. Two
    // maps are equal only if no file was added, removed or changed, which lets one comparison
    // check a whole folder.
    std::map<QString, QByteArray> sums;
    QDir dir(folder);
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot))
        sums[info.absoluteFilePath()] = digest(info.absoluteFilePath());
    for (const QString& sub : dir.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
        for (const auto& [path, sum] : checksums(folder + "/" + sub))
            sums[path] = sum;
    return sums;
}

// Hidden entries are listed too, so a leftover whose name starts with a dot fails a check for
// emptiness. A folder that does not exist gives an empty list as well. The sort by name lets tests
// compare with a fixed list.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

QString options() { return testenv::sourceDir() + "/examples/options/dxf-r2000.opt"; }
QString example() { return testenv::sourceDir() + "/examples/drawings/plan-r2000.dxf"; }

}  // namespace

// A command line that cannot be run ends with 2, while a run that started and failed ends with 1
// in the tests below. Callers can tell the two apart by the exit code alone.
TEST(BatchRoad, SwitchWithoutValueOrOptionFileEndsWithTheUsageLine)
{
    // This is a path without its extension: the drawing is in.dxf beside the output folder, and
    // each case adds ".dxf" itself.
    const QString in = testenv::testDir() + "/in";
    const QString out = testenv::testDir() + "/out";
    QDir().mkpath(out);
    ASSERT_TRUE(QFile::copy(example(), in + ".dxf"));
    struct Case {
        QStringList arguments;
        const char* error;
    };
    // In the fourth case "/B" after -C is read as a switch, not as a value, so B receives the
    // output folder and C is the one reported. The last case is complete except for the option
    // file, which has a message of its own because no switch lacks a value there.
    const Case cases[] = {
        {{"-A"}, "the switch -A needs a value"},
        {{"-B", out, "-C", options(), "-A"}, "the switch -A needs a value"},
        {{"-A", in + ".dxf", "-B"}, "the switch -B needs a value"},
        {{"-A", in + ".dxf", "-C", "/B", out}, "the switch -C needs a value"},
        {{"-A", in + ".dxf", "-B", out}, "a batch run needs an option file (-C)"},
    };
    for (const Case& c : cases) {
        const BatchRun run = runNorvane(c.arguments);
        EXPECT_EQ(run.exitCode, 2) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(run.errors.contains(c.error)) << run.errors.toStdString();
        EXPECT_TRUE(run.errors.contains("Usage: Norvane -A INPUT -B OUTPUT-FOLDER -C OPTIONS.opt [-D|-R]"))
            << run.errors.toStdString();
    }
    // Checked once after all cases, since the last two name a real input and a real output folder
    // and still may not write anything.
    EXPECT_TRUE(entries(out).isEmpty());
}

TEST(BatchRoad, AnInputStartingWithADashIsTheInput)
{
    const QString folder = testenv::testDir() + "/work";
    const QString out = testenv::testDir() + "/out";
    QDir().mkpath(folder);
    ASSERT_TRUE(QFile::copy(example(), folder + "/-plan.dxf"));
    const QByteArray before = digest(folder + "/-plan.dxf");
    // The input's folder is passed as the working folder so that the argument itself can begin
    // with the dash. With a folder in front of it the name would no longer look like a switch.
    const BatchRun run = runNorvane({"-A", "-plan.dxf", "-B", out, "-C", options()}, folder);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains("1 of 1 drawings converted")) << run.errors.toStdString();
    EXPECT_EQ(entries(out), QStringList{"-plan.dxf"});
    EXPECT_EQ(digest(folder + "/-plan.dxf"), before);
    EXPECT_EQ(testenv::ezdxfFailures({out + "/-plan.dxf"}), QStringList());
}

// Each case gives a valid drawing and an output folder that exists, so the option file alone can
// stop the run.
TEST(BatchRoad, OptionFileThatIsNoneConvertsNothingAndIsNamed)
{
    const QString in = testenv::testDir() + "/in";
    const QString out = testenv::testDir() + "/out";
    const QString options = testenv::testDir() + "/options";
    ASSERT_TRUE(QDir().mkpath(in) && QDir().mkpath(out) && QDir().mkpath(options));
    ASSERT_TRUE(QFile::copy(example(), in + "/plan.dxf"));
    // The local folder name hides the helper function options(), so the call needs the leading
    // colons to reach it.
    QFile good(::options());
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    const QByteArray real = good.readAll();
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* error;
    };
    // The garbage bytes carry an explicit length because they begin with a zero, at which a plain
    // conversion from the literal would stop and give an empty array. The two cuts of the real
    // file differ on purpose: 9 bytes are too few to be recognised as an option file, while a
    // quarter of it is recognised and reported as incomplete.
    const Case cases[] = {
        {"text.opt", "Dies ist keine Einstellungsdatei.\n[2010-g_bDWG]\n0\n", "keine Einstellungsdatei"},
        {"garbage.opt", QByteArray("\x00\xff\x13\x88\xfe\x01 binary\x7f", 15), "keine Einstellungsdatei"},
        {"empty.opt", QByteArray(), "keine Einstellungsdatei"},
        {"cut-header.opt", real.left(9), "keine Einstellungsdatei"},
        {"truncated.opt", real.left(real.size() / 4), "unvollständig"},
    };
    // Taken once before the loop, as no case may change the input folder.
    const auto before = checksums(in);
    for (const Case& c : cases) {
        const QString path = options + "/" + c.name;
        writeBytes(path, c.bytes);
        const BatchRun run = runNorvane({"-A", in, "-B", out, "-C", path});
        EXPECT_EQ(run.exitCode, 1) << c.name;
        EXPECT_TRUE(run.errors.contains(path)) << run.errors.toStdString();
        EXPECT_TRUE(run.errors.contains(QString::fromUtf8(c.error))) << run.errors.toStdString();
        EXPECT_TRUE(entries(out).isEmpty()) << c.name;
    }
    EXPECT_EQ(checksums(in), before);
}

TEST(BatchRoad, TheOptionFileLookedForIsNamedByItsOwnName)
{
    const QString in = testenv::testDir() + "/in";
    const QString out = testenv::testDir() + "/out";
    const QString dotted = testenv::testDir() + "/dir.v2";
    ASSERT_TRUE(QDir().mkpath(in) && QDir().mkpath(dotted));
    ASSERT_TRUE(QFile::copy(example(), in + "/plan.dxf"));

    // A dot in a folder's name is no extension: "dir.v2/optionen" is read as "dir.v2/optionen.opt".
    ASSERT_TRUE(QFile::copy(options(), dotted + "/optionen.opt"));
    // The output folder was not created above, so this run also has to make it.
    BatchRun run = runNorvane({"-A", in, "-B", out, "-C", dotted + "/optionen"});
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(entries(out), QStringList{"plan.dxf"});

    // "optionen.txt" exists, "optionen.opt" beside it does not: the message says which was looked for.
    ASSERT_TRUE(QFile::copy(options(), in + "/../optionen.txt"));
    // The text file lies one level above the input folder, because that whole folder is the input
    // of the run. Absolute paths are built for both names since the messages are searched for
    // them.
    const QString text = QFileInfo(in + "/../optionen.txt").absoluteFilePath();
    const QString looked = QFileInfo(in + "/../optionen.opt").absoluteFilePath();
    // Removes the first run's plan.dxf, without which the check for an empty folder after the
    // failing run would prove nothing.
    QDir(out).removeRecursively();
    run = runNorvane({"-A", in, "-B", out, "-C", text});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.contains("Datei " + looked + " nicht gefunden")) << run.errors.toStdString();
    // The message has to hold both names: the file that was looked for and the one the user typed.
    EXPECT_TRUE(run.errors.contains(text)) << run.errors.toStdString();
    EXPECT_TRUE(entries(out).isEmpty());

    // With "optionen.opt" beside it, that file is read, and the run says so.
    ASSERT_TRUE(QFile::copy(options(), looked));
    run = runNorvane({"-A", in, "-B", out, "-C", text});
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains("Zur Angabe " + text + " wird die Einstellungsdatei " + looked + " gelesen."))
        << run.errors.toStdString();
    EXPECT_EQ(entries(out), QStringList{"plan.dxf"});
}

TEST(BatchRoad, TheOutputFolderNamedIsTheOneWritten)
{
    const QString in = testenv::testDir() + "/in";
    ASSERT_TRUE(QDir().mkpath(in));
    ASSERT_TRUE(QFile::copy(example(), in + "/plan.dxf"));
    // The folder an earlier run remembered holds a drawing of the same name: never touched.
    const QString remembered = testenv::testDir() + "/remembered";
    writeBytes(remembered + "/plan.dxf", "an earlier output\n");
    platform::ProfileStore().writeString("Settings", "Norvane-2020-InitPath", remembered);
    // The sums of both folders go into one map. Their keys are absolute paths, so in/plan.dxf and
    // remembered/plan.dxf do not displace each other.
    auto before = checksums(in);
    before.merge(checksums(remembered));

    // A folder that does not exist (two levels), and one whose name holds "programme".
    for (const QString& out : {testenv::testDir() + "/new/out", testenv::testDir() + "/Programmentwurf"}) {
        const BatchRun run = runNorvane({"-A", in, "-B", out, "-C", options()});
        EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
        EXPECT_EQ(entries(out), QStringList{"plan.dxf"}) << out.toStdString();
        EXPECT_EQ(testenv::ezdxfFailures({out + "/plan.dxf"}), QStringList());
    }
    for (const auto& [path, sum] : before)
        EXPECT_EQ(digest(path), sum) << path.toStdString();

    // The program's own folder is refused, named, and nothing is created there.
    const QString inProgram = testenv::binDir() + "/batch-road-target-" + QString::number(QCoreApplication::applicationPid());
    // The process id in the folder's name keeps two test runs at the same time from seeing each
    // other's target.
    const BatchRun refused = runNorvane({"-A", in, "-B", inProgram, "-C", options()});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.errors.contains(inProgram)) << refused.errors.toStdString();
    EXPECT_FALSE(QFileInfo::exists(inProgram));

    // A folder that cannot be made is named.
    writeBytes(testenv::testDir() + "/file", "x");
    // "file" is a plain file, so no folder can be made below it whatever rights the user has. A
    // folder without write permission would not stop every user.
    const BatchRun impossible = runNorvane({"-A", in, "-B", testenv::testDir() + "/file/out", "-C", options()});
    EXPECT_EQ(impossible.exitCode, 1);
    EXPECT_TRUE(impossible.errors.contains(testenv::testDir() + "/file/out")) << impossible.errors.toStdString();
    // Checked again after the two refused targets: a run that cannot use the folder named must not
    // fall back on the remembered one, where a drawing of the same name lies.
    EXPECT_EQ(digest(remembered + "/plan.dxf"), before.at(remembered + "/plan.dxf"));
}

TEST(BatchRoad, OutputsOfOneNameNeverOverwriteEachOtherAndDeleteKeepsNoLostDrawing)
{
    NORVANE_REQUIRE_TESTDATA(drawings);
    const QString in = testenv::testDir() + "/in";
    const QString out = testenv::testDir() + "/out";
    ASSERT_TRUE(QDir().mkpath(in));
    // Both inputs have the base name "plan" and become DXF, so both ask for the output name
    // plan.dxf.
    ASSERT_TRUE(QFile::copy(drawings + "/sample_AC1018.dwg", in + "/plan.dwg"));
    ASSERT_TRUE(QFile::copy(drawings + "/sample_AC1009_ascii.dxf", in + "/plan.dxf"));
    const QByteArray dwg = digest(in + "/plan.dwg");
    const QByteArray dxf = digest(in + "/plan.dxf");
    // A file of the output folder that is no output of the run stays as it was.
    writeBytes(out + "/notes.txt", "kept\n");

    // -R keeps each input as a copy; both outputs are there, each under its own name.
    BatchRun run = runNorvane({"-A", in, "-B", out, "-C", options(), "-R"});
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains("2 of 2 drawings converted")) << run.errors.toStdString();
    // The list is in name order, where "-" sorts before ".", so plan-2.dxf stands ahead of
    // plan.dxf. The test does not fix which input receives the number.
    EXPECT_EQ(entries(out), QStringList({"notes.txt", "plan-2.dxf", "plan.dxf"}));
    EXPECT_TRUE(run.errors.contains("plan-2.dxf, since plan.dxf is the output of")) << run.errors.toStdString();
    // Two drawings, not one saved twice.
    EXPECT_NE(digest(out + "/plan.dxf"), digest(out + "/plan-2.dxf"));
    EXPECT_EQ(testenv::ezdxfFailures({out + "/plan.dxf", out + "/plan-2.dxf"}), QStringList());
    // With -R the last letter of the extension gives way to an underscore, so plan.dwg becomes
    // plan.dw_ and plan.dxf becomes plan.dx_. The bytes have to be those of the input.
    EXPECT_EQ(entries(in), QStringList({"plan.dw_", "plan.dx_"}));
    EXPECT_EQ(digest(in + "/plan.dw_"), dwg);
    EXPECT_EQ(digest(in + "/plan.dx_"), dxf);

    // A second run into the same folder with -D: the earlier outputs are replaced by the same
    // drawings, and the inputs go only because each has its own output.
    ASSERT_TRUE(QFile::rename(in + "/plan.dw_", in + "/plan.dwg"));
    ASSERT_TRUE(QFile::rename(in + "/plan.dx_", in + "/plan.dxf"));
    run = runNorvane({"-A", in, "-B", out, "-C", options(), "-D"});
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    // There is no plan-3.dxf: a number is added only against another output of the same run, and
    // files left by the earlier run under these names are replaced.
    EXPECT_EQ(entries(out), QStringList({"notes.txt", "plan-2.dxf", "plan.dxf"}));
    EXPECT_NE(digest(out + "/plan.dxf"), digest(out + "/plan-2.dxf"));
    EXPECT_EQ(digest(out + "/notes.txt"), QCryptographicHash::hash("kept\n", QCryptographicHash::Sha256));
    EXPECT_TRUE(entries(in).isEmpty());
}

TEST(BatchRoad, AnOutputThatIsALinkIsReplacedNotWrittenThrough)
{
    const QString in = testenv::testDir() + "/in";
    const QString out = testenv::testDir() + "/out";
    ASSERT_TRUE(QDir().mkpath(in) && QDir().mkpath(out));
    ASSERT_TRUE(QFile::copy(example(), in + "/haus.dxf"));
    const QString elsewhere = testenv::testDir() + "/elsewhere.dxf";
    writeBytes(elsewhere, "a file outside the output folder\n");
    // The link has exactly the name that the output of haus.dxf will get, so the save meets it.
    ASSERT_TRUE(QFile::link(elsewhere, out + "/haus.dxf"));
    const QByteArray before = digest(elsewhere);
    const BatchRun run = runNorvane({"-A", in, "-B", out, "-C", options()});
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    // Opening the output path for writing would follow the link and change this outside file. It
    // stays as it was only if the link itself is replaced.
    EXPECT_EQ(digest(elsewhere), before);
    EXPECT_FALSE(QFileInfo(out + "/haus.dxf").isSymLink());
    EXPECT_EQ(testenv::ezdxfFailures({out + "/haus.dxf"}), QStringList());
}

TEST(BatchRoad, UpperCaseNamesKeepTheirCaseAndNoDrawingIsSaidWhy)
{
    const QString in = testenv::testDir() + "/in";
    const QString out = testenv::testDir() + "/out";
    ASSERT_TRUE(QDir().mkpath(in));
    ASSERT_TRUE(QFile::copy(example(), in + "/PLAN.DXF"));
    BatchRun run = runNorvane({"-A", in + "/PLAN.DXF", "-B", out, "-C", options()});
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    // The extension keeps its case too: the output is PLAN.DXF, not PLAN.dxf.
    EXPECT_EQ(entries(out), QStringList{"PLAN.DXF"});

    // The command line is complete here, so a file that is no drawing counts as a failed run with
    // exit code 1 and not as a usage error with 2.
    writeBytes(in + "/plan.txt", "no drawing\n");
    run = runNorvane({"-A", in + "/plan.txt", "-B", out, "-C", options()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.contains(in + "/plan.txt")) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains("no drawing")) << run.errors.toStdString();
}

TEST(BatchRoad, AFullDiskGivesTheSystemsReasonAndLeavesNothingBehind)
{
    NORVANE_REQUIRE_TESTDATA(drawings);
    const QString in = testenv::testDir() + "/in";
    const QString out = testenv::testDir() + "/out";
    ASSERT_TRUE(QDir().mkpath(in) && QDir().mkpath(out));
    // The sample has to be large enough that its output passes 512 KiB, otherwise the limit set
    // below is never reached and the save succeeds.
    ASSERT_TRUE(QFile::copy(drawings + "/sample_AC1018_ascii.dxf", in + "/big.dxf"));
    const QByteArray before = digest(in + "/big.dxf");
    // The program may write no file larger than 512 KiB: the system takes the drawing in part,
    // then refuses the rest, as a disk that fills up during the save does.
    QProcess process;
    // The process is set up by hand because runNorvane offers no way to run code in the child
    // before the program starts.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.remove("NORVANE_MESSAGE_SERVICE");
    process.setProcessEnvironment(env);
    // The modifier runs in the child process before the program is loaded, so the limit does not
    // touch the test itself. Both the ignored signal and the limit survive the start of the
    // program. Without ignoring SIGXFSZ the system would end the program at the first write past
    // the limit, where the test needs that write to fail with EFBIG.
    process.setChildProcessModifier([] {
        ::signal(SIGXFSZ, SIG_IGN);
        // Soft and hard limit are the same 524288 bytes.
        const rlimit limit{512 * 1024, 512 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    process.start(testenv::binDir() + "/Norvane", {"-A", in, "-B", out, "-C", options()});
    ASSERT_TRUE(process.waitForFinished(600000));
    const QString errors = QString::fromLocal8Bit(process.readAllStandardError());
    EXPECT_EQ(process.exitCode(), 1) << errors.toStdString();
    // The expected text is the output path, a colon and the system's wording for EFBIG, built with
    // the same strerror call so that it does not depend on one fixed phrase.
    EXPECT_TRUE(errors.contains(out + "/big.dxf: " + QString::fromLocal8Bit(std::strerror(EFBIG))))
        << errors.toStdString();
    EXPECT_FALSE(errors.contains("Unknown error")) << errors.toStdString();
    // The part written before the refusal must be gone, under the final name and under any
    // temporary one.
    EXPECT_TRUE(entries(out).isEmpty()) << entries(out).join(' ').toStdString();
    EXPECT_EQ(digest(in + "/big.dxf"), before);
}
