// The start module against the real conversion library: a map of drawings converted into R2000
// DXF, a damaged drawing reported without stopping the others, and bad maps refused.
#include <gtest/gtest.h>

#include "ezdxf_check.h"
#include "layout_split.h"
#include "startmodule/map_file.h"
#include "platform/profile.h"
#include "platform/textfile.h"
#include "save_fixture.h"
#include "platform/configuration_file.h"
#include "startmodule/start_module.h"
#include "test_env.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QApplication>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTimer>

#include <algorithm>

#include <fcntl.h>
#include <unistd.h>

namespace {

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// The GUI option file of the program folder with the target switched to R2000 DXF.
void writeR2000DxfOptions(const QString& path)
{
    bool ok = false;
    QStringList lines = platform::readTextLines(testenv::binDir() + "/default.opt", &ok);
    ASSERT_TRUE(ok);
    const auto set = [&](const char* key, const char* value) {
        const qsizetype i = lines.indexOf(QLatin1StringView(key));
        ASSERT_GE(i, 0) << key;
        lines[i + 1] = QLatin1StringView(value);
    };
    set("[2010-g_bDWG]", "0");
    set("[2010-g_b2010]", "0");
    set("[2010-g_b2013]", "0");
    set("[2010-g_b2000_2002]", "1");
    ASSERT_TRUE(platform::writeTextLines(path, lines, platform::TextWriteMode::Utf16LE, true));
}

// A user's configuration with a script CAD program chosen: the GUI program will run scripts.
void chooseScriptCadProgram()
{
    ASSERT_TRUE(platform::writeTextLines(platform::configurationFile(),
                                         {"[IDC_RDK27_1]", "1", "[IDC_RDK27_2]", "0"},
                                         platform::TextWriteMode::Utf16LE, true));
}

// Standard error of the call, caught in a file.
class StderrCapture {
public:
    explicit StderrCapture(const QString& path) : m_path(path)
    {
        std::fflush(stderr);
        m_saved = dup(2);
        const int fd = open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, 2);
        close(fd);
    }
    QString finish()
    {
        std::fflush(stderr);
        dup2(m_saved, 2);
        close(m_saved);
        return QString::fromLocal8Bit(bytesOf(m_path));
    }

private:
    QString m_path;
    int m_saved = -1;
};

struct Call {
    int result = -1;
    std::vector<unsigned char> outcomes;
    QString errors;
};

Call callModule(const QString& mapPath, unsigned char batch = 1)
{
    StderrCapture capture(testenv::testDir() + "/stderr.txt");
    Call call;
    call.result = ZelDwgRelayStartConversionODA(reinterpret_cast<const char16_t*>(mapPath.utf16()),
                                                u"Norvane test", batch, 0);
    call.errors = capture.finish();
    const int count = ZelDwgRelayLastOutcomes(nullptr, 0);
    call.outcomes.resize(static_cast<std::size_t>(count));
    ZelDwgRelayLastOutcomes(call.outcomes.data(), count);
    return call;
}

// A temp folder, an input folder with drawings and an output folder.
struct Folders {
    QString temp = testenv::testDir() + "/temp/";
    QString in = testenv::testDir() + "/in/";
    QString out = testenv::testDir() + "/out/";
    Folders()
    {
        QDir().mkpath(temp);
        QDir().mkpath(in);
        QDir().mkpath(out);
    }
    QString map() const { return launcher::MapFilePath(temp); }
    QString option() const { return temp + "rv-temp.opt"; }
    launcher::MapFile conversion(const QStringList& inputs, const QStringList& outputs) const
    {
        return launcher::ConversionMap(temp + "dateien.xwi", option(), 1, 2000, 14, out, temp, temp,
                                       testenv::binDir(), false, true, inputs, outputs);
    }
};

const QByteArray kGoodDrawing = QByteArray::fromStdString(savetest::R12Parts().text());
const QByteArray kDamagedDrawing = "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\nnot a number\n\xff\xfe garbage";

}  // namespace

