// The inputs of a conversion pass: expansion of folders, the ending filter, output names, the
// folder check, the pass offsets and the cancel marker.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "launcher/cancel_marker.h"
#include "launcher/conversion_pass.h"
#include "launcher/pass_inputs.h"
#include "platform/textfile.h"
#include "test_env.h"

namespace {

// A failed assertion leaves only this helper and not the calling test, which then goes on without
// the file.
void touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

// The output is compared only for kept inputs, so the rows that are dropped leave it empty.
struct FilterCase {
    const char* input;
    bool kept;
    const char* output;
};

// GoogleTest finds this by its name and the argument's namespace and prints the input path for a
// row instead of the raw bytes of the struct.
void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.input; }

class FilterTable : public testing::TestWithParam<FilterCase> {};

TEST_P(FilterTable, KeepsDrawingsAndRasterFilesWithTheirNames)
{
    const FilterCase& t = GetParam();
    // The path takes both steps, expansion and then the filter. None of the table's paths is
    // created here, so a path that is no folder has to pass the expansion unchanged. The output is
    // the target folder, one separator and the file name with its case kept.
    const launcher::FinalInputs final =
        launcher::FilterInputs(launcher::ExpandInputs({QString::fromUtf8(t.input)}), "/out", "");
    if (!t.kept) {
        EXPECT_TRUE(final.inputs.isEmpty());
        return;
    }
    EXPECT_EQ(final.inputs, QStringList{QString::fromUtf8(t.input)});
    EXPECT_EQ(final.outputs, QStringList{QString::fromUtf8(t.output)});
}

// The last ending decides, so plan.dxf.bak is dropped. A bare ".dwg" is dropped as well, because
// nothing stands before the ending.
INSTANTIATE_TEST_SUITE_P(Table, FilterTable,
                         testing::Values(FilterCase{"a.dwg", true, "/out/a.dwg"},
                                         FilterCase{".dwg", false, ""},
                                         FilterCase{"/in/PLAN.DWG", true, "/out/PLAN.DWG"},
                                         FilterCase{"/in/plan.tif", true, "/out/plan.tif"},
                                         FilterCase{"/in/scan.JPEG", true, "/out/scan.JPEG"},
                                         FilterCase{"/in/plan.dxf.bak", false, ""},
                                         FilterCase{"/in/notes.txt", false, ""}));

TEST(PassInputs, FolderIsReplacedByItsDrawingsOnly)
{
    const QString in = testenv::testDir() + "/Drawings";
    touch(in + "/a.dxf");
    touch(in + "/b.DWG");
    touch(in + "/readme.txt");
    touch(in + "/sub/c.dxf");
    QStringList entries, sizes;
    qint64 total = 0;
    // The listing holds the dot entries and subfolders; the filter drops them.
    EXPECT_EQ(launcher::ExpandInputFolder(in, entries, sizes, total), 6);
    const launcher::FinalInputs final = launcher::FilterInputs(launcher::ExpandInputs({in}), "/out/", "");
    QStringList inputs = final.inputs;
    // Sorting keeps the check independent of the order in which the folder is listed.
    inputs.sort();
    EXPECT_EQ(inputs, (QStringList{in + "/a.dxf", in + "/b.DWG"}));
}

TEST(PassInputs, PrefixAndRefusedNames)
{
    const launcher::FinalInputs final =
        launcher::FilterInputs({"/in/a.dwg", "/in/bad\nname.dwg"}, "/out", "SAFE-");
    // The prefix goes before the file name and not before the folder. A name with a line break is
    // left out of the outputs and handed back in refused.
    EXPECT_EQ(final.outputs, QStringList{"/out/SAFE-a.dwg"});
    EXPECT_EQ(final.refused, QStringList{"/in/bad\nname.dwg"});
}

TEST(PassInputs, FolderCheck)
{
    EXPECT_TRUE(launcher::CheckConversionFolders({"/in/a.dwg"}, "/out", "/tmp/work/"));
    // This equals the temp folder once blanks, case and the trailing separator are set aside.
    EXPECT_FALSE(launcher::CheckConversionFolders({"/in/a.dwg"}, " /TMP/work ", "/tmp/work/"));
    // Here the target is fine, but the second input lies in the temp folder, so every input has to
    // be looked at.
    EXPECT_FALSE(launcher::CheckConversionFolders({"/in/a.dwg", "/tmp/work/b.dwg"}, "/out", "/tmp/work"));
    // One message for each of the two refusals and none for the accepted call.
    EXPECT_EQ(testenv::recorder().texts().size(), 2);
}

TEST(PassInputs, PassOffsets)
{
    EXPECT_EQ(launcher::PassOffsets(0), std::vector<int>{});
    EXPECT_EQ(launcher::PassOffsets(1000), std::vector<int>{0});
    // A pass takes up to 1000 files: 1000 fit in the pass at offset 0, and file 1001 needs a
    // second pass starting at offset 1000.
    EXPECT_EQ(launcher::PassOffsets(1001), (std::vector<int>{0, 1000}));
}

TEST(PassInputs, CancelMarkerSpellings)
{
    // The string is not const because IsConversionCancelled adds the missing trailing separator to
    // it, as checked below.
    QString temp = testenv::testDir();
    const QString marker = temp + "/norvane-2019-cancel.tmp";
    EXPECT_FALSE(launcher::IsConversionCancelled(temp));
    EXPECT_TRUE(temp.endsWith('/'));
    // Only the first line counts, and it must match exactly: a capital letter or a trailing blank
    // does not cancel. The first element spells out std::pair so that the type of the list can be
    // deduced.
    for (const auto& [line, cancelled] : {std::pair{"cancel", true}, {"Cancel", false}, {"cancel ", false}}) {
        ASSERT_TRUE(platform::writeTextLines(marker, {QString::fromLatin1(line), "more"}));
        EXPECT_EQ(launcher::IsConversionCancelled(temp), cancelled) << line;
    }
}

}  // namespace
