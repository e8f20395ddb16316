// Conversion and analysis passes shared out to worker processes: the files the GUI program reads
// afterwards are those of one process handling the drawings in the map's order (also after a
// user's cancel in a drawing's job window), a cancel marker written during a conversion stops
// every worker, and the merge of the pass files follows the rules of each file.
#include <gtest/gtest.h>

#include "startmodule/map_file.h"
#include "pass_files.h"
#include "platform/profile.h"
#include "platform/textfile.h"
#include "save_fixture.h"
#include "startmodule/start_module.h"
#include "test_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>

#include <csignal>
#include <functional>
#include <fcntl.h>
#include <unistd.h>

namespace {

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(absent)");
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

void setProcessCount(int count)
{
    ASSERT_TRUE(platform::ProfileStore().writeString(QStringLiteral("Settings"), QStringLiteral("ConversionProcesses"),
                                                     QString::number(count)));
}

// The GUI option file of the program folder with the target switched to R2000 DXF.
void writeR2000DxfOptions(const QString& path)
{
    bool ok = false;
    QStringList lines = platform::readTextLines(testenv::binDir() + "/default.opt", &ok);
    ASSERT_TRUE(ok);
    for (const auto& [key, value] : {std::pair{"[2010-g_bDWG]", "0"}, {"[2010-g_b2010]", "0"},
                                     {"[2010-g_b2013]", "0"}, {"[2010-g_b2000_2002]", "1"}}) {
        const qsizetype i = lines.indexOf(QLatin1StringView(key));
        ASSERT_GE(i, 0) << key;
        lines[i + 1] = QLatin1StringView(value);
    }
    ASSERT_TRUE(platform::writeTextLines(path, lines, platform::TextWriteMode::Utf16LE, true));
}

const QByteArray kGoodDrawing = QByteArray::fromStdString(savetest::R12Parts().text());
const QByteArray kDamagedDrawing = "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\nnot a number\n";

// The pass files the GUI program reads in the temp folder.
const char* const kPassFiles[] = {"ZelmTempScriptInput.txt", "ZelTempTranslationCount.tmp", "norvane-2019-cancel.tmp",
                                  "Layer-Conversion-report.txt"};

struct Folders {
    QString temp = testenv::testDir() + "/temp/";
    QString in = testenv::testDir() + "/in/";
    QString out = testenv::testDir() + "/out/";
    Folders()
    {
        for (const QString& folder : {temp, in, in + "other/", out})
            QDir().mkpath(folder);
    }
    QString map() const { return launcher::MapFilePath(temp); }
    bool writeMap(const QStringList& inputs, const QStringList& outputs) const
    {
        return launcher::WriteMapFile(map(), launcher::ConversionMap(temp + "dateien.xwi", temp + "rv-temp.opt", 1, 2000,
                                                                     14, out, temp, temp, testenv::binDir(), false,
                                                                     true, inputs, outputs));
    }
};

struct Pass {
    int result = -1;
    std::vector<unsigned char> outcomes;
    QStringList lines;           // the per-drawing lines, in the order printed
    QList<QByteArray> files;     // the pass files, as kPassFiles
    QStringList outputs;         // the files of the output folder
    QString errors;              // standard error of a host process
};

// Calls the module with the map of the folders, standard error caught in a file.
Pass callModule(const Folders& f)
{
    const QString errors = testenv::testDir() + "/stderr.txt";
    std::fflush(stderr);
    const int saved = dup(2);
    const int fd = open(QFile::encodeName(errors).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, 2);
    close(fd);
    Pass pass;
    pass.result = ZelDwgRelayStartConversionODA(reinterpret_cast<const char16_t*>(f.map().utf16()), u"test", 1, 0);
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    pass.outcomes.resize(std::size_t(ZelDwgRelayLastOutcomes(nullptr, 0)));
    ZelDwgRelayLastOutcomes(pass.outcomes.data(), int(pass.outcomes.size()));
    for (const QString& line : QString::fromLocal8Bit(bytesOf(errors)).split(u'\n'))
        if (line.startsWith(u"converted ") || line.startsWith(u"analysed ") || line.startsWith(u"FAILED "))
            pass.lines.append(line);
    return pass;
}

// A pass of the folders' map: the pass files and outputs of an earlier one removed, the module
// called, and what the pass left taken.
Pass runPass(const Folders& f, const std::function<Pass()>& call = {})
{
    for (const char* name : kPassFiles)
        QFile::remove(f.temp + name);
    QDir(f.out).removeRecursively();
    QDir().mkpath(f.out);
    Pass pass = call ? call() : callModule(f);
    for (const char* name : kPassFiles)
        pass.files.append(bytesOf(f.temp + name));
    pass.outputs = QDir(f.out).entryList(QDir::Files, QDir::Name);
    return pass;
}

// Calls the module from a host process with the environment given.
Pass callHost(const Folders& f, const QProcessEnvironment& env)
{
    QProcess host;
    host.setProcessEnvironment(env);
    host.start(QStringLiteral(RELAY_HOST), {f.map(), QStringLiteral("batch")});
    Pass pass;
    if (!host.waitForFinished(300000))
        return pass;
    pass.result = host.exitCode() == 0 ? 1 : 0;
    for (const QByteArray& outcome : host.readAllStandardOutput().split('\n'))
        if (!outcome.isEmpty())
            pass.outcomes.push_back(outcome == "1" ? 1 : 0);
    pass.errors = QString::fromLocal8Bit(host.readAllStandardError());
    for (const QString& line : pass.errors.split(u'\n'))
        if (line.startsWith(u"converted ") || line.startsWith(u"FAILED "))
            pass.lines.append(line);
    return pass;
}

// Every file of the temp folder but the map, by name.
QMap<QString, QByteArray> tempFiles(const Folders& f)
{
    QMap<QString, QByteArray> files;
    for (const QString& name : QDir(f.temp).entryList(QDir::Files | QDir::Hidden))
        if (f.temp + name != f.map())
            files.insert(name, bytesOf(f.temp + name));
    return files;
}

// A pass of many small drawings carried out by a host process of the module, followed until it
// reported its first drawing.
class HostedPass : public testing::Test {
protected:
    void start(int processes, int drawings)
    {
        setProcessCount(processes);
        writeR2000DxfOptions(f.temp + "rv-temp.opt");
        QFile::remove(f.temp + "norvane-2019-cancel.tmp");
        QDir(f.out).removeRecursively();
        QDir().mkpath(f.out);
        inputs.clear();
        outputs.clear();
        for (int i = 0; i < drawings; ++i) {
            inputs.append(f.in + QStringLiteral("d%1.dxf").arg(i, 3, 10, QLatin1Char('0')));
            writeBytes(inputs.last(), kGoodDrawing);
            outputs.append(f.out + QFileInfo(inputs.last()).fileName());
        }
        ASSERT_TRUE(f.writeMap(inputs, outputs));

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("NORVANE_MESSAGE_SERVICE"));
        host.setProcessEnvironment(env);
        host.start(QStringLiteral(RELAY_HOST), {f.map(), QStringLiteral("batch")});
        host.setReadChannel(QProcess::StandardError);
        errors.clear();
        while (!errors.contains("converted ") && host.waitForReadyRead(120000))
            errors += host.readAllStandardError();
        ASSERT_TRUE(errors.contains("converted ")) << errors.toStdString();
    }