TEST(StartModule, ConvertsEachDrawingAndReportsTheDamagedOne)
{
    const Folders f;
    writeR2000DxfOptions(f.option());
    writeBytes(f.in + "a.dxf", kGoodDrawing);
    writeBytes(f.in + "b.dxf", kDamagedDrawing);
    writeBytes(f.in + "c.dxf", kGoodDrawing);
    const QStringList inputs = {f.in + "a.dxf", f.in + "b.dxf", f.in + "c.dxf"};
    ASSERT_TRUE(launcher::WriteMapFile(
        f.map(), f.conversion(inputs, {f.out + "a.dxf", f.out + "b.dxf", f.out + "c.dxf"})));

    const Call call = callModule(f.map());
    EXPECT_EQ(call.result, 0);  // one drawing failed
    EXPECT_EQ(call.outcomes, (std::vector<unsigned char>{1, 0, 1}));
    EXPECT_TRUE(call.errors.contains("converted " + f.in + "a.dxf -> " + f.out + "a.dxf")) << call.errors.toStdString();
    EXPECT_TRUE(call.errors.contains("FAILED " + f.in + "b.dxf: ")) << call.errors.toStdString();
    EXPECT_TRUE(call.errors.contains("converted " + f.in + "c.dxf -> " + f.out + "c.dxf"));

    // The inputs are unchanged; the outputs are R2000 drawings that ezdxf loads cleanly.
    EXPECT_EQ(bytesOf(f.in + "a.dxf"), kGoodDrawing);
    EXPECT_EQ(bytesOf(f.in + "b.dxf"), kDamagedDrawing);
    EXPECT_EQ(bytesOf(f.in + "c.dxf"), kGoodDrawing);
    EXPECT_FALSE(QFileInfo::exists(f.out + "b.dxf"));
    const QStringList outputs = {f.out + "a.dxf", f.out + "c.dxf"};
    for (const QString& output : outputs)
        EXPECT_TRUE(bytesOf(output).contains("AC1015")) << output.toStdString();
    EXPECT_EQ(testenv::ezdxfFailures(outputs), QStringList());

    // A failed drawing is no cancel: no marker; the converted-drawings list names both outputs.
    EXPECT_FALSE(QFileInfo::exists(f.temp + "norvane-2019-cancel.tmp"));
    const QStringList converted = platform::readTextLines(f.temp + "ZelmTempScriptInput.txt");
    EXPECT_EQ(converted, QStringList({f.out + "a.dxf", "DXF", "2002", f.out + "c.dxf", "DXF", "2002"}));
}

TEST(StartModule, AllConvertedIsSuccessAndThePrefixedNameIsKept)
{
    const Folders f;
    writeR2000DxfOptions(f.option());
    writeBytes(f.in + "plan.dxf", kGoodDrawing);
    ASSERT_TRUE(launcher::WriteMapFile(f.map(), f.conversion({f.in + "plan.dxf"}, {f.out + "X-plan.dxf"})));

    const Call call = callModule(f.map(), 0);
    EXPECT_EQ(call.result, 1);
    EXPECT_EQ(call.outcomes, std::vector<unsigned char>{1});
    EXPECT_TRUE(QFileInfo::exists(f.out + "X-plan.dxf"));
    EXPECT_FALSE(QFileInfo::exists(f.out + "plan.dxf"));
    EXPECT_FALSE(QFileInfo::exists(f.temp + "norvane-2019-cancel.tmp"));
    EXPECT_EQ(platform::readTextLines(f.temp + "ZelmTempScriptInput.txt").value(0), f.out + "X-plan.dxf");
}

TEST(StartModule, PrefixedNameNeverReplacesAnInput)
{
    const Folders f;
    writeR2000DxfOptions(f.option());
    writeBytes(f.in + "plan.dxf", kGoodDrawing);
    writeBytes(f.in + "X-plan.dxf", kGoodDrawing + "\n");
    // Output folder = input folder: the output named "X-plan" would replace the second input.
    ASSERT_TRUE(launcher::WriteMapFile(f.map(), f.conversion({f.in + "plan.dxf", f.in + "X-plan.dxf"},
                                                             {f.in + "X-plan.dxf", f.in + "X-X-plan.dxf"})));
    const Call call = callModule(f.map());
    EXPECT_EQ(call.result, 0);
    EXPECT_EQ(call.outcomes, (std::vector<unsigned char>{0, 1}));
    EXPECT_TRUE(call.errors.contains("is an input of this run")) << call.errors.toStdString();
    EXPECT_EQ(bytesOf(f.in + "X-plan.dxf"), kGoodDrawing + "\n");
    EXPECT_TRUE(QFileInfo::exists(f.in + "X-X-plan.dxf"));
}

TEST(StartModule, NoDrawingIsSavedOverAnotherInputOfTheRun)
{
    // The second input lies in the output folder, named through a link to it: the first
    // drawing's output would replace it.
    const Folders f;
    writeR2000DxfOptions(f.option());
    ASSERT_TRUE(QFile::link(f.out, testenv::testDir() + "/link"));
    writeBytes(f.in + "a.dxf", kGoodDrawing);
    writeBytes(f.out + "a.dxf", kGoodDrawing + "\n");
    const QString second = testenv::testDir() + "/link/./a.dxf";
    ASSERT_TRUE(launcher::WriteMapFile(
        f.map(), f.conversion({f.in + "a.dxf", second}, {f.out + "a.dxf", f.out + "a.dxf"})));
    const Call call = callModule(f.map());
    EXPECT_EQ(call.result, 0);
    EXPECT_EQ(call.outcomes, (std::vector<unsigned char>{0, 1}));
    EXPECT_TRUE(call.errors.contains("FAILED " + f.in + "a.dxf: the output name " + f.out + "a.dxf is an input"))
        << call.errors.toStdString();
    EXPECT_EQ(bytesOf(f.out + "a.dxf"), kGoodDrawing + "\n");
    // The second drawing's output folder is its own: it is saved beside it with the suffix.
    EXPECT_TRUE(QFileInfo::exists(f.out + "a-Norvane.dxf"));
}

