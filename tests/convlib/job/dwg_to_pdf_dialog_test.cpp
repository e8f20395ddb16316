// Dialog 9001, the DWG-to-PDF dialog: pairs of list lines worked through with the counter, the
// kit's progress on the bar, a PDF per pair, the current folder kept.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "job/dwg_to_pdf_dialog.h"
#include "kit/database.h"
#include "platform/textfile.h"
#include "test_env.h"

namespace {

QString writeDrawing(const QString& path)
{
    const char* dxf =
        "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
        "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n100\n21\n50\n0\nENDSEC\n0\nEOF\n";
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(dxf);
    return path;
}

QString labelText(const ZelDlgDwgToPdf& d, int id) { return static_cast<QLabel*>(d.control(id))->text(); }

}  // namespace

TEST(DwgToPdfDialog, EveryPairBecomesAPdfAndTheCounterRuns)
{
    const QString dir = testenv::testDir();
    const QString a = writeDrawing(dir + QStringLiteral("/a.dxf")), b = writeDrawing(dir + QStringLiteral("/b.dxf"));
    ASSERT_TRUE(platform::writeTextLines(dir + QStringLiteral("/in.txt"), {a, b}));
    ASSERT_TRUE(platform::writeTextLines(dir + QStringLiteral("/out.txt"),
                                         {dir + QStringLiteral("/a.pdf"), dir + QStringLiteral("/b.pdf")}));
    ZelDlgDwgToPdf d;
    d.m_nLanguage = 1;
    d.m_strInputList = dir + QStringLiteral("/in.txt");
    d.m_strOutputList = dir + QStringLiteral("/out.txt");
    d.m_strProgramFolder = dir;  // no final separator: it gets one
    QDir().mkpath(dir + QStringLiteral("/Fonts"));
    const QString before = QDir::currentPath();
    d.OnInitDialog();
    d.OnRunJob();
    EXPECT_EQ(labelText(d, 1026), QStringLiteral("File 2 of 2"));
    EXPECT_EQ(labelText(d, 1027), QStringLiteral("b.dxf"));
    EXPECT_TRUE(QFile::exists(dir + QStringLiteral("/a.pdf")));
    EXPECT_TRUE(QFile::exists(dir + QStringLiteral("/b.pdf")));
    EXPECT_TRUE(d.m_arrFailures.isEmpty()) << d.m_arrFailures.join(u'\n').toStdString();
    EXPECT_EQ(QDir::currentPath(), before);
    EXPECT_TRUE(d.m_strProgramFolder.endsWith(u'/'));
}

TEST(DwgToPdfDialog, TheMeterShowsAPercentageOnlyWhenItChanges)
{
    ZelDlgDwgToPdf d;
    d.setLimit(0);
    EXPECT_EQ(d.m_nMeterLimit, 1);
    d.meterProgress();  // 0 %: unchanged, nothing shown
    EXPECT_TRUE(labelText(d, 1010).isEmpty());
    d.meterProgress();
    EXPECT_EQ(labelText(d, 1010), QStringLiteral("100 %"));
    d.stop();
    EXPECT_EQ(d.m_nMeterCount, 2);
}

TEST(DwgToPdfDialog, AMissingDrawingIsNamedAndTheOthersAreWritten)
{
    const QString dir = testenv::testDir();
    const QString a = writeDrawing(dir + QStringLiteral("/a.dxf"));
    ASSERT_TRUE(platform::writeTextLines(dir + QStringLiteral("/in.txt"), {dir + QStringLiteral("/none.dxf"), a}));
    ASSERT_TRUE(platform::writeTextLines(dir + QStringLiteral("/out.txt"),
                                         {dir + QStringLiteral("/none.pdf"), dir + QStringLiteral("/a.pdf")}));
    ZelDlgDwgToPdf d;
    d.m_strInputList = dir + QStringLiteral("/in.txt");
    d.m_strOutputList = dir + QStringLiteral("/out.txt");
    d.m_strProgramFolder = dir;
    d.OnInitDialog();
    d.OnRunJob();
    ASSERT_EQ(d.m_arrFailures.size(), 1);
    EXPECT_TRUE(d.m_arrFailures.front().startsWith(dir + QStringLiteral("/none.dxf")));
    EXPECT_FALSE(QFile::exists(dir + QStringLiteral("/none.pdf")));
    EXPECT_TRUE(QFile::exists(dir + QStringLiteral("/a.pdf")));
}

// The dialog's frame of six read-only number fields, each with its label, and the banner.
TEST(DwgToPdfDialog, SixReadOnlyFieldsInTheirGroupAndTheBanner)
{
    ZelDlgDwgToPdf dialog;
    dialog.m_nLanguage = 3;
    dialog.m_strProgramFolder = testenv::binDir();
    dialog.m_strWorkFolder = testenv::testDir();
    dialog.OnInitDialog();
    auto* group = qobject_cast<QGroupBox*>(dialog.control(9011));
    ASSERT_NE(group, nullptr);
    EXPECT_FALSE(group->title().isEmpty());
    for (int id : {1003, 1004, 1005, 1006, 1009, 1013}) {
        auto* field = qobject_cast<QLineEdit*>(dialog.control(id));
        ASSERT_NE(field, nullptr) << id;
        EXPECT_TRUE(field->isReadOnly()) << id;
        EXPECT_TRUE(group->isAncestorOf(field)) << id;
    }
    for (int id : {9012, 9014, 9016, 9013, 9015, 9017}) {
        EXPECT_TRUE(group->isAncestorOf(dialog.control(id))) << id;
        EXPECT_FALSE(labelText(dialog, id).isEmpty()) << id;
    }
    bool banner = false;
    for (const QLabel* l : dialog.findChildren<QLabel*>())
        banner = banner || l->pixmap().size() == QSize(121, 42);
    EXPECT_TRUE(banner);
}