    // Waits for the host to end; its outcome of each input.
    QList<QByteArray> finish()
    {
        EXPECT_TRUE(host.waitForFinished(300000));
        errors += host.readAllStandardError();
        return host.readAllStandardOutput().split('\n');
    }

    const Folders f;
    QStringList inputs, outputs;
    QProcess host;
    QByteArray errors;
};

}  // namespace

TEST(WorkerPass, WorkersLeaveWhatOneProcessLeaves)
{
    // Plain output names, and output names with a prefix the module gives them after saving.
    for (const QString& prefix : {QString(), QStringLiteral("X-")}) {
        SCOPED_TRACE(prefix.toStdString());
        const Folders f;
        writeR2000DxfOptions(f.temp + "rv-temp.opt");
        QStringList inputs, outputs;
        for (const char* name : {"a", "b", "c", "d", "e", "f", "g"}) {
            inputs.append(f.in + name + ".dxf");
            writeBytes(inputs.last(), name == std::string("c") ? kDamagedDrawing : kGoodDrawing);
            outputs.append(f.out + prefix + name + ".dxf");
        }
        // A second drawing named like the first one: it gets a name of its own, never the first
        // one's output.
        inputs.append(f.in + "other/a.dxf");
        writeBytes(inputs.last(), kGoodDrawing + "0\n");
        outputs.append(f.out + prefix + "a.dxf");
        ASSERT_TRUE(f.writeMap(inputs, outputs));

        setProcessCount(1);
        const Pass one = runPass(f);
        const QByteArray lastOutput = bytesOf(f.out + prefix + "a.dxf");
        setProcessCount(3);
        const Pass three = runPass(f);

        EXPECT_EQ(one.result, 0);
        EXPECT_EQ(one.outcomes, (std::vector<unsigned char>{1, 1, 0, 1, 1, 1, 1, 1}));
        EXPECT_EQ(three.result, one.result);
        EXPECT_EQ(three.outcomes, one.outcomes);
        EXPECT_EQ(three.lines, one.lines);
        EXPECT_EQ(one.lines.size(), 8);
        for (std::size_t i = 0; i < std::size(kPassFiles); ++i)
            EXPECT_EQ(three.files[qsizetype(i)], one.files[qsizetype(i)]) << kPassFiles[i];
        EXPECT_EQ(three.outputs, one.outputs);
        EXPECT_EQ(bytesOf(f.out + prefix + "a.dxf"), lastOutput);  // the same drawing saved first
        EXPECT_TRUE(bytesOf(f.out + prefix + "a-2.dxf").contains("AC1015"));
        // The list names every saved drawing once per saving, in the map's order.
        const QStringList listed = platform::readTextLines(f.temp + "ZelmTempScriptInput.txt");
        ASSERT_EQ(listed.size(), 21);
        EXPECT_EQ(listed[0], f.out + prefix + "a.dxf");
        EXPECT_EQ(listed[6], f.out + prefix + "d.dxf");
        EXPECT_EQ(listed[18], f.out + prefix + "a-2.dxf");
        // The failed drawing is no cancel: the drawings after it were converted.
        EXPECT_FALSE(QFileInfo::exists(f.temp + "norvane-2019-cancel.tmp"));
        // No worker folder is left behind.
        EXPECT_EQ(QDir(f.temp).entryList({"norvane-worker-*"}, QDir::Dirs), QStringList());
    }
}