TEST(StartModule, AskedForScriptsTheRunNeverPassesWithoutThem)
{
    const Folders f;
    writeR2000DxfOptions(f.option());
    chooseScriptCadProgram();
    writeBytes(f.in + "a.dxf", kGoodDrawing);
    ASSERT_TRUE(launcher::WriteMapFile(f.map(), f.conversion({f.in + "a.dxf"}, {f.out + "a.dxf"})));
    const Call call = callModule(f.map());
    EXPECT_EQ(call.outcomes, std::vector<unsigned char>{1});
    // Either the library wrote the script list, or the run is a failure that says so.
    if (call.result == 1)
        EXPECT_FALSE(platform::readTextLines(f.temp + "morvexrv-scr.txt").isEmpty());
    else
        EXPECT_TRUE(call.errors.contains("FAILED (scripts)")) << call.errors.toStdString();
}

TEST(StartModule, FailuresFoundBeforeTheLibrary)
{
    const Folders f;
    writeBytes(f.in + "a.dxf", kGoodDrawing);

    // No option file: nothing is converted.
    ASSERT_TRUE(launcher::WriteMapFile(f.map(), f.conversion({f.in + "a.dxf"}, {f.out + "a.dxf"})));
    Call call = callModule(f.map());
    EXPECT_EQ(call.result, 0);
    EXPECT_EQ(call.outcomes, std::vector<unsigned char>{0});
    EXPECT_TRUE(call.errors.contains("option file")) << call.errors.toStdString();
    EXPECT_FALSE(QFileInfo::exists(f.out + "a.dxf"));

    // A missing input and a missing output folder fail their drawing only.
    writeR2000DxfOptions(f.option());
    ASSERT_TRUE(launcher::WriteMapFile(
        f.map(), f.conversion({f.in + "none.dxf", f.in + "a.dxf", f.in + "a.dxf"},
                              {f.out + "none.dxf", f.out + "missing/a.dxf", f.out + "a.dxf"})));
    call = callModule(f.map());
    EXPECT_EQ(call.result, 0);
    EXPECT_EQ(call.outcomes, (std::vector<unsigned char>{0, 0, 1}));
    EXPECT_TRUE(call.errors.contains("does not exist")) << call.errors.toStdString();
    EXPECT_TRUE(QFileInfo::exists(f.out + "a.dxf"));
}

namespace {

// The option file with one more switch on.
void switchOn(const QString& optionFile, const char* key)
{
    QStringList lines = platform::readTextLines(optionFile);
    const qsizetype i = lines.indexOf(QLatin1StringView(key));
    ASSERT_GE(i, 0) << key;
    lines[i + 1] = QStringLiteral("1");
    ASSERT_TRUE(platform::writeTextLines(optionFile, lines, platform::TextWriteMode::Utf16LE, true));
}

QByteArray sha256(const QString& path) { return QCryptographicHash::hash(bytesOf(path), QCryptographicHash::Sha256); }

}  // namespace

// The kinds of entity ezdxf reads in the model space and the paper spaces of a drawing.
QSet<QString> spaceKinds(const QString& drawing)
{
    QSet<QString> kinds;
    for (const QJsonValue& v : testenv::ezdxfEntities(drawing).value("entities").toArray()) {
        const QString block = v.toObject().value("block").toString();
        if (block.startsWith("*Model_Space", Qt::CaseInsensitive) || block.startsWith("*Paper_Space", Qt::CaseInsensitive))
            kinds.insert(v.toObject().value("type").toString());
    }
    return kinds;
}

