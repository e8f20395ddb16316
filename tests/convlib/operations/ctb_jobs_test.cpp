// The CTB jobs through their exported functions: the text form of a table, a table written
// from the template with a change list, and the failures of missing or damaged files.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <vector>

#include "exports/export_runner.h"
#include "exports/exports.h"
#include "job/job.h"
#include "job/job_instance.h"
#include "kit/color.h"
#include "kit/plotstyle.h"
#include "options/library_options.h"
#include "platform/textfile.h"

namespace {

// Calls the exported CTB functions as a host program would, with UTF-16 pointers and a result of 1
// for success. This helper hands out a pointer into the string's own buffer, so the string must
// outlive the call; a temporary does when it is created within the call expression. The fixture
// sets up a program folder with the template table and a work folder, and has jobs run without a
// window. Tables written by one export are checked by loading them directly or by reading them
// back through the other.
const char16_t* w(const QString& s) { return reinterpret_cast<const char16_t*>(s.utf16()); }

class CtbJobs : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The runner is global to the process; the previous one is kept so that TearDown can put
        // it back for other tests.
        m_previous = setExportJobRunner([](ZelTheigaConversion& job) { return job.RunWithoutWindow(); });
        ASSERT_TRUE(QDir().mkpath(program + QStringLiteral("/ctb")));
        ASSERT_TRUE(QDir().mkpath(work));
        ASSERT_TRUE(QFile::copy(QStringLiteral(CTB_TEMPLATE), program + QStringLiteral("/ctb/acad.ctb")));
    }
    void TearDown() override { setExportJobRunner(m_previous); }

    // The text the read job hands back for a CTB file, as lines (empty when it failed).
    QStringList readText(const QString& ctb)
    {
        // The size passed on counts UTF-16 units, not bytes.
        std::vector<char16_t> buffer(200000);
        if (ZelExtReadCTB(w(ctb), w(program), w(work), buffer.data(), int(buffer.size()), 1) != 1)
            return {};
        return QString::fromUtf16(buffer.data()).split(u'\n', Qt::SkipEmptyParts);
    }
    QString writeList(const QStringList& lines)
    {
        const QString path = dir.filePath(QStringLiteral("changes.txt"));
        EXPECT_TRUE(platform::writeTextLines(path, lines));
        return path;
    }

    // Must stay declared before the two paths: members are initialised in order of declaration,
    // and both are built from this folder.
    QTemporaryDir dir;
    // The blank and the umlaut check that paths survive the trip through the exported functions.
    const QString program = dir.filePath(QStringLiteral("Programm ä"));
    const QString work = dir.filePath(QStringLiteral("Arbeit"));

private:
    ExportJobRunner m_previous = nullptr;
};

}  // namespace

TEST_F(CtbJobs, TextFormOfEveryStyle)
{
    const QStringList lines = readText(program + QStringLiteral("/ctb/acad.ctb"));
    ASSERT_EQ(lines.size(), 1 + 255 * 10);
    EXPECT_EQ(lines[0], QStringLiteral("255"));
    // Object colour, no grey scale, automatic pens, the object's lineweight, dithering.
    EXPECT_EQ(lines.mid(1, 10), (QStringList{"256", "0", "0", "0", "0", "0", "0", "-1.00", "0", "1"}));
}

