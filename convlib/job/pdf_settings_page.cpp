#include "job/pdf_settings_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>
#include <QVBoxLayout>

#include "job/dialog_pictures.h"

#include "platform/numbers.h"
#include "util/text_helpers.h"

namespace {

// The addresses of the online help and video pages of the DWG/DXF-to-PDF conversion.
constexpr char kHelpGerman[] = "https://www.norvane.example/de/hilfe/dwg-nach-pdf";
constexpr char kHelpEnglish[] = "https://www.norvane.example/en/help/dwg-to-pdf";
constexpr char kVideoGerman[] = "https://www.norvane.example/de/video/dwg-nach-pdf";
constexpr char kVideoEnglish[] = "https://www.norvane.example/en/video/dwg-to-pdf";

const int kSwitches[] = {1167, 1168, 1169, 1170, 1171, 1172, 1173, 1175, 1176, 1177, 1178};
const int kLayoutChoices[] = {1289, 1164, 1165, 1166};

QString number(double v) { return platform::formatDouble("%.2f", v); }

}  // namespace

ZelDlgPdfDirect::ZelDlgPdfDirect(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("9002"));
    auto named = [](QWidget* w, int id) {
        w->setObjectName(QString::number(id));
        return w;
    };
    auto label = [&](int id, QWidget* parent) { return static_cast<QLabel*>(named(new QLabel(parent), id)); };
    auto lineEdit = [&](int id, QWidget* parent) { return static_cast<QLineEdit*>(named(new QLineEdit(parent), id)); };
    auto checkBox = [&](int id, QWidget* parent) { return static_cast<QCheckBox*>(named(new QCheckBox(parent), id)); };
    auto group = [&](int id) {
        auto* box = static_cast<QGroupBox*>(named(new QGroupBox(this), id));
        return std::pair{box, new QGridLayout(box)};
    };

    // PDF document properties: title, subject, author, keywords.
    auto [properties, propertiesGrid] = group(9001);
    const int propertyLabels[] = {9002, 9003, 9004, 9005}, propertyEdits[] = {1287, 1003, 1286, 1288};
    for (int i = 0; i < 4; ++i) {
        propertiesGrid->addWidget(label(propertyLabels[i], properties), i, 0);
        propertiesGrid->addWidget(lineEdit(propertyEdits[i], properties), i, 1);
    }

    // PDF properties: the seven font and layer switches, text widths, line weights, black and
    // white, and the PDF version.
    auto [pdf, pdfGrid] = group(9006);
    int row = 0;
    for (int id : {1167, 1168, 1169, 1170, 1171, 1172, 1173})
        pdfGrid->addWidget(checkBox(id, pdf), row++, 0, 1, 2);
    pdfGrid->addWidget(checkBox(1176, pdf), row, 0);
    pdfGrid->addWidget(lineEdit(1010, pdf), row++, 1);
    pdfGrid->addWidget(checkBox(1175, pdf), row++, 0, 1, 2);
    pdfGrid->addWidget(checkBox(1178, pdf), row++, 0, 1, 2);
    pdfGrid->addWidget(label(1306, pdf), row, 0);
    auto* version = static_cast<QComboBox*>(named(new QComboBox(pdf), 1143));
    pdfGrid->addWidget(version, row++, 1);
    pdfGrid->setColumnStretch(1, 1);
    control(1169)->setEnabled(false);

    // Layout choice.
    auto [layouts, layoutsGrid] = group(9007);
    row = 0;
    for (int id : {1289, 1164, 1165, 1166})
        layoutsGrid->addWidget(checkBox(id, layouts), row++, 0);

    // Paper format: paper, orientation, width and height, the print margins, each in mm.
    auto [paperBox, paperGrid] = group(9008);
    paperGrid->addWidget(label(1219, paperBox), 0, 0);
    auto* paper = static_cast<QComboBox*>(named(new QComboBox(paperBox), 1139));
    paperGrid->addWidget(paper, 0, 1, 1, 2);
    for (int id : {1292, 1293})
        paperGrid->addWidget(named(new QRadioButton(paperBox), id), id == 1292 ? 1 : 2, 0, 1, 3);
    const struct {
        int label, edit, unit;
    } sizes[] = {{1294, 1005, 1298}, {1295, 1006, 1299}}, margins[] = {
        {1296, 1141, 1300}, {1302, 1007, 1301}, {1297, 1008, 1304}, {1303, 1009, 1305}};
    row = 3;
    auto addSize = [&](const auto& r) {
        paperGrid->addWidget(label(r.label, paperBox), row, 0);
        paperGrid->addWidget(lineEdit(r.edit, paperBox), row, 1);
        paperGrid->addWidget(label(r.unit, paperBox), row++, 2);
        static_cast<QLabel*>(control(r.unit))->setText(QStringLiteral("[mm]"));
    };
    for (const auto& r : sizes)
        addSize(r);
    paperGrid->addWidget(label(9009, paperBox), row++, 0, 1, 3);
    for (const auto& r : margins)
        addSize(r);
    paperGrid->setColumnStretch(1, 1);

    // Own font folder: its caption (long, wrapped), the folder, the button that chooses it.
    auto* fontsLabel = label(9010, this);
    fontsLabel->setWordWrap(true);
    auto* fonts = lineEdit(1001, this);
    auto* folderButton = static_cast<QPushButton*>(named(new QPushButton(this), 9000));
    auto* ctbPath = lineEdit(1002, this);
    auto* startViewer = checkBox(1177, this);
    ctbPath->setVisible(false);
    startViewer->setVisible(false);

    auto* video = new ClickablePicture(VideoClipPicture(), [this] { OnStnClickedVideo(); }, this);
    video->setObjectName(QStringLiteral("9018"));
    auto* ok = static_cast<QPushButton*>(named(new QPushButton(QStringLiteral("OK"), this), 1));
    ok->setDefault(true);
    auto* cancel = static_cast<QPushButton*>(named(new QPushButton(this), 2));
    auto* help = static_cast<QPushButton*>(named(new QPushButton(this), 1011));

    auto* left = new QVBoxLayout;
    left->addWidget(properties);
    left->addWidget(pdf);
    left->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(layouts);
    right->addWidget(paperBox);
    right->addWidget(fontsLabel);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(fonts, 1);
    folderRow->addWidget(folderButton);
    right->addLayout(folderRow);
    right->addStretch(1);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(video);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    auto* page = new QVBoxLayout(this);
    page->addLayout(columns);
    page->addLayout(buttons);

    for (int id : kSwitches)
        connect(check(id), &QCheckBox::clicked, this, [this, id] { OnSwitchClicked(id); });
    for (int id : kLayoutChoices)
        connect(check(id), &QCheckBox::clicked, this, [this, id] { OnLayoutChoiceClicked(id); });
    connect(static_cast<QRadioButton*>(control(1292)), &QRadioButton::clicked, this, [this] { OnBnClickedLandscape(); });
    connect(static_cast<QRadioButton*>(control(1293)), &QRadioButton::clicked, this, [this] { OnBnClickedPortrait(); });
    connect(paper, QOverload<int>::of(&QComboBox::activated), this, [this] { OnCbnSelchangePaper(); });
    connect(version, QOverload<int>::of(&QComboBox::activated), this, [this] { OnCbnSelchangePdfVersion(); });
    connect(folderButton, &QPushButton::clicked, this, [this] { OnBnClickedFontFolder(); });
    connect(help, &QPushButton::clicked, this, [this] { OnBnClickedHelp(); });
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