TEST(StartModule, SimplifyingMakesEachDrawingOfBasicObjectsBeforeItIsConverted)
{
    NORVANE_REQUIRE_TESTDATA(drawings);
    const struct {
        const char* name;
        bool layouts;  // layout extraction on as well
        QStringList inputs, outputs;
    } cases[] = {
        {"simplified", false, {"house.dwg", "Werk.dxf", "parts.dxf"}, {"house.dxf", "Werk.dxf", "parts.dxf"}},
        {"each layout simplified", true, {"sheets.dxf"}, {"sheets-Detail 1.dxf", "sheets-Plan.dxf"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Folders f;
        QDir(f.out).removeRecursively();
        QDir().mkpath(f.out);
        writeR2000DxfOptions(f.option());
        switchOn(f.option(), "[RV-SECURE-XY]");
        switchOn(f.option(), "[RV-SECURE-XY-BOGEN]");
        switchOn(f.option(), "[RV-SECURE-XY-LAYER]");
        if (c.layouts)
            switchOn(f.option(), "[IDC_TGK57_6]");
        const QHash<QString, QString> sources = {
            {"house.dwg", drawings + "/sample_AC1018.dwg"},
            {"Werk.dxf", drawings + "/sample_AC1015_ascii.dxf"},
            {"parts.dxf", testenv::sourceDir() + "/tests/kit/ops/data/simplify.dxf"},
            {"sheets.dxf", testenv::sourceDir() + "/tests/kit/ops/data/layouts.dxf"}};
        QStringList inputs, mapOutputs;
        std::vector<QByteArray> before;
        for (const QString& name : c.inputs) {
            QFile::remove(f.in + name);
            ASSERT_TRUE(QFile::copy(sources.value(name), f.in + name));
            inputs.append(f.in + name);
            mapOutputs.append(f.out + name);
            before.push_back(sha256(f.in + name));
        }
        ASSERT_TRUE(launcher::WriteMapFile(f.map(), f.conversion(inputs, mapOutputs)));

        const Call call = callModule(f.map());
        EXPECT_EQ(call.result, 1) << call.errors.toStdString();
        EXPECT_EQ(call.outcomes, std::vector<unsigned char>(std::size_t(inputs.size()), 1));

        QStringList outputs;
        for (const QString& name : c.outputs)
            outputs.append(f.out + name);
        QStringList names = c.outputs;
        names.sort();
        EXPECT_EQ(QDir(f.out).entryList(QDir::Files, QDir::Name), names);
        EXPECT_EQ(testenv::ezdxfFailures(outputs), QStringList());
        // Only basic objects (and the kinds no explode reaches), no arc or circle, every entity
        // on layer "0".
        const QSet<QString> basic = {"LINE",  "LWPOLYLINE", "POLYLINE", "TEXT",  "POINT", "SOLID", "3DFACE",
                                     "SPLINE", "VIEWPORT",  "HATCH",    "TRACE", "SHAPE", "RAY",   "XLINE"};
        const QSet<QString> kept = {"MULTILEADER", "TOLERANCE", "IMAGE", "WIPEOUT", "3DSOLID", "REGION", "PDFUNDERLAY"};
        for (const QString& output : outputs) {
            SCOPED_TRACE(output.toStdString());
            const QSet<QString> kinds = spaceKinds(output);
            EXPECT_FALSE(kinds.isEmpty());
            EXPECT_TRUE((basic | kept).contains(kinds)) << QStringList(kinds.values()).join(' ').toStdString();
            for (const QJsonValue& v : testenv::ezdxfEntities(output).value("entities").toArray())
                EXPECT_EQ(v.toObject().value("attribs").toObject().value("layer").toString(), "0");
        }
        // The simplifier list names the temporary drawings, which are gone; the output list the
        // converted ones; the inputs are unchanged.
        const QStringList temps = platform::readTextLines(f.temp + "dwgsimplifirer.map");
        ASSERT_EQ(temps.size(), outputs.size());
        for (const QString& temp : temps) {
            EXPECT_TRUE(temp.contains("-norvane-temp2")) << temp.toStdString();
            EXPECT_FALSE(QFileInfo::exists(temp));
        }
        if (!c.layouts)
            EXPECT_EQ(QFileInfo(temps[0]).fileName(), "house-norvane-temp2.dxf");
        QStringList listed = platform::readTextLines(f.temp + "dwgsimplifirerout.map");
        listed.sort();
        QStringList sortedOutputs = outputs;
        sortedOutputs.sort();
        EXPECT_EQ(listed, sortedOutputs);
        for (qsizetype i = 0; i < inputs.size(); ++i)
            EXPECT_EQ(sha256(inputs[i]), before[std::size_t(i)]) << inputs[i].toStdString();
    }
}

TEST(StartModule, LayoutExtractionConvertsEveryLayoutOfEveryDrawingIntoADrawingOfItsOwn)
{
    NORVANE_REQUIRE_TESTDATA(drawings);
    const Folders f;
    writeR2000DxfOptions(f.option());
    switchOn(f.option(), "[IDC_TGK57_6]");
    // A DWG and a DXF sample with three layouts each, each layout a viewport on the model; a
    // drawing ezdxf wrote with two layouts that show something and an empty one; a drawing
    // without paper space.
    ASSERT_TRUE(QFile::copy(drawings + "/sample_AC1018.dwg", f.in + "house.dwg"));
    ASSERT_TRUE(QFile::copy(drawings + "/sample_AC1015_ascii.dxf", f.in + "Werk.DXF"));
    ASSERT_TRUE(QFile::copy(testenv::sourceDir() + "/tests/kit/ops/data/layouts.dxf", f.in + "sheets.dxf"));
    writeBytes(f.in + "plain.dxf", kGoodDrawing);
    const QStringList inputs = {f.in + "house.dwg", f.in + "Werk.DXF", f.in + "sheets.dxf", f.in + "plain.dxf"};
    std::vector<QByteArray> before;
    for (const QString& input : inputs)
        before.push_back(sha256(input));
    // The protection's prefix "X-" stands before the name of the first drawing's outputs.
    ASSERT_TRUE(launcher::WriteMapFile(
        f.map(), f.conversion(inputs, {f.out + "X-house.dwg", f.out + "Werk.DXF", f.out + "sheets.dxf",
                                       f.out + "plain.dxf"})));

    const Call call = callModule(f.map());
    EXPECT_EQ(call.result, 0);  // the drawing without layouts failed
    EXPECT_EQ(call.outcomes, (std::vector<unsigned char>{1, 1, 1, 0}));
    EXPECT_TRUE(call.errors.contains("FAILED " + f.in + "plain.dxf: the drawing has no layout that shows anything"))
        << call.errors.toStdString();

    // One drawing per layout, named after its input and its layout, the upper-case extension kept.
    const QStringList outputs = {f.out + "X-house-Layout1.dxf", f.out + "X-house-Layout2.dxf",
                                 f.out + "X-house-MyLayout.dxf", f.out + "Werk-Layout1.DXF",
                                 f.out + "Werk-Layout2.DXF",    f.out + "Werk-MyLayout.DXF",
                                 f.out + "sheets-Plan.dxf",     f.out + "sheets-Detail 1.dxf"};
    EXPECT_EQ(QDir(f.out).entryList(QDir::Files, QDir::Name),
              (QStringList{"Werk-Layout1.DXF", "Werk-Layout2.DXF", "Werk-MyLayout.DXF", "X-house-Layout1.dxf",
                           "X-house-Layout2.dxf", "X-house-MyLayout.dxf", "sheets-Detail 1.dxf", "sheets-Plan.dxf"}));
    EXPECT_EQ(testenv::ezdxfFailures(outputs), QStringList());
    // What ezdxf reads in each: the layout's content in model space, nothing in paper space.
    for (qsizetype k = 0; k < outputs.size(); ++k) {
        const QJsonObject dump = testenv::ezdxfEntities(outputs[k]);
        int model = 0, paper = 0;
        QStringList kinds;
        for (const QJsonValue& v : dump.value("entities").toArray()) {
            const QString block = v.toObject().value("block").toString();
            if (block.compare("*Model_Space", Qt::CaseInsensitive) == 0) {
                ++model;
                kinds.append(v.toObject().value("type").toString());
            } else if (block.startsWith("*Paper_Space", Qt::CaseInsensitive)) {
                ++paper;
            }
        }
        SCOPED_TRACE(outputs[k].toStdString());
        EXPECT_EQ(paper, 0);
        kinds.sort();
        if (k == 6)
            EXPECT_EQ(kinds, (QStringList{"CIRCLE", "INSERT", "LINE", "LWPOLYLINE", "TEXT"}));
        else if (k == 7)
            EXPECT_EQ(kinds, QStringList{"TEXT"});
        else
            EXPECT_GT(model, 10);  // the part of the sample's 163 model entities the viewport shows
    }

    // The simplifier list names the temporary drawings, the output list the converted ones; the
    // temporary drawings are gone and the inputs are unchanged.
    const QStringList temps = platform::readTextLines(f.temp + "dwgsimplifirer.map");
    ASSERT_EQ(temps.size(), 8);
    for (qsizetype k = 0; k < temps.size(); ++k) {
        EXPECT_TRUE(temps[k].contains("-norvane-temp2")) << temps[k].toStdString();
        EXPECT_TRUE(temps[k].startsWith(f.temp)) << temps[k].toStdString();
        EXPECT_FALSE(QFileInfo::exists(temps[k]));
    }
    EXPECT_EQ(QFileInfo(temps[3]).fileName(), "Werk-Layout1-norvane-temp2.DXF");
    EXPECT_EQ(platform::readTextLines(f.temp + "dwgsimplifirerout.map"), outputs);
    for (qsizetype i = 0; i < inputs.size(); ++i)
        EXPECT_EQ(sha256(inputs[i]), before[std::size_t(i)]) << inputs[i].toStdString();
}

TEST(StartModule, LayoutNamesBecomePlainFileNameParts)
{
    const struct {
        const char* layout;
        const char* part;
    } cases[] = {{"Plan", "Plan"},         {"Detail 1", "Detail 1"}, {"A/B\\C", "A_B_C"},
                 {"x:y*?\"<>|", "x_y______"}, {"Tab\tName", "Tab_Name"}, {"..", "Layout"},
                 {"", "Layout"},           {"Grundriß", "Grundriß"}};
    for (const auto& c : cases)
        EXPECT_EQ(relay::layoutFileNamePart(QString::fromUtf8(c.layout)), QString::fromUtf8(c.part)) << c.layout;
}

TEST(StartModule, BadMapFileIsAClearFailure)
{
    const Folders f;
    platform::writeTextLines(f.map(), {"/l", "/o", "1", "2000"});
    const Call call = callModule(f.map());
    EXPECT_EQ(call.result, 0);
    EXPECT_TRUE(call.outcomes.empty());
    EXPECT_TRUE(call.errors.contains("ends before field 5")) << call.errors.toStdString();
    EXPECT_FALSE(QFileInfo::exists(f.temp + "norvane-2019-cancel.tmp"));

    const Call missing = callModule(f.temp + "none.map");
    EXPECT_EQ(missing.result, 0);
    EXPECT_TRUE(missing.errors.contains("cannot be opened"));
}

TEST(StartModule, AnalysisOfAMissingDrawingFails)
{
    const Folders f;
    ASSERT_TRUE(launcher::WriteMapFile(
        f.map(), launcher::AnalysisMap(f.temp, testenv::binDir(), false, true, {f.in + "none.dxf", f.in})));
    const Call call = callModule(f.map());
    EXPECT_EQ(call.result, 0);
    EXPECT_EQ(call.outcomes, (std::vector<unsigned char>{0, 0}));  // the folder holds no drawing
    EXPECT_TRUE(call.errors.contains("FAILED " + f.in + "none.dxf")) << call.errors.toStdString();

    ASSERT_TRUE(launcher::WriteMapFile(
        f.map(), launcher::PrototypeAnalysisMap(f.temp, testenv::binDir(), false, f.in + "proto.dwg")));
    const Call prototype = callModule(f.map());
    EXPECT_EQ(prototype.result, 0);
    EXPECT_TRUE(prototype.errors.contains("FAILED " + f.in + "proto.dwg: the prototype drawing does not exist"))
        << prototype.errors.toStdString();
}

TEST(StartModule, HostWithoutQtApplicationConvertsSampleDrawings)
{
    NORVANE_REQUIRE_TESTDATA(drawings);
    const Folders f;
    writeR2000DxfOptions(f.option());
    const QStringList names = {"sample_AC1015.dwg", "sample_AC1009_binary.dxf", "damaged.dxf",
                               "sample_AC1018_ascii.dxf"};
    QStringList inputs, outputs;
    QList<QByteArray> hashes;
    for (const QString& name : names) {
        const QString input = f.in + name;
        if (name == u"damaged.dxf")
            writeBytes(input, kDamagedDrawing);
        else
            ASSERT_TRUE(QFile::copy(drawings + u'/' + name, input));
        inputs.append(input);
        outputs.append(f.out + name);
        hashes.append(QCryptographicHash::hash(bytesOf(input), QCryptographicHash::Sha256));
    }
    ASSERT_TRUE(launcher::WriteMapFile(f.map(), f.conversion(inputs, outputs)));

    // No display, no platform chosen, no message service chosen: the module makes its own
    // application on the offscreen platform, and batch mode sends messages to standard error.
    QProcess host;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "NORVANE_MESSAGE_SERVICE"})
        env.remove(QLatin1StringView(name));
    host.setProcessEnvironment(env);
    host.start(QStringLiteral(RELAY_HOST), {f.map(), QStringLiteral("batch")});
    ASSERT_TRUE(host.waitForFinished(300000));
    const QString errors = QString::fromLocal8Bit(host.readAllStandardError());
    EXPECT_EQ(host.exitCode(), 1) << errors.toStdString();
    EXPECT_EQ(host.readAllStandardOutput(), QByteArray("1\n1\n0\n1\n"));
    EXPECT_TRUE(errors.contains("FAILED " + f.in + "damaged.dxf")) << errors.toStdString();
    EXPECT_TRUE(errors.contains("group 10 needs a number")) << errors.toStdString();  // the library's message
    EXPECT_FALSE(errors.contains("propagateSizeHints"));  // no platform noise between the lines

    for (qsizetype i = 0; i < inputs.size(); ++i)
        EXPECT_EQ(QCryptographicHash::hash(bytesOf(inputs[i]), QCryptographicHash::Sha256), hashes[i]) << inputs[i].toStdString();
    const QStringList converted = {f.out + "sample_AC1015.dxf", f.out + "sample_AC1009_binary.dxf",
                                   f.out + "sample_AC1018_ascii.dxf"};
    for (const QString& output : converted) {
        EXPECT_TRUE(errors.contains(" -> " + output)) << output.toStdString();
        EXPECT_TRUE(bytesOf(output).contains("AC1015")) << output.toStdString();
    }
    EXPECT_EQ(testenv::ezdxfFailures(converted), QStringList());
}

