// The built library as a host sees it: exactly the 23 exported functions leave it, and a host
// that loads it can call the setters and a run function. The drawing of the run does not exist,
// so the run reports failure (with the polarity of its function), with or without a conversion
// driver in the build.
#include <gtest/gtest.h>

#include "driver_support.h"
#include "platform/textfile.h"
#include "test_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <dlfcn.h>

namespace {

// The existence check, dlopen and nm all use this one path, so the name here has to follow the
// name of the built library.
QString libraryPath()
{
    return testenv::binDir() + QStringLiteral("/libZelmVQT64-2019.so");
}

// Both lists are sorted before they are compared, so the order here is free, but adding or
// removing an export means changing this list too. The names are plain C names without parameter
// types, which is what lets dlsym find them.
const QStringList kExports = {
    "ZelAnalyseUnicode",
    "ZelNorvaneConversion",
    "ZelNorvaneConversionUnicode",
    "ZelNorvaneMakeAcadScripts",
    "ZelNorvaneMakeAcadScriptsUnicode",
    "ZelConvertDwgToVersionUnicode2019",
    "ZelConvertDwgToVersionX",
    "ZelConvertDwgToVersionXXX",
    "ZelExtDWGAudit",
    "ZelExtDwgToPdf",
    "ZelExtDwgToPdfSettings",
    "ZelExtReadCTB",
    "ZelExtWriteCTB",
    "ZelFinalTheigaFunctions",
    "ZelSetParameter",
    "ZelSetParameterTarnwickX",
    "ZelTheigaExplodeBlocks",
    "ZelTheigaGoConvertEntities",
    "ZelTheigaSetConvertEntities",
    "ZelTheigaSetConvertEntitiesUnicode",
    "ZelTheigaSetPathsMultibyte",
    "ZelTheigaSetPathsUnicode",
    "ZelTheigaSetTranslationUnicode",
};

// The function types of the exports the tests call.
using SetPathsMultibyte = void (*)(const char*, const char*, const char*);
using SetPathsUnicode = void (*)(const char16_t*, const char16_t*, const char16_t*);
using ExplodeBlocks = int (*)(const char*, const char*, int, const char*, int);
using VersionX = int (*)(const char*, const char*, int, const char*, unsigned char, int, unsigned char,
                         unsigned char, unsigned char, unsigned char);
using ConversionUnicode = int (*)(const char16_t*, const char16_t*, const char16_t*, const char16_t*,
                                  const char16_t*, int, int, unsigned char, unsigned char, unsigned char,
                                  unsigned char, unsigned char);

// The built library loaded as a host loads it; the tests skip where it is not built.
class LibraryExports : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skipping in SetUp keeps the test body from running. TearDown still runs, with m_library
        // null.
        if (!QFileInfo::exists(libraryPath()))
            GTEST_SKIP() << "the library is not built: " << libraryPath().toStdString();
        // RTLD_NOW resolves the library's undefined functions at load time, so a missing
        // dependency shows up here and not in the middle of a call. RTLD_LOCAL keeps its symbols
        // out of the lookup for libraries loaded later.
        m_library = dlopen(libraryPath().toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(m_library, nullptr) << dlerror();
    }
    void TearDown() override
    {
        if (m_library) {
            EXPECT_EQ(dlclose(m_library), 0) << dlerror();
        }
    }
    // The cast can't check the type: F has to match the export's real signature, or the call
    // passes its arguments wrongly. An unknown name gives null, so the tests assert the pointers
    // before they call them.
    template <class F> F function(const char* name) const { return reinterpret_cast<F>(dlsym(m_library, name)); }

private:
    void* m_library = nullptr;
};

}  // namespace

