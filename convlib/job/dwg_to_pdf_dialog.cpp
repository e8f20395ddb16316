/*
 * Runs a batch conversion of drawings to PDF behind a modal progress window. Showing the dialog
 * sets its texts and queues the run, which reads two parallel lists of paths, converts the pairs
 * in turn and then closes the window. The dialog passes itself to the kit as the services for
 * reading, so progress calls come back to its own meter methods. A kit error in one drawing is
 * noted in the failure list and the run goes on with the next.
 */
#include "job/dwg_to_pdf_dialog.h"

#include <span>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "job/dialog_pictures.h"
#include "kit/database.h"
#include "kit/render/render.h"
#include "platform/textfile.h"

// Builds the controls with their decimal ids as object names. control() finds them by that name
// and its callers use the result unchecked, so an id changed here must change there too.
ZelDlgDwgToPdf::ZelDlgDwgToPdf(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("9001"));
    auto label = [](int id, QWidget* parent) {
        auto* l = new QLabel(parent);
        l->setObjectName(QString::number(id));
        return l;
    };
    // The group of six read-only number fields, each beside its label.
    auto* optimisation = new QGroupBox(this);
    optimisation->setObjectName(QStringLiteral("9011"));
    auto* fields = new QGridLayout(optimisation);
    const struct {
        int label, field;
    } pairs[] = {{9012, 1003}, {9014, 1004}, {9016, 1005}, {9013, 1006}, {9015, 1009}, {9017, 1013}};
    // The pairs fill three rows, then move two columns right: i = 4 (label 9015, field 1009) lands
    // in row 1, columns 2 and 3.
    for (int i = 0; i < 6; ++i) {
        auto* field = new QLineEdit(optimisation);
        field->setObjectName(QString::number(pairs[i].field));
        field->setReadOnly(true);
        field->setAlignment(Qt::AlignRight);
        field->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 12);
        fields->addWidget(label(pairs[i].label, optimisation), i % 3, (i / 3) * 2);
        fields->addWidget(field, i % 3, (i / 3) * 2 + 1);
    }
    fields->setColumnStretch(0, 1);
    fields->setColumnStretch(2, 1);

    auto* banner = new QLabel(this);
    banner->setPixmap(ProductBannerPicture());
    auto* percent = label(1010, this);
    percent->setAlignment(Qt::AlignCenter);
    auto* counter = label(1026, this);
    auto* name = label(1027, this);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("1000"));
    m_progress->setOrientation(Qt::Vertical);
    m_progress->setRange(0, 100);
    m_progress->setTextVisible(false);
    auto* second = new QProgressBar(this);
    second->setObjectName(QStringLiteral("1001"));
    second->setOrientation(Qt::Vertical);
    second->setTextVisible(false);

    auto* text = new QVBoxLayout;
    text->addWidget(banner);
    text->addWidget(optimisation);
    text->addWidget(percent);
    text->addWidget(counter);
    text->addWidget(name);
    text->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(text, 1);
    layout->addWidget(m_progress);
    layout->addWidget(second);
    for (const char* id : {"1", "2"}) {
        auto* b = new QPushButton(this);
        b->setObjectName(QLatin1StringView(id));
        b->setVisible(false);
    }
}

ZelDlgDwgToPdf::~ZelDlgDwgToPdf() = default;

QWidget* ZelDlgDwgToPdf::control(int id) const { return findChild<QWidget*>(QString::number(id)); }