TEST(StartModule, DrawingsOfOneNameKeepEachTheirOutput)
{
    NORVANE_REQUIRE_TESTDATA(drawings);
    const Folders f;
    writeR2000DxfOptions(f.option());
    QDir().mkpath(f.in + "A");
    QDir().mkpath(f.in + "B");
    ASSERT_TRUE(QFile::copy(drawings + "/sample_AC1015.dwg", f.in + "plan.dwg"));
    ASSERT_TRUE(QFile::copy(drawings + "/sample_AC1018_ascii.dxf", f.in + "plan.dxf"));
    ASSERT_TRUE(QFile::copy(drawings + "/sample_AC1009_ascii.dxf", f.in + "A/plan.dxf"));
    ASSERT_TRUE(QFile::copy(drawings + "/sample_AC1021_ascii.dxf", f.in + "B/plan.dxf"));
    // An input named as the name the second "plan" would get first: that name is not free.
    ASSERT_TRUE(QFile::copy(drawings + "/sample_AC1015_ascii.dxf", f.in + "plan-2.dxf"));
    const QStringList inputs = {f.in + "plan.dwg", f.in + "plan.dxf", f.in + "A/plan.dxf", f.in + "B/plan.dxf",
                                f.in + "plan-2.dxf"};
    QList<QByteArray> before;
    for (const QString& input : inputs)
        before.append(QCryptographicHash::hash(bytesOf(input), QCryptographicHash::Sha256));
    ASSERT_TRUE(launcher::WriteMapFile(
        f.map(), f.conversion(inputs, {f.out + "plan.dwg", f.out + "plan.dxf", f.out + "plan.dxf", f.out + "plan.dxf",
                                       f.out + "plan-2.dxf"})));

    const Call call = callModule(f.map());
    EXPECT_EQ(call.result, 1) << call.errors.toStdString();
    EXPECT_EQ(call.outcomes, (std::vector<unsigned char>{1, 1, 1, 1, 1}));
    // The first keeps the name; each later one gets a name of its own, and its line says why.
    const QStringList saved = {f.out + "plan.dxf", f.out + "plan-3.dxf", f.out + "plan-4.dxf", f.out + "plan-5.dxf",
                               f.out + "plan-2.dxf"};
    EXPECT_TRUE(call.errors.contains("converted " + f.in + "plan.dwg -> " + f.out + "plan.dxf\n"))
        << call.errors.toStdString();
    EXPECT_TRUE(call.errors.contains("converted " + f.in + "plan.dxf -> " + f.out +
                                     "plan-3.dxf (saved as plan-3.dxf, since plan.dxf is the output of " + f.in +
                                     "plan.dwg)"))
        << call.errors.toStdString();
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(call.errors.contains(inputs[i] + " -> " + saved[i])) << saved[i].toStdString();
        EXPECT_TRUE(bytesOf(saved[i]).contains("AC1015")) << saved[i].toStdString();
        EXPECT_EQ(QCryptographicHash::hash(bytesOf(inputs[i]), QCryptographicHash::Sha256), before[i])
            << inputs[i].toStdString();
    }
    EXPECT_EQ(QDir(f.out).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 5)
        << QDir(f.out).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).join(' ').toStdString();
    EXPECT_EQ(testenv::ezdxfFailures(saved), QStringList());
    // Five drawings, none saved over another.
    QSet<QByteArray> distinct;
    for (const QString& path : saved)
        distinct.insert(QCryptographicHash::hash(bytesOf(path), QCryptographicHash::Sha256));
    EXPECT_EQ(distinct.size(), 5);
    // The converted-drawings list names each drawing by the name it was saved under.
    const QStringList converted = platform::readTextLines(f.temp + "ZelmTempScriptInput.txt");
    for (const QString& path : saved)
        EXPECT_TRUE(converted.contains(path)) << path.toStdString();
}