ZelDlgPdfDirect::~ZelDlgPdfDirect() = default;

QWidget* ZelDlgPdfDirect::control(int id) const { return findChild<QWidget*>(QString::number(id)); }
QCheckBox* ZelDlgPdfDirect::check(int id) const { return findChild<QCheckBox*>(QString::number(id)); }
QLineEdit* ZelDlgPdfDirect::edit(int id) const { return findChild<QLineEdit*>(QString::number(id)); }

bool* ZelDlgPdfDirect::switchMember(int id)
{
    switch (id) {
    case 1167: return &m_bEmbedFonts;
    case 1168: return &m_bOptimizeGeometry;
    case 1169: return &m_bShxAsGeometry;
    case 1170: return &m_bTtfAsGeometry;
    case 1171: return &m_bZoomExtents;
    case 1172: return &m_bPdfLayers;
    case 1173: return &m_bOffLayers;
    case 1175: return &m_bLineweightZero;
    case 1176: return &m_bScaleTextWidth;
    case 1177: return &m_bStartViewer;
    case 1178: return &m_bBlackWhite;
    case 1289: return &m_bModelSpace;
    case 1164: return &m_bCurrentLayout;
    case 1165: return &m_bAllLayouts;
    case 1166: return &m_bAllLayoutsAndModel;
    default: return nullptr;
    }
}