void ZelDlgDwgToPdf::OnInitDialog()
{
    // The language and section are set before any text is fetched, since the title and labels
    // below come from this translation object.
    m_Translation.SetLanguage(m_nLanguage, m_strProgramFolder, m_strWorkFolder);
    m_Translation.SetSection(QStringLiteral("IDD_DWGTOPDF2"));
    m_Translation.m_bFormat = m_nLanguage == 1;
    m_Translation.FormatSection(QStringLiteral("IDD_DWGTOPDF2"));
    m_Translation.FormatSection(QStringLiteral("ALL"));
    setWindowTitle(m_Translation.GetText(QStringLiteral("ELL_TITLE_WINDOW")));
    control(1)->setVisible(false);
    control(2)->setEnabled(false);
    const struct {
        int id;
        const char* key;
    } labels[] = {{9011, "ELL_ALL_OPTIMISATION"}, {9012, "ELL_ALL_COLOR"},      {9014, "ELL_ALL_LINEWIDTH"},
                  {9016, "ELL_ALL_LAYER"},        {9013, "ELL_ALL_TEXT_DOPPELPUNKT"}, {9015, "ELL_ALL_ATTRIBUTES"},
                  {9017, "ELL_ALL_COORDINATES"}};
    // The first entry is the group box, which takes a title; the rest are labels, so the loop
    // skips entry 0 to keep its cast valid.
    static_cast<QGroupBox*>(control(9011))->setTitle(m_Translation.GetCommonText(QLatin1StringView(labels[0].key)));
    for (const auto& l : std::span(labels).subspan(1))
        static_cast<QLabel*>(control(l.id))->setText(m_Translation.GetCommonText(QLatin1StringView(l.key)));
}

int ZelDlgDwgToPdf::DoModal()
{
    // The texts are set before the window appears. The queued run ends with done(), which makes
    // exec() return; its result is Accepted even when drawings failed, so it does not tell success
    // from failure.
    OnInitDialog();
    // The run starts once the window is on the screen.
    QTimer::singleShot(0, this, [this] { OnRunJob(); });
    return exec();
}

// A limit of 0 becomes 1 so that the percentage has a divisor.
void ZelDlgDwgToPdf::setLimit(int max) { m_nMeterLimit = max == 0 ? 1 : max; }

// The percentage is taken before the count goes up: with a limit of 4, four steps from zero give
// 0, 25, 50 and 75, and stop() brings the 100. The product is formed in 64 bits because count
// times 100 can overflow an int. Steps that leave the percentage unchanged return early, so with a
// limit of 10000 the window is updated about once in 100 calls.
void ZelDlgDwgToPdf::meterProgress()
{
    const int before = m_nMeterPercent;
    m_nMeterPercent = m_nMeterLimit > 0 ? int((long long)m_nMeterCount * 100 / m_nMeterLimit) : 0;
    ++m_nMeterCount;
    if (m_nMeterPercent == before)
        return;
    static_cast<QLabel*>(control(1010))->setText((m_strMeterPrefix + QStringLiteral(" %1 %").arg(m_nMeterPercent)).trimmed());
    m_progress->setValue(std::clamp(m_nMeterPercent, 0, 100));
    QCoreApplication::processEvents();
}

// Jumps to the limit and takes one more step, which shows 100 % unless that is already on display.
void ZelDlgDwgToPdf::stop()
{
    m_nMeterCount = m_nMeterLimit;
    meterProgress();
}