TEST_F(CtbJobs, ChangeListWritesANewTableThatReadsBack)
{
    // The first line gives the number of changes; each change is a style, a colour and a
    // lineweight.
    const QString list = writeList({"4",
                                    "5", "1", "0.35",    // red, 0.35 (in the list)
                                    "2", "257", "-1",    // grey scale, the object's lineweight
                                    "7", "7", "0.31",    // white: the object's colour; 0.31 not in the list
                                    "5", "3", "1.00",    // a second change of style 5: not applied
                                    });
    const QString out = dir.filePath(QStringLiteral("neu.ctb"));
    ASSERT_EQ(ZelExtWriteCTB(w(list), w(program), w(work), w(out), 1, 1), 1);
    const kit::PlotStyleTable t = kit::PlotStyleTable::load(out);
    // Styles are indexed from 0 here, so style 5 of the list is style(4).
    const kit::PlotStyleData red = t.style(4), grey = t.style(1), white = t.style(6);
    EXPECT_TRUE(red.color.isTrueColor());
    EXPECT_EQ(kit::indexToRgb(1), (uint32_t(red.color.red()) << 16) | (uint32_t(red.color.green()) << 8) | uint32_t(red.color.blue()));
    // The mask 6 picks two bits: 4 is set for the fixed colour, 2 for grey scale, neither for the
    // object's colour.
    EXPECT_EQ(red.colorPolicy & 6, 4);
    // A style's lineweight is a 1-based index into the table's list; 0 stands for the object's
    // lineweight, which is why 0.31, not in the list, ends up as 0.
    EXPECT_DOUBLE_EQ(t.lineweights().at(red.lineweight - 1), 0.35);
    EXPECT_EQ(grey.colorPolicy & 6, 2);
    EXPECT_EQ(grey.lineweight, 0);
    EXPECT_EQ(white.color.red() + white.color.green() + white.color.blue(), 3 * 255);
    EXPECT_EQ(white.colorPolicy & 6, 0);
    EXPECT_EQ(white.lineweight, 0);
    EXPECT_TRUE(t.style(5).color.isObjectColor());
    // The option list records all four changes, including the second one for style 5 that the
    // table ignores.
    EXPECT_EQ(libraryOptions().g_PDF_ColorChangeOld, (QList<int>{5, 2, 7, 5}));

    // The text form of the new table shows the changes.
    const QStringList lines = readText(out);
    ASSERT_EQ(lines.size(), 2551);
    EXPECT_EQ(lines.mid(1 + 4 * 10, 10).mid(0, 3), (QStringList{"1", "1", "0"}));
    EXPECT_EQ(lines[1 + 4 * 10 + 7], QStringLiteral("0.35"));
    EXPECT_EQ(lines[1 + 1 * 10 + 2], QStringLiteral("1"));
}

TEST_F(CtbJobs, WithoutTheOptionTheTemplateIsSavedUnchanged)
{
    // These options are shared by the whole process and may still hold the changes of the test
    // before.
    libraryOptions().g_PDF_ColorChangeOld.clear();
    libraryOptions().g_PDF_ColorChangeNew.clear();
    libraryOptions().g_PDF_LineweightChangeNew.clear();
    const QString out = dir.filePath(QStringLiteral("copy.ctb"));
    ASSERT_EQ(ZelExtWriteCTB(u"", w(program), w(work), w(out), 1, 0), 1);
    // Both tables are loaded and serialised again, so the comparison is about their contents and
    // not about how the files were compressed.
    EXPECT_EQ(kit::PlotStyleTable::load(out).toBytes(),
              kit::PlotStyleTable::load(program + QStringLiteral("/ctb/acad.ctb")).toBytes());
}

TEST_F(CtbJobs, MissingOrDamagedFilesFailTheRun)
{
    EXPECT_TRUE(readText(dir.filePath(QStringLiteral("missing.ctb"))).isEmpty());
    QFile bad(dir.filePath(QStringLiteral("bad.ctb")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // Starts like a CTB file but has no compressed data after the header, so the failure comes
    // from unpacking.
    bad.write("PIAFILEVERSION_2.0,CTBVER1,compress\r\npmzlibcodec and then nothing sensible");
    bad.close();
    EXPECT_TRUE(readText(bad.fileName()).isEmpty());

    const QString out = dir.filePath(QStringLiteral("never.ctb"));
    // The template is still in place, so only the missing change list can make this run fail.
    EXPECT_EQ(ZelExtWriteCTB(w(dir.filePath(QStringLiteral("no-list.txt"))), w(program), w(work), w(out), 1, 1), 0);
    EXPECT_FALSE(QFile::exists(out));
    ASSERT_TRUE(QFile::remove(program + QStringLiteral("/ctb/acad.ctb")));
    // No list is asked for here; the missing template alone must fail the run, again without
    // leaving an output file.
    EXPECT_EQ(ZelExtWriteCTB(u"", w(program), w(work), w(out), 1, 0), 0);
    EXPECT_FALSE(QFile::exists(out));
}