void ZelDlgPdfDirect::OnInitDialog()
{
    m_bInitialised = true;
    m_Translation.SetLanguage(m_nLanguage, m_strProgramFolder, m_strWorkFolder);
    m_Translation.SetSection(QStringLiteral("IDD_DWGTOPDF"));
    m_Translation.m_bFormat = m_nLanguage == 1;
    m_Translation.FormatSection(QStringLiteral("IDD_DWGTOPDF"));
    m_Translation.FormatSection(QStringLiteral("ALL"));

    const QString v1 = m_Translation.GetText(QStringLiteral("PDFTODWG_MESSAGE_1"));
    const QString v2 = m_Translation.GetText(QStringLiteral("PDFTODWG_MESSAGE_2"));
    m_strPdfVersion = m_strPdfVersion.trimmed();
    if (m_strPdfVersion.isEmpty())
        m_strPdfVersion = v1;
    m_strPdfVersion = m_strPdfVersion.contains(u'7') ? v1 : v2;

    m_strPaper = m_strPaper.trimmed();
    if (m_strPaper.isEmpty())
        m_strPaper = m_nLanguage == 3 ? QStringLiteral("ISO A4") : QStringLiteral("Letter");
    for (const char* digit : {"0", "1", "2", "3", "4", "5"})
        if (m_strPaper.contains(QLatin1StringView(digit))) {
            m_strPaper = QStringLiteral("ISO A") + QLatin1StringView(digit);
            break;
        }
    auto* paper = findChild<QComboBox*>(QStringLiteral("1139"));
    auto* version = findChild<QComboBox*>(QStringLiteral("1143"));
    paper->clear();
    paper->addItems({QStringLiteral("ISO A5"), QStringLiteral("ISO A4"), QStringLiteral("ISO A3"), QStringLiteral("ISO A2"),
                     QStringLiteral("ISO A1"), QStringLiteral("ISO A0"), QStringLiteral("User defined"),
                     QStringLiteral("Letter"), QStringLiteral("Legal"), QStringLiteral("Executive")});
    version->clear();
    version->addItems({v1, v2});
    m_bShxAsGeometry = true;
    m_arrFormats = {{QStringLiteral("A0"), 1188, 840},        {QStringLiteral("A1"), 840, 594},
                    {QStringLiteral("A2"), 594, 420},         {QStringLiteral("A3"), 420, 297},
                    {QStringLiteral("A4"), 297, 210},         {QStringLiteral("A5"), 210, 148},
                    {QStringLiteral("Executive"), 266.7, 184.1}, {QStringLiteral("Legal"), 355.6, 215.9},
                    {QStringLiteral("Letter"), 279.4, 215.9}};
    edit(1286)->setText(m_strAuthor);
    edit(1287)->setText(m_strTitle);
    edit(1003)->setText(m_strSubject);
    edit(1288)->setText(m_strKeywords);
    edit(1010)->setText(m_strTextWidthFactor);
    edit(1001)->setText(m_strFontFolder);
    edit(1002)->setText(m_strCtbPath);
    edit(1005)->setText(number(m_dPaperWidth));
    edit(1006)->setText(number(m_dPaperHeight));
    edit(1141)->setText(number(m_dMarginLeft));
    edit(1007)->setText(number(m_dMarginRight));
    edit(1008)->setText(number(m_dMarginTop));
    edit(1009)->setText(number(m_dMarginBottom));
    UpdateControlStates();

    setWindowTitle(v1);
    const struct {
        int id;
        const char* key;
        bool common;
    } texts[] = {{9001, "IDC_STATIC_1", false},  {9006, "IDC_STATIC_7", false},   {9007, "IDC_STATIC_10", false},
                 {9008, "IDC_STATIC_20", false}, {9002, "IDC_STATIC_2", false}, {9003, "IDC_STATIC_3", false}, {9004, "IDC_STATIC_4", false},
                 {9005, "IDC_STATIC_5", false}, {1167, "IDC_CH1", false},       {1168, "IDC_CH2", false},
                 {1169, "IDC_CH3", false},      {1170, "IDC_CH4", false},       {1171, "IDC_CH5", false},
                 {1172, "IDC_CH6", false},      {1173, "IDC_CH7", false},       {1176, "IDC_CH17", false},
                 {1175, "IDC_CH16", false},     {1178, "IDC_CH19", false},      {1306, "IDC_STAT13", false},
                 {1289, "IDC_CH11", false},     {1164, "IDC_CH12", false},      {1165, "IDC_CH13", false},
                 {1166, "IDC_CH14", false},     {1219, "IDC_STATIC1", false},   {1292, "IDC_RADIOQ", false},
                 {1293, "IDC_RADIOH", false},   {1294, "IDC_STAT21", false},    {1295, "IDC_STAT22", false},
                 {9009, "IDC_STATIC_22", false}, {1296, "IDC_STATI23", false},  {1302, "IDC_STAT43", false},
                 {1297, "IDC_STAT24", false},   {1303, "IDC_STAT44", false},    {9010, "IDC_STATIC_40", false},
                 {9000, "ELL_ALL_PATH", true},  {2, "ELL_ALL_CANCEL", true},    {1011, "ELL_ALL_HELP", true}};
    for (const auto& t : texts) {
        const QString s = t.common ? m_Translation.GetCommonText(QLatin1StringView(t.key))
                                   : m_Translation.GetText(QLatin1StringView(t.key));
        QWidget* w = control(t.id);
        if (auto* l = qobject_cast<QLabel*>(w))
            l->setText(s);
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            g->setTitle(s);
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            b->setText(s);
    }
    SyncWithControls();
}

