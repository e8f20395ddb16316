// Dialog 9002, the PDF settings page, driven by control id as a person would.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QUrl>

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

// Stands in for the desktop: records the addresses handed to it.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

}  // namespace

// The page's frames and fields as its resource has them: four group boxes with their captions
// around their controls, a "[mm]" beside each of the six size and margin fields.
TEST(PdfSettingsPage, GroupBoxesFrameTheirControlsAndSizesCarryTheirUnit)
{
    ZelDlgPdfDirect page;
    page.m_nLanguage = 3;
    page.OnInitDialog();
    const struct {
        int group;
        const char* key;
        std::vector<int> inside;
    } groups[] = {
        {9001, "IDC_STATIC_1", {9002, 9003, 9004, 9005, 1287, 1003, 1286, 1288}},
        {9006, "IDC_STATIC_7", {1167, 1168, 1169, 1170, 1171, 1172, 1173, 1176, 1010, 1175, 1178, 1306, 1143}},
        {9007, "IDC_STATIC_10", {1289, 1164, 1165, 1166}},
        {9008, "IDC_STATIC_20", {1219, 1139, 1292, 1293, 1294, 1295, 1005, 1006, 9009, 1296, 1302, 1297, 1303, 1141,
                                 1007, 1008, 1009, 1298, 1299, 1300, 1301, 1304, 1305}},
    };
    for (const auto& g : groups) {
        auto* box = qobject_cast<QGroupBox*>(page.control(g.group));
        ASSERT_NE(box, nullptr) << g.group;
        EXPECT_EQ(box->title(), label(3, g.key));
        EXPECT_FALSE(box->title().isEmpty()) << g.group;
        for (int id : g.inside)
            EXPECT_TRUE(box->isAncestorOf(page.control(id))) << g.group << " " << id;
    }
    for (int id : {1298, 1299, 1300, 1301, 1304, 1305})
        EXPECT_EQ(qobject_cast<QLabel*>(page.control(id))->text(), "[mm]") << id;
    auto* video = qobject_cast<QLabel*>(page.control(9018));
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->pixmap().size(), QSize(121, 42));
    EXPECT_FALSE(page.control(1002)->isVisibleTo(&page));
    EXPECT_FALSE(page.control(1177)->isVisibleTo(&page));
}

// A click on the video picture hands the video page of the page's language to the desktop.
TEST(PdfSettingsPage, TheVideoPictureOpensTheVideoPage)
{
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    for (int language : {3, 1, 9}) {
        catcher.urls.clear();
        ZelDlgPdfDirect page;
        page.m_nLanguage = language;
        page.OnInitDialog();
        page.show();
        QWidget* video = page.control(9018);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), video->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), video->mapToGlobal(QPointF(5, 5)),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(video, &press);
        QCoreApplication::sendEvent(video, &release);
        if (language == 9) {
            EXPECT_TRUE(catcher.urls.isEmpty());  // no page for an unknown language
            continue;
        }
        ASSERT_EQ(catcher.urls.size(), 1) << language;
        EXPECT_TRUE(catcher.urls[0].path().contains(language == 3 ? "/de/video/" : "/en/video/"))
            << catcher.urls[0].toString().toStdString();
    }
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
}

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

#include "pdf_settings_page_test.moc"