void ZelDlgDwgToPdf::writePdf(const QString& input, const QString& output)
{
    std::unique_ptr<kit::Database> db;
    kit::ReadOptions options;
    options.services = this;
    db = kit::readDrawing(input, options);
    // The services are needed for the read only; from here the database no longer refers to the
    // dialog.
    db->setHostServices(nullptr);
    kit::render::PdfPage page;
    // The sheet is stored upright with a flag for its direction: 420 x 297 becomes 297 x 420 with
    // landscape set. Unless both sides are positive, the page keeps its default size.
    if (m_dPaperWidth > 0 && m_dPaperHeight > 0) {
        page.paperMm = QSizeF(std::min(m_dPaperWidth, m_dPaperHeight), std::max(m_dPaperWidth, m_dPaperHeight));
        page.landscape = m_dPaperWidth > m_dPaperHeight;
    }
    page.marginLeft = m_dMarginLeft;
    page.marginRight = m_dMarginRight;
    page.marginTop = m_dMarginTop;
    page.marginBottom = m_dMarginBottom;
    page.title = m_strTitle.isEmpty() ? QFileInfo(output).completeBaseName() : m_strTitle;
    page.author = m_strAuthor;
    page.subject = m_strSubject;
    page.keywords = m_strKeywords;
    kit::render::RenderOptions base;
    base.colorMode = m_bBlackWhite ? kit::render::ColorMode::Monochrome : kit::render::ColorMode::Color;
    base.lineWeights = !m_bLineweightZero;
    base.showOffLayers = m_bOffLayers;
    std::vector<kit::render::RenderOptions> spaces;
    // Model space is added unconditionally, a layout only when its extents are valid, so empty
    // layouts give no entry. The space must be set in the options before the extents are measured.
    auto add = [&](bool model, const QString& layout) {
        kit::render::RenderOptions o = base;
        o.modelSpace = model;
        o.layoutName = layout;
        if (model || kit::render::spaceExtents(*db, o).isValid())
            spaces.push_back(o);
    };
    // Model space is also the default when neither the current layout nor all layouts are asked
    // for.
    if (m_bModelSpace || m_bAllLayoutsAndModel || (!m_bAllLayouts && !m_bCurrentLayout))
        add(true, QString());
    if (m_bCurrentLayout && db->paperSpace())
        add(false, QString());
    if (m_bAllLayouts || m_bAllLayoutsAndModel)
        for (const QString& name : kit::render::layoutNames(*db))
            add(false, name);
    // If only layouts were wanted and none had valid extents, model space is used so that the list
    // is not empty.
    if (spaces.empty())
        add(true, QString());
    kit::render::renderToPdf(*db, output, page, spaces);
}

void ZelDlgDwgToPdf::OnRunJob()
{
    QCoreApplication::processEvents();
    m_arrInputFiles.clear();
    m_arrOutputFiles.clear();
    m_arrFailures.clear();
    bool ok = false;
    m_arrInputFiles = platform::readTextLines(m_strInputList, &ok);
    if (!ok) {
        done(QDialog::Accepted);
        return;
    }
    m_arrOutputFiles = platform::readTextLines(m_strOutputList, &ok);
    if (!ok) {
        done(QDialog::Accepted);
        return;
    }
    // The current folder belongs to the whole process, so it is remembered here and put back after
    // the last drawing.
    const QString before = QDir::currentPath();
    if (!m_strProgramFolder.endsWith(u'/'))
        m_strProgramFolder += u'/';
    const QString fonts = m_strFontFolder.isEmpty() ? m_strProgramFolder + QStringLiteral("Fonts") : m_strFontFolder;
    QDir::setCurrent(fonts);
    const qsizetype n = m_arrInputFiles.size();
    for (qsizetype i = 0; i < n; ++i) {
        // "File %d of %d": the counter and the number of input lines.
        QString counter = m_Translation.GetCommonText(QStringLiteral("ELL_ALL_FILE_OF"));
        // Each pass replaces the first "%d" still left, so for the first of 12 files the text goes
        // from "%d of %d" to "1 of %d" to "1 of 12". A translation without placeholders stays as
        // it is.
        for (const qsizetype value : {i + 1, n}) {
            const qsizetype at = counter.indexOf(QLatin1StringView("%d"));
            if (at >= 0)
                counter.replace(at, 2, QString::number(value));
        }
        static_cast<QLabel*>(control(1026))->setText(counter);
        // Lines are paired by position; when the output list is shorter, value() gives an empty
        // path, which is recorded below as a failure for that input.
        const QString input = m_arrInputFiles[i], output = m_arrOutputFiles.value(i);
        static_cast<QLabel*>(control(1027))->setText(QFileInfo(input).fileName());
        // Painted at once, because the loop does not return to the event loop between drawings.
        control(1027)->repaint();
        try {
            if (output.isEmpty())
                throw kit::Error(kit::ErrorCode::InvalidArgument, QStringLiteral("no output path"));
            writePdf(input, output);
        } catch (const kit::Error& e) {
            m_arrFailures << input + QStringLiteral(": ") + e.description();
        }
    }
    QDir::setCurrent(before);
    done(QDialog::Accepted);
}