void ZelDlgPdfDirect::SyncWithControls()
{
    m_bShxAsGeometry = true;
    m_strAuthor = edit(1286)->text();
    m_strTitle = edit(1287)->text();
    m_strSubject = edit(1003)->text();
    m_strKeywords = edit(1288)->text();
    m_strTextWidthFactor = edit(1010)->text();
    m_strFontFolder = edit(1001)->text();
    m_strCtbPath = edit(1002)->text();
    m_strPdfVersion = findChild<QComboBox*>(QStringLiteral("1143"))->currentText();
    static_cast<QRadioButton*>(control(m_bLandscape ? 1292 : 1293))->setChecked(true);
    m_dPaperWidth = TextToDouble(edit(1005)->text());
    m_dPaperHeight = TextToDouble(edit(1006)->text());
    m_dMarginLeft = TextToDouble(edit(1141)->text());
    m_dMarginRight = TextToDouble(edit(1007)->text());
    m_dMarginTop = TextToDouble(edit(1008)->text());
    m_dMarginBottom = TextToDouble(edit(1009)->text());
    for (int id : {1167, 1168, 1169, 1170, 1171, 1172, 1173, 1289, 1165, 1164, 1166, 1175, 1178, 1177, 1176})
        check(id)->setChecked(*switchMember(id));
    UpdateControlStates();
}

void ZelDlgPdfDirect::UpdateControlStates()
{
    auto select = [](QComboBox* box, const QString& text) {
        int found = -1;
        for (int i = 0; i < box->count() && !text.isEmpty(); ++i)
            if (box->itemText(i).compare(text, Qt::CaseInsensitive) == 0) {
                found = i;
                break;
            }
        box->setCurrentIndex(found);
    };
    select(findChild<QComboBox*>(QStringLiteral("1139")), m_strPaper);
    select(findChild<QComboBox*>(QStringLiteral("1143")), m_strPdfVersion);
    const bool acrobat6 = m_strPdfVersion.contains(QLatin1StringView("Acrobat 6"));
    control(1172)->setEnabled(!acrobat6);
    control(1173)->setEnabled(!acrobat6);
    const bool user = m_strPaper.contains(QLatin1StringView("User"));
    control(1292)->setEnabled(!user);
    control(1293)->setEnabled(!user);
    control(1005)->setEnabled(user);
    control(1006)->setEnabled(user);
    control(1010)->setEnabled(m_bScaleTextWidth);
}