TEST_F(LibraryExports, ExactlyTheTwentyThreeFunctionsAreExported)
{
    if (QStandardPaths::findExecutable(QStringLiteral("nm")).isEmpty())
        GTEST_SKIP() << "nm is not installed";
    QProcess nm;
    // With -D nm reads the dynamic symbol table, the one a host links against, and --defined-only
    // drops the symbols the library merely imports.
    nm.start(QStringLiteral("nm"), {QStringLiteral("-D"), QStringLiteral("--defined-only"), libraryPath()});
    // False also comes back when nm could not be started or has not ended within 30 seconds.
    ASSERT_TRUE(nm.waitForFinished(30000));
    ASSERT_EQ(nm.exitCode(), 0) << nm.readAllStandardError().toStdString();
    QStringList names;
    // Exported symbols are the global ones (upper-case type letters); a symbol that a linked
    // library (FreeImage) also uses may stand in the dynamic table as a local one.
    for (const QString& line : QString::fromLocal8Bit(nm.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
        // A defined symbol's line holds address, type letter and name, as in "0000000000001a30 T
        // ZelSetParameter", so the letter is the field before the last. The size check keeps that
        // index from going below 0.
        const QStringList fields = line.split(u' ', Qt::SkipEmptyParts);
        if (fields.size() >= 2 && fields[fields.size() - 2].front().isUpper())
            names << fields.last();
    }
    names.sort();
    QStringList expected = kExports;
    expected.sort();
    // Comparing whole lists catches a missing export as well as an extra one.
    EXPECT_EQ(names, expected);
}

TEST_F(LibraryExports, AHostCallsTheSettersAndARunFunction)
{
    auto setPathsA = function<SetPathsMultibyte>("ZelTheigaSetPathsMultibyte");
    auto setPathsW = function<SetPathsUnicode>("ZelTheigaSetPathsUnicode");
    auto explode = function<ExplodeBlocks>("ZelTheigaExplodeBlocks");
    auto convert = function<ConversionUnicode>("ZelNorvaneConversionUnicode");
    ASSERT_TRUE(setPathsA && setPathsW && explode && convert);

    const QString work = testenv::testDir() + QStringLiteral("/Arbeitsmappe ä");
    const QString input = testenv::testDir() + QStringLiteral("/Zeichnung ö.dxf");
    // The pointer leads into the QString's own buffer, which ends with a zero unit. It holds for a
    // temporary as well, because that lives until the end of the statement containing the call.
    const auto w = [](const QString& s) { return reinterpret_cast<const char16_t*>(s.utf16()); };
    setPathsA(testenv::binDir().toUtf8().constData(), work.toUtf8().constData(), "");
    // Neither the drawing nor the work folder has been created at this point. The two run
    // functions report the same failure with opposite numbers, 0 here and 1 below.
    EXPECT_EQ(explode(input.toUtf8().constData(), "out.dxf", 2018, "DXF", 1), 0)
        << "a run on a missing drawing fails";
    setPathsW(w(testenv::binDir()), w(work), u"");
    EXPECT_EQ(convert(u"", w(input), w(testenv::binDir()), w(work), w(work), 1, 0, 0, 0, 0, 0, 0), 1)
        << "the Unicode conversion returns its failure flag";
}

TEST_F(LibraryExports, AHostConvertsADrawingThroughTheBuiltLibrary)
{
    auto setPaths = function<SetPathsMultibyte>("ZelTheigaSetPathsMultibyte");
    auto convert = function<VersionX>("ZelConvertDwgToVersionX");
    ASSERT_TRUE(setPaths && convert);

    const QString input = WriteSmallDrawing(testenv::testDir() + QStringLiteral("/Zeichnung ö.dxf"));
    const QString output = testenv::testDir() + QStringLiteral("/Ausgabe/Zeichnung ö.dxf");
    // The output folder is made beforehand. Input and output share a file name but lie in
    // different folders, so the result keeps the name it was given.
    QDir().mkpath(testenv::testDir() + QStringLiteral("/Ausgabe"));
    setPaths(testenv::binDir().toUtf8().constData(), testenv::testDir().toUtf8().constData(), "");
    EXPECT_EQ(convert(input.toUtf8().constData(), output.toUtf8().constData(), 12, "DXF", 1, 0, 1, 0, 0, 0), 1);
    EXPECT_TRUE(QFileInfo::exists(output));
}

// Six spellings of the input's own folder are tried, each with a conversion that takes an output
// file and one that takes an output folder. Both have to recognise the input behind the spelling,
// leave its bytes alone and save as Plan-Norvane.dxf.
TEST_F(LibraryExports, AnInputIsNeverSavedOverWhateverTheOutputsSpelling)
{
    auto setPaths = function<SetPathsMultibyte>("ZelTheigaSetPathsMultibyte");
    auto versionX = function<VersionX>("ZelConvertDwgToVersionX");
    auto convert = function<ConversionUnicode>("ZelNorvaneConversionUnicode");
    ASSERT_TRUE(setPaths && versionX && convert);

    const QString dir = testenv::testDir();
    const QString work = dir + QStringLiteral("/work");
    // The comma operator makes the folder first and then yields the path, so the drawing can be
    // written into it.
    const QString input = WriteSmallDrawing(
        (QDir().mkpath(dir + QStringLiteral("/in")), dir + QStringLiteral("/in/Plan.dxf")));
    const QString saved = dir + QStringLiteral("/in/Plan-Norvane.dxf");
    QDir().mkpath(dir + QStringLiteral("/out"));
    QDir().mkpath(work);
    // Through the link the same folder has a second path that no tidying of dots and slashes turns
    // into the first.
    ASSERT_TRUE(QFile::link(dir + QStringLiteral("/in"), dir + QStringLiteral("/link")));
    const QByteArray original = [&] {
        QFile f(input);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // The file has to open as well as match, so an input that has vanished counts as changed even
    // if the original bytes were read as empty.
    const auto inputUnchanged = [&] {
        QFile f(input);
        return f.open(QIODevice::ReadOnly) && f.readAll() == original;
    };
    const QString optionFile = dir + QStringLiteral("/rv-temp.opt");
    ASSERT_TRUE(platform::writeTextLines(optionFile, {"TRMX2010950", "[2010-g_bDWG]", "0",
                                                      "[2010-g_b2000_2002]", "1"}));
    const auto w = [](const QString& s) { return reinterpret_cast<const char16_t*>(s.utf16()); };
    setPaths(testenv::binDir().toUtf8().constData(), work.toUtf8().constData(), "");

    const QStringList folders = {"/in/.", "/in/", "/in//", "/out/../in", "/link", "/link/../in"};
    for (const QString& folder : folders) {
        // The version conversion, with the output named in that folder.
        QFile::remove(saved);
        // For "/in/" this gives "/in//Plan.dxf" and for "/out/../in" it gives
        // "/out/../in/Plan.dxf"; both lead to the input.
        const QString output = dir + folder + QStringLiteral("/Plan.dxf");
        EXPECT_EQ(versionX(input.toUtf8().constData(), output.toUtf8().constData(), 12, "DXF", 1,
                           0, 0, 0, 0, 0),
                  1)
            << qPrintable(output);
        EXPECT_TRUE(inputUnchanged()) << qPrintable(output);
        // The file was removed before the run, so its existence shows that this run wrote it.
        EXPECT_TRUE(QFileInfo::exists(saved)) << qPrintable(output);

        // The conversion with the GUI program's option file, into that folder.
        QFile::remove(saved);
        // Success is 0 here and 1 for the version conversion above. This function is given the
        // folder alone and forms the file name itself.
        EXPECT_EQ(convert(w(optionFile), w(input), w(testenv::binDir()), w(work), w(dir + folder),
                          1, 0, 0, 0, 0, 1, 0),
                  0)
            << qPrintable(folder);
        EXPECT_TRUE(inputUnchanged()) << qPrintable(folder);
        EXPECT_TRUE(QFileInfo::exists(saved)) << qPrintable(folder);
    }

    // An input that already carries the suffix would be saved over: refused.
    const QByteArray suffixed = [&] {
        QFile f(saved);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // The input is now Plan-Norvane.dxf and the output is named Plan.dxf, whose suffixed form is
    // the input itself. No free name remains, hence the result 0.
    EXPECT_EQ(versionX(saved.toUtf8().constData(), input.toUtf8().constData(), 12, "DXF", 1, 0, 0,
                       0, 0, 0),
              0);
    QFile f(saved);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), suffixed);
}