TEST(StartModule, UpperCaseNamesAndLinksAtTheOutput)
{
    const Folders f;
    writeR2000DxfOptions(f.option());
    writeBytes(f.in + "PLAN.DXF", kGoodDrawing);
    writeBytes(f.in + "haus.dxf", kGoodDrawing);
    // out/haus.dxf links to a file outside the output folder: the link is replaced, the file
    // it points to stays as it was.
    const QString outside = testenv::testDir() + "/outside.dxf";
    writeBytes(outside, "not to be written\n");
    ASSERT_TRUE(QFile::link(outside, f.out + "haus.dxf"));
    ASSERT_TRUE(launcher::WriteMapFile(
        f.map(), f.conversion({f.in + "PLAN.DXF", f.in + "haus.dxf"}, {f.out + "PLAN.DXF", f.out + "haus.dxf"})));

    const Call call = callModule(f.map());
    EXPECT_EQ(call.result, 1) << call.errors.toStdString();
    EXPECT_TRUE(call.errors.contains("converted " + f.in + "PLAN.DXF -> " + f.out + "PLAN.DXF\n"))
        << call.errors.toStdString();
    EXPECT_TRUE(bytesOf(f.out + "PLAN.DXF").contains("AC1015"));
    EXPECT_EQ(bytesOf(outside), QByteArray("not to be written\n"));
    EXPECT_FALSE(QFileInfo(f.out + "haus.dxf").isSymLink());
    EXPECT_TRUE(bytesOf(f.out + "haus.dxf").contains("AC1015"));
    EXPECT_EQ(testenv::ezdxfFailures({f.out + "PLAN.DXF", f.out + "haus.dxf"}), QStringList());
    QStringList names = QDir(f.out).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    names.sort();
    EXPECT_EQ(names, QStringList({"PLAN.DXF", "haus.dxf"}));
}