TEST_F(HostedPass, CancelMarkerStopsEveryWorker)
{
    for (const int processes : {1, 3}) {
        SCOPED_TRACE(processes);
        constexpr int kDrawings = 120;
        // Once the first drawing is reported, the marker is written.
        ASSERT_NO_FATAL_FAILURE(start(processes, kDrawings));
        ASSERT_TRUE(platform::writeTextLines(f.temp + "norvane-2019-cancel.tmp", {"cancel"},
                                             platform::TextWriteMode::Utf16LE, true));
        const QList<QByteArray> outcomes = finish();
        EXPECT_EQ(host.exitCode(), 1);

        // The drawings converted before the pass stopped form the start of the map; the others
        // are reported as not reached (2).
        int converted = 0;
        while (converted < kDrawings && outcomes.value(converted) == "1")
            ++converted;
        EXPECT_GE(converted, 1);
        EXPECT_LT(converted, kDrawings);
        for (int i = converted; i < kDrawings; ++i)
            EXPECT_EQ(outcomes.value(i), "2") << i;
        EXPECT_TRUE(errors.contains("FAILED " + inputs.last().toUtf8() + ": the pass was cancelled"))
            << errors.toStdString();

        // What was converted stays listed, in order; the marker stays.
        const QStringList listed = platform::readTextLines(f.temp + "ZelmTempScriptInput.txt");
        ASSERT_EQ(listed.size(), 3 * converted);
        for (int i = 0; i < converted; ++i)
            EXPECT_EQ(listed[3 * i], outputs[i]);
        EXPECT_EQ(QDir(f.out).entryList(QDir::Files).size(), converted);
        EXPECT_EQ(platform::readTextLines(f.temp + "norvane-2019-cancel.tmp").value(0), u"cancel");
    }
}

TEST_F(HostedPass, AWorkerThatDiesFailsItsDrawingOnly)
{
    constexpr int kDrawings = 60;
    ASSERT_NO_FATAL_FAILURE(start(3, kDrawings));
    // One of the host's workers is killed.
    QString child;
    for (const QString& task : QDir(QStringLiteral("/proc/%1/task").arg(host.processId())).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile children(QStringLiteral("/proc/%1/task/%2/children").arg(host.processId()).arg(task));
        if (children.open(QIODevice::ReadOnly))
            child = QString::fromLatin1(children.readAll()).split(u' ', Qt::SkipEmptyParts).value(0, child);
        if (!child.isEmpty())
            break;
    }
    ASSERT_FALSE(child.isEmpty());
    ASSERT_EQ(::kill(child.toInt(), SIGKILL), 0);
    const QList<QByteArray> outcomes = finish();

    // Every other drawing is converted and listed; the one being converted by the killed
    // worker, if it was converting one, failed, and the pass went on without a cancel marker.
    QStringList converted;
    int failed = 0;
    for (int i = 0; i < kDrawings; ++i) {
        if (outcomes.value(i) == "1")
            converted.append(outputs[i]);
        else
            ++failed;
    }
    EXPECT_LE(failed, 1);
    EXPECT_EQ(host.exitCode(), failed == 0 ? 0 : 1);
    if (failed == 1) {
        EXPECT_TRUE(errors.contains("the conversion process ended while converting it (signal 9)")) << errors.toStdString();
    EXPECT_FALSE(QFileInfo::exists(f.temp + "norvane-2019-cancel.tmp"));
    }
    const QStringList listed = platform::readTextLines(f.temp + "ZelmTempScriptInput.txt");
    ASSERT_EQ(listed.size(), 3 * converted.size());
    for (qsizetype i = 0; i < converted.size(); ++i)
        EXPECT_EQ(listed[3 * i], converted[i]);
}

