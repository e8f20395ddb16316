// Number values of both option files typed with a decimal comma: the comma is the decimal point,
// so "2,5" is 2.5 and never 2; integers keep their reading.
#include <gtest/gtest.h>

#include "job/job.h"
#include "options/gui_option_file.h"
#include "options/library_option_file.h"
#include "options/library_options.h"
#include "platform/textfile.h"
#include "test_env.h"

namespace {

// One text with both of its readings: number as a floating-point value and integer as a whole
// number.
struct Case {
    const char* text;
    double number;
    int integer;
};

// The integer stops at the separator and is not rounded: "1,5" gives 1 and "-0,5" gives 0. "2.5"
// and "12" show that values without a comma are read as before.
const Case kCases[] = {
    {"1,5", 1.5, 1}, {"2,5", 2.5, 2}, {"0,35", 0.35, 0}, {"2.5", 2.5, 2}, {"12", 12.0, 12}, {"-0,5", -0.5, 0},
};

// Returns the path even when writing fails; the EXPECT has then already marked the test as failed.
QString writeFile(const QString& name, const QStringList& lines)
{
    const QString path = testenv::testDir() + u'/' + name;
    EXPECT_TRUE(platform::writeTextLines(path, lines));
    return path;
}

}  // namespace

TEST(OptionNumbers, GuiOptionFileNumberKeysTakeTheCommaAsThePoint)
{
    for (const Case& c : kCases) {
        const QString text = QString::fromLatin1(c.text);
        EXPECT_DOUBLE_EQ(OptionValueToDouble(text), c.number) << c.text;
        EXPECT_EQ(OptionValueToInt(text), c.integer) << c.text;

        // Through the reader's key table: the scale of the coordinate page and a polyline tolerance.
        const QString path = writeFile(QStringLiteral("numbers.opt"),
                                       {"TRMX2010950", "[IDC_TGK33_2]", "1", "[IDC_EBK33_2]", text,
                                        "[IDC_TGK97]", "1", "[IDC_EBK97_1]", text});
        // Store and job are new for each text, and the reset comes before the read, so the two
        // values checked below come from this file and not from the round before.
        LibraryOptions store;
        ZelTheigaConversion job{&store};
        job.ResetOptions();
        job.ReadOptionsFile(path);
        EXPECT_DOUBLE_EQ(job.m_d04_ScaleXYZ, c.number) << c.text;
        EXPECT_DOUBLE_EQ(job.m_d06_tolx, c.number) << c.text;
    }
}

// The same text stands under a number key and an integer key. The type asked for decides the
// reading, not the key: "2,5" gives 2.5 from ReadOptionDouble and 2 from ReadOptionInt. The values
// are taken straight from the opened file, so no store is involved.
TEST(OptionNumbers, LibraryOptionFileNumberKeysTakeTheCommaAsThePoint)
{
    for (const Case& c : kCases) {
        const QString text = QString::fromLatin1(c.text);
        const QString path = writeFile(QStringLiteral("numbers.op4"),
                                       {"[g_d04_ScaleXYZ]", text, "[g_i18_tiefe]", text});
        VersionOptionFile file;
        ASSERT_TRUE(file.open(path));
        EXPECT_DOUBLE_EQ(ReadOptionDouble(file, QStringLiteral("[g_d04_ScaleXYZ]")), c.number) << c.text;
        EXPECT_EQ(ReadOptionInt(file, QStringLiteral("[g_i18_tiefe]")), c.integer) << c.text;
    }
}
