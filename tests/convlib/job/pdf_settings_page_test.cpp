// Dialog 9002, the PDF settings page, driven by control id as a person would.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "job/pdf_settings_page.h"

namespace {

QString label(int language, const char* key)
{
    ZelTranslation t;
    t.SetLanguage(language, QString(), QString());
    t.SetSection(QStringLiteral("IDD_DWGTOPDF"));
    t.m_bFormat = language == 1;  // the page shows English texts formatted
    t.FormatSection(QStringLiteral("IDD_DWGTOPDF"));
    return t.GetText(QLatin1StringView(key));
}

void choosePaper(ZelDlgPdfDirect& page, const QString& name)
{
    auto* box = page.findChild<QComboBox*>(QStringLiteral("1139"));
    box->setCurrentIndex(box->findText(name));
    page.OnCbnSelchangePaper();
}

}  // namespace

TEST(PdfSettingsPage, VersionAndPaperNamesBecomeEntriesOfTheLists)
{
    struct Case {
        const char* version;
        const char* paper;
        int language;
        const char* expectKey;
        const char* expectPaper;
    };
    const Case cases[] = {
        {"PDF 1.7", "A3", 1, "PDFTODWG_MESSAGE_1", "ISO A3"}, {"PDF 1.6", "3", 1, "PDFTODWG_MESSAGE_2", "ISO A3"},
        {"PDF 1.5", "10", 3, "PDFTODWG_MESSAGE_2", "ISO A0"}, {"", "Legal", 1, "PDFTODWG_MESSAGE_1", "Legal"},
        {"", "", 3, "PDFTODWG_MESSAGE_1", "ISO A4"},          {"", "", 1, "PDFTODWG_MESSAGE_1", "Letter"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paper);
        ZelDlgPdfDirect page;
        page.m_nLanguage = c.language;
        page.m_strPdfVersion = QString::fromLatin1(c.version);
        page.m_strPaper = QString::fromLatin1(c.paper);
        page.OnInitDialog();
        EXPECT_EQ(page.m_strPdfVersion, label(c.language, c.expectKey));
        EXPECT_EQ(page.m_strPaper, QLatin1StringView(c.expectPaper));
        EXPECT_EQ(page.findChild<QComboBox*>(QStringLiteral("1139"))->currentText(), QLatin1StringView(c.expectPaper));
        EXPECT_TRUE(page.m_bShxAsGeometry);
    }
}

TEST(PdfSettingsPage, PaperOrientationAndUserDefinedSizes)
{
    ZelDlgPdfDirect page;
    page.m_nLanguage = 1;
    page.OnInitDialog();
    choosePaper(page, QStringLiteral("ISO A4"));
    EXPECT_EQ(page.findChild<QLineEdit*>(QStringLiteral("1005"))->text(), QStringLiteral("210.00"));
    EXPECT_EQ(page.findChild<QLineEdit*>(QStringLiteral("1006"))->text(), QStringLiteral("297.00"));
    page.OnBnClickedLandscape();
    EXPECT_DOUBLE_EQ(page.m_dPaperWidth, 297.0);
    EXPECT_DOUBLE_EQ(page.m_dPaperHeight, 210.0);
    page.OnBnClickedLandscape();  // again: nothing changes
    EXPECT_DOUBLE_EQ(page.m_dPaperWidth, 297.0);
    choosePaper(page, QStringLiteral("Letter"));
    EXPECT_DOUBLE_EQ(page.m_dPaperWidth, 279.4);  // landscape
    page.OnBnClickedPortrait();
    EXPECT_EQ(page.findChild<QLineEdit*>(QStringLiteral("1005"))->text(), QStringLiteral("215.90"));
    EXPECT_FALSE(page.control(1005)->isEnabled());
    choosePaper(page, QStringLiteral("User defined"));
    EXPECT_TRUE(page.control(1005)->isEnabled());
    EXPECT_FALSE(page.control(1292)->isEnabled());
    EXPECT_DOUBLE_EQ(page.m_dPaperWidth, 215.9);  // the size stays
}

TEST(PdfSettingsPage, SwitchesLayoutChoiceAndTheAcrobat6Version)
{
    ZelDlgPdfDirect page;
    page.m_nLanguage = 1;
    page.m_bPdfLayers = true;
    page.OnInitDialog();
    // No layout box is shown checked until one is picked; then exactly one stays checked.
    for (int id : {1289, 1164, 1165, 1166})
        EXPECT_FALSE(page.findChild<QCheckBox*>(QString::number(id))->isChecked());
    auto* model = page.findChild<QCheckBox*>(QStringLiteral("1289"));
    auto* all = page.findChild<QCheckBox*>(QStringLiteral("1165"));
    model->click();
    EXPECT_TRUE(page.m_bModelSpace);
    all->click();
    EXPECT_TRUE(page.m_bAllLayouts);
    EXPECT_FALSE(page.m_bModelSpace);
    all->click();  // unchecking the chosen box checks it again
    EXPECT_TRUE(all->isChecked());
    EXPECT_TRUE(page.m_bAllLayouts);
    // SHX as geometry cannot be cleared.
    auto* shx = page.findChild<QCheckBox*>(QStringLiteral("1169"));
    EXPECT_TRUE(shx->isChecked());
    EXPECT_FALSE(shx->isEnabled());
    // The Acrobat 6 label disables the layer boxes; they keep their state.
    auto* version = page.findChild<QComboBox*>(QStringLiteral("1143"));
    version->setCurrentIndex(1);
    page.OnCbnSelchangePdfVersion();
    if (page.m_strPdfVersion.contains(QStringLiteral("Acrobat 6"))) {
        EXPECT_FALSE(page.control(1172)->isEnabled());
        EXPECT_TRUE(page.m_bPdfLayers);
    }
    // Scale text widths enables the factor's edit.
    EXPECT_FALSE(page.control(1010)->isEnabled());
    page.findChild<QCheckBox*>(QStringLiteral("1176"))->click();
    EXPECT_TRUE(page.control(1010)->isEnabled());
    // OK with a paper size of 0 gives Letter and confirms.
    page.findChild<QLineEdit*>(QStringLiteral("1005"))->setText(QStringLiteral("0"));
    page.SyncWithControls();
    page.OnOK();
    EXPECT_TRUE(page.m_bConfirmed);
    EXPECT_DOUBLE_EQ(page.m_dPaperHeight, 279.4);
    EXPECT_DOUBLE_EQ(page.m_dPaperWidth, 215.9);
}