TEST(WorkerPass, AUsersCancelInTheJobWindowStopsThePass)
{
    // The user cancels one drawing in the job window the library shows for it: in the host with
    // one process, in a worker with three.
    const Folders f;
    writeR2000DxfOptions(f.temp + "rv-temp.opt");
    QStringList inputs, outputs;
    for (const char* name : {"a", "b", "cancel-here", "d", "e", "f"}) {
        inputs.append(f.in + name + ".dxf");
        writeBytes(inputs.last(), kGoodDrawing);
        outputs.append(f.out + name + ".dxf");
    }
    ASSERT_TRUE(f.writeMap(inputs, outputs));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("NORVANE_MESSAGE_SERVICE"));
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(JOB_WINDOW_CANCEL));

    setProcessCount(1);
    const Pass one = runPass(f, [&] { return callHost(f, env); });
    setProcessCount(3);
    const Pass three = runPass(f, [&] { return callHost(f, env); });

    // The cancelled drawing failed on the user's break, after the drawings before it, and the
    // user's cancel stopped the pass: in one process nothing after it was converted; with three
    // workers only the drawings already being converted were finished.
    for (const Pass* pass : {&one, &three}) {
        ASSERT_EQ(pass->outcomes.size(), std::size_t(6)) << pass->errors.toStdString();
        EXPECT_EQ(pass->outcomes[0], 1);
        EXPECT_EQ(pass->outcomes[1], 1);
        EXPECT_EQ(pass->outcomes[2], 0) << pass->errors.toStdString();
        EXPECT_EQ(pass->lines.value(2), "FAILED " + inputs[2] + ": the conversion library reported a failure");
        EXPECT_EQ(pass->result, 0);
        for (int i = 3; i < 6; ++i)
            if (pass == &one || pass->outcomes[std::size_t(i)] == 0)
                EXPECT_EQ(pass->lines.value(i), "FAILED " + inputs[i] + ": the pass was cancelled before this drawing");
    }
    EXPECT_EQ(one.outcomes, (std::vector<unsigned char>{1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(platform::readTextLines(f.temp + "norvane-2019-cancel.tmp").value(0), u"cancel");
}

TEST(WorkerPass, AnalysesLeaveWhatOneProcessLeaves)
{
    const Folders f;
    const QString examples = testenv::sourceDir() + "/examples/drawings/";
    const auto copy = [](const QString& from, const QString& to) {
        QFile::remove(to);
        ASSERT_TRUE(QFile::copy(from, to)) << from.toStdString();
    };
    // A drawing, a folder of drawings (a damaged one among them), a folder without drawings, a
    // missing drawing, and last a damaged drawing: its failed analysis leaves the results of the
    // one before.
    QDir().mkpath(f.in + "set");
    QDir().mkpath(f.in + "empty");
    copy(examples + "plan-r2000.dxf", f.in + "a.dxf");
    copy(examples + "plan-r12.dxf", f.in + "set/p1.dxf");
    copy(examples + "plan-r2010.dxf", f.in + "set/p2.DXF");
    writeBytes(f.in + "set/p3.dxf", kDamagedDrawing);
    writeBytes(f.in + "set/p4.dxf", kGoodDrawing);
    copy(examples + "plan-r2018.dxf", f.in + "z.dxf");
    writeBytes(f.in + "last.dxf", kDamagedDrawing);
    const QStringList entries = {f.in + "a.dxf", f.in + "set",   f.in + "empty",
                                 f.in + "none.dxf", f.in + "z.dxf", f.in + "last.dxf"};
    ASSERT_TRUE(launcher::WriteMapFile(f.map(), launcher::AnalysisMap(f.temp, testenv::binDir(), false, true, entries)));

    struct Analysis {
        Pass pass;
        QMap<QString, QByteArray> files;
    };
    const auto analyse = [&](int processes) {
        setProcessCount(processes);
        for (const QString& name : tempFiles(f).keys())
            QFile::remove(f.temp + name);
        Analysis analysis{callModule(f), {}};
        analysis.files = tempFiles(f);
        return analysis;
    };
    const Analysis one = analyse(1);
    const Analysis three = analyse(3);

    EXPECT_EQ(one.pass.result, 0);
    EXPECT_EQ(one.pass.outcomes, (std::vector<unsigned char>{1, 0, 0, 0, 1, 0}));
    EXPECT_EQ(one.pass.lines.size(), 9);
    EXPECT_TRUE(one.files.contains("mar.1"));
    EXPECT_TRUE(one.files.contains("mar.AreNewAnalizeData"));
    EXPECT_EQ(three.pass.result, one.pass.result);
    EXPECT_EQ(three.pass.outcomes, one.pass.outcomes);
    EXPECT_EQ(three.pass.lines, one.pass.lines);
    EXPECT_EQ(QStringList(three.files.keys()).join(u' ').toStdString(), QStringList(one.files.keys()).join(u' ').toStdString());
    for (auto it = one.files.cbegin(); it != one.files.cend(); ++it)
        EXPECT_EQ(three.files.value(it.key()), it.value()) << it.key().toStdString();
    // No worker folder is left behind.
    EXPECT_EQ(QDir(f.temp).entryList({"norvane-worker-*"}, QDir::Dirs), QStringList());
}

TEST(WorkerPass, MergeSumsTheCounterAndKeepsTheLastWritersFiles)
{
    const QString work = testenv::testDir() + "/work/";
    QDir().mkpath(work);
    ASSERT_TRUE(platform::writeTextLines(work + "ZelTempTranslationCount.tmp", {"40"}));
    std::vector<relay::DrawingRecord> records(4);
    records[0].convertedLines = {"/o/a.dxf", "DXF", "2002"};
    records[0].counted = 2;
    records[0].files = {{"Layer-Conversion-report.txt", "first"}};
    records[1].renamed = {{"/o/b.dxf", "/o/X-b.dxf"}};
    records[1].convertedLines = {"/o/b.dxf", "DXF", "2002"};
    records[1].files = {{"norvane-2019-cancel.tmp", "library's"}};
    records[2].counted = 5;
    records[2].files = {{"Layer-Conversion-report.txt", "third"}};
    records[3].files = {{"norvane-2019-cancel.tmp", "module's"}};

    ASSERT_TRUE(relay::mergePassFiles(work, records, false));
    EXPECT_EQ(platform::readTextLines(work + "ZelmTempScriptInput.txt"),
              QStringList({"/o/a.dxf", "DXF", "2002", "/o/X-b.dxf", "DXF", "2002"}));
    EXPECT_EQ(platform::readTextLines(work + "ZelTempTranslationCount.tmp"), QStringList{"47"});
    EXPECT_EQ(bytesOf(work + "Layer-Conversion-report.txt"), "third");
    EXPECT_EQ(bytesOf(work + "norvane-2019-cancel.tmp"), "module's");

    // A marker that stopped the pass stays as it is.
    writeBytes(work + "norvane-2019-cancel.tmp", "stop");
    ASSERT_TRUE(relay::mergePassFiles(work, records, true));
    EXPECT_EQ(bytesOf(work + "norvane-2019-cancel.tmp"), "stop");
}

TEST(WorkerPass, RecordsCrossTheChannelWhole)
{
    relay::DrawingRecord record;
    record.index = 7;
    record.saved = QStringLiteral("/o/ä.dxf");
    record.renamed = {{"/o/a", "/o/b"}};
    record.convertedLines = {"/o/ä.dxf", "DXF", "2002"};
    record.counted = 12;
    record.files = {{"report.trmx", QByteArray("\xff\xfe" "a\0", 4)}};
    record.output = "group 10 needs a number\n";
    const std::optional<relay::DrawingRecord> back = relay::decodeRecord(relay::encodeRecord(record));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->index, 7);
    EXPECT_EQ(back->saved, record.saved);
    EXPECT_EQ(back->renamed, record.renamed);
    EXPECT_EQ(back->convertedLines, record.convertedLines);
    EXPECT_EQ(back->counted, record.counted);
    EXPECT_EQ(back->files, record.files);
    EXPECT_EQ(back->output, record.output);
    EXPECT_FALSE(relay::decodeRecord(relay::encodeRecord(record).chopped(3)));
}