void ZelDlgPdfDirect::OnSwitchClicked(int id)
{
    *switchMember(id) = check(id)->isChecked();
    SyncWithControls();
}

void ZelDlgPdfDirect::OnLayoutChoiceClicked(int id)
{
    bool* member = switchMember(id);
    if (check(id)->isChecked())
        *member = true;
    if (*member) {
        for (int other : kLayoutChoices)
            *switchMember(other) = other == id;
    }
    SyncWithControls();
}

void ZelDlgPdfDirect::showSize()
{
    edit(1005)->setText(number(m_dPaperWidth));
    edit(1006)->setText(number(m_dPaperHeight));
}

void ZelDlgPdfDirect::OnBnClickedLandscape()
{
    m_bLandscape = true;
    if (m_dPaperHeight > m_dPaperWidth)
        std::swap(m_dPaperHeight, m_dPaperWidth);
    showSize();
    SyncWithControls();
}

void ZelDlgPdfDirect::OnBnClickedPortrait()
{
    m_bLandscape = false;
    if (m_dPaperWidth > m_dPaperHeight)
        std::swap(m_dPaperHeight, m_dPaperWidth);
    showSize();
    SyncWithControls();
}

void ZelDlgPdfDirect::OnCbnSelchangePaper()
{
    m_strPaper = findChild<QComboBox*>(QStringLiteral("1139"))->currentText();
    for (const FORMATE& f : m_arrFormats) {
        if (!m_strPaper.contains(f.strName))
            continue;
        m_dPaperHeight = f.dLong;
        m_dPaperWidth = f.dShort;
        if (m_bLandscape && m_dPaperHeight > m_dPaperWidth) {
            m_dPaperHeight = f.dShort;
            m_dPaperWidth = f.dLong;
        }
    }
    showSize();
    SyncWithControls();
}

void ZelDlgPdfDirect::OnCbnSelchangePdfVersion()
{
    m_strPdfVersion = findChild<QComboBox*>(QStringLiteral("1143"))->currentText();
    SyncWithControls();
}

void ZelDlgPdfDirect::OnBnClickedFontFolder()
{
    const QString filter = m_nLanguage == 3 ? QStringLiteral("SHX- bzw. TTF-Fonts (*.shx *.ttf)")
                                            : QStringLiteral("SHX or TTF files (*.shx *.ttf)");
    const QString path = QFileDialog::getOpenFileName(this, QString(), QString(), filter);
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash > 0)
        edit(1001)->setText(path.left(slash));
}

void ZelDlgPdfDirect::OnBnClickedHelp()
{
    const char* url = m_nLanguage == 3 ? kHelpGerman : (m_nLanguage >= 1 && m_nLanguage <= 5 ? kHelpEnglish : "");
    if (*url)
        QDesktopServices::openUrl(QUrl(QString::fromLatin1(url)));
}

void ZelDlgPdfDirect::OnStnClickedVideo()
{
    const char* url = m_nLanguage == 3 ? kVideoGerman : (m_nLanguage >= 1 && m_nLanguage <= 5 ? kVideoEnglish : "");
    if (*url)
        QDesktopServices::openUrl(QUrl(QString::fromLatin1(url)));
}

void ZelDlgPdfDirect::OnOK()
{
    m_strFontFolder = edit(1001)->text();
    if (m_dPaperHeight == 0 || m_dPaperWidth == 0) {
        m_dPaperHeight = 279.4;
        m_dPaperWidth = 215.9;
        showSize();
    }
    SyncWithControls();
    m_bShxAsGeometry = true;
    m_bConfirmed = true;
    accept();
}

int ZelDlgPdfDirect::DoModal()
{
    if (!m_bInitialised)
        OnInitDialog();
    return exec();
}