TEST(StartModule, OutsideBatchModeOnePassWindowCountsTheDrawingsAndItsCancelStopsThePass)
{
    const Folders f;
    writeR2000DxfOptions(f.option());
    ASSERT_TRUE(platform::ProfileStore().writeString(QStringLiteral("Settings"), QStringLiteral("ConversionProcesses"),
                                                     QStringLiteral("2")));
    QStringList inputs, outputs;
    for (char name = 'a'; name <= 'x'; ++name) {
        inputs.append(f.in + name + ".dxf");
        writeBytes(inputs.last(), kGoodDrawing);
        outputs.append(f.out + name + ".dxf");
    }
    ASSERT_TRUE(launcher::WriteMapFile(f.map(), f.conversion(inputs, outputs)));

    // A person watching: every window shown during the pass is looked at, and once the window
    // names a drawing, its Cancel is pressed.
    QString drawing, step, title;
    int passWindows = 0, jobWindows = 0;
    bool pressed = false;
    QTimer look;
    look.setInterval(0);
    QObject::connect(&look, &QTimer::timeout, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible())
                continue;
            if (window->objectName() == QLatin1StringView("9000"))
                ++jobWindows;
            if (window->objectName() != QLatin1StringView("NorvanePassWindow"))
                continue;
            ++passWindows;
            const auto* label = window->findChild<QLabel*>(QStringLiteral("drawing"));
            if (pressed || !label || label->text().isEmpty())
                continue;
            drawing = label->text();
            step = window->findChild<QLabel*>(QStringLiteral("step"))->text();
            title = window->windowTitle();
            window->findChild<QPushButton*>(QStringLiteral("cancel"))->click();
            pressed = true;
        }
    });
    look.start();
    const Call call = callModule(f.map(), 0);
    look.stop();

    EXPECT_TRUE(pressed);
    EXPECT_GT(passWindows, 0);
    EXPECT_EQ(jobWindows, 0);  // the workers show none
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Zeichnung ([1-9]|1[0-9]|2[0-4]) von 24: [a-x]\\.dxf$")).match(drawing).hasMatch())
        << drawing.toStdString();
    EXPECT_EQ(step, QStringLiteral("Konvertierung in DXF Version 2000"));
    EXPECT_EQ(title, QStringLiteral("DWG,DXF Version Converter"));
    // The cancel marker stopped the pass: what was converted stays, the rest was not started.
    EXPECT_EQ(platform::readTextLines(f.temp + "norvane-2019-cancel.tmp").value(0), u"cancel");
    EXPECT_EQ(call.result, 0);
    ASSERT_EQ(call.outcomes.size(), std::size_t(24));
    const auto converted = std::count(call.outcomes.begin(), call.outcomes.end(), 1);
    EXPECT_LT(converted, 24);
    EXPECT_EQ(QDir(f.out).entryList(QDir::Files).size(), converted);
    // The window is gone with the pass.
    for (QWidget* window : QApplication::topLevelWidgets())
        EXPECT_FALSE(window->isVisible() && window->objectName() == QLatin1StringView("NorvanePassWindow"));
}
