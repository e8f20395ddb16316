// The row editor of the font table: old font, new font and the scale of the replaced texts.
#include "tables/czel93.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "platform/messages.h"
#include "settings/settings_globals.h"
#include "widgets/control_ids.h"
#include "tables/czel86list.h"
#include "tables/font_search.h"
#include "tables/font_table_file.h"
#include "tables/manual_topics.h"
#include "ui_czel93.h"

using namespace norvane::tables;

// Edits one row at a time out of three parallel lists: old fonts, new fonts and scales. The string
// members stand between the widgets and the lists: exchange(true) reads the widgets into them,
// exchange(false) fills the widgets from them. GotoRow stores the row being left before it loads
// the next one, while OK leaves the edited row in the members. The combo boxes are filled at the
// first show, so the font lists and search folders have to be set before that. A font name can
// also come from the list of analysed fonts or from a file dialog.
CZel93::CZel93(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::CZel93>())
{
    ui_->setupUi(this);
    widgets::ApplyControlIds(this);
    m_strProgramFolder = g_szProgramFolder;
    // OnFind gets its path through this member; an empty string means that nothing was chosen.
    m_fnChooseShx = [this](const QString& startFolder) {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Fontdatei"), startFolder,
                                            QStringLiteral("Dateiliste ( *.shx ) (*.shx *.SHX)"));
    };
    ui_->c1101->installEventFilter(this);
    ui_->c1102->installEventFilter(this);
    connect(ui_->c1060, &QComboBox::activated, this, [this] {
        m_strNewFont = ui_->c1060->currentText();
        ui_->c1102->setText(m_strNewFont);
    });
    connect(ui_->c1061, &QComboBox::activated, this, [this] {
        // The entry text reads "family (file)", so the bare file name is taken from the item data.
        m_strNewFont = ui_->c1061->currentData().toString();
        ui_->c1102->setText(m_strNewFont);
    });
    connect(ui_->c1181, &QPushButton::clicked, this, &CZel93::OnAnalysedFonts);
    connect(ui_->c1369, &QPushButton::clicked, this, &CZel93::OnFind);
    connect(ui_->c1021, &QPushButton::clicked, this, [this] { GotoRow(std::max(0, m_iCurrentRow - 1)); });
    connect(ui_->c1105, &QPushButton::clicked, this,
            [this] { GotoRow(std::min(int(m_arrOldFonts.size()) - 1, m_iCurrentRow + 1)); });
    connect(ui_->c1089, &QPushButton::clicked, this, [this] {
        // All three lists grow together, because GotoRow uses one index for them; with 3 rows the
        // new one gets index 3.
        m_arrOldFonts << QString();
        m_arrNewFonts << QString();
        m_arrScales << QString();
        GotoRow(int(m_arrOldFonts.size()) - 1);
    });
    connect(ui_->c1010, &QPushButton::clicked, this, [this] { OpenManualTopic(this, 81, false); });
    connect(ui_->c1011, &QPushButton::clicked, this, [this] { OpenManualTopic(this, 81, true); });
    connect(ui_->c1370, &QPushButton::clicked, this, [this] {
        bool ok = false;
        QFontDialog::getFont(&ok, this);  // the choice is not used
    });
    connect(ui_->c1, &QPushButton::clicked, this, &CZel93::OnClickedOk);
    connect(ui_->c2, &QPushButton::clicked, this, &QDialog::reject);
}

CZel93::~CZel93() = default;

void CZel93::exchange(bool toMembers)
{
    if (toMembers) {
        m_strOldFont = ui_->c1101->text();
        m_strNewFont = ui_->c1102->text();
        m_iRowNumber = ui_->c1368->text().toInt();
        FontScale scale{ui_->c1103->text(), ui_->c1104->text(), ui_->c1527->isChecked()};
        m_bAbsolute = scale.absolute;
        // m_strWidth takes the whole scale text here, not just the width: absolute with width 2
        // and height 3 gives "-2/3". This is the form GotoRow stores in the list.
        m_strWidth = ComposeFontScale(scale);
        m_strHeight = scale.height;
        return;
    }
    // The composed text is taken apart again, and m_strWidth keeps the width alone. A second call
    // without a fresh m_strWidth would therefore lose the sign and the height.
    const FontScale scale = SplitFontScale(m_strWidth);
    m_bAbsolute = scale.absolute;
    m_strWidth = scale.width;
    m_strHeight = scale.height;
    (m_bAbsolute ? ui_->c1527 : ui_->c1526)->setChecked(true);
    ui_->c1101->setText(m_strOldFont);
    ui_->c1102->setText(m_strNewFont);
    ui_->c1103->setText(m_strWidth);
    ui_->c1104->setText(m_strHeight);
    ui_->c1368->setText(QString::number(m_iRowNumber));
}

void CZel93::showEvent(QShowEvent* event)
{
    // Without the flag a later show would fill the combo boxes a second time.
    if (!initialised_) {
        initialised_ = true;
        OnInitDialog();
    }
    QDialog::showEvent(event);
}

void CZel93::OnInitDialog()
{
    m_iRowNumber = m_iCurrentRow + 1;
    exchange(false);
    const QStringList shx = FindAcadFonts();
    // TrueTypeEntries appends to this list, and the loop below pairs it with the entries by index,
    // so it must start empty.
    m_arrListedTrueType.clear();
    const QStringList entries = TrueTypeEntries(m_arrTrueTypeFiles, m_arrTrueTypeFamilies, &m_arrListedTrueType);
    // Both combo boxes sort their entries; the TrueType entries keep their file beside them.
    QList<QPair<QString, QString>> fonts;
    for (qsizetype i = 0; i < entries.size(); ++i)
        fonts.append({entries[i], m_arrListedTrueType[i]});
    std::sort(fonts.begin(), fonts.end(),
              [](const auto& a, const auto& b) { return a.first.compare(b.first, Qt::CaseInsensitive) < 0; });
    for (const auto& [entry, file] : fonts)
        ui_->c1061->addItem(entry, file);
    QStringList sortedShx = shx;
    sortedShx.sort(Qt::CaseInsensitive);
    ui_->c1060->addItems(sortedShx);
    // Adding to an empty combo box selects its first entry; -1 takes that back, so no font looks
    // chosen.
    ui_->c1060->setCurrentIndex(-1);
    ui_->c1061->setCurrentIndex(-1);
    updateRowButtons();
    ui_->c1101->setFocus();
}

QStringList CZel93::FindAcadFonts()
{
    m_arrAcadLocations.clear();
    const QString cadFolder = CadProgramFolder(m_strCadProgram);
    if (!cadFolder.isEmpty())
        m_arrAcadLocations << cadFolder;
    return FindShxFonts({m_arrAcadLocations, m_arrDrawingFolders, m_strProgramFolder});
}

void CZel93::updateRowButtons()
{
    ui_->c1021->setEnabled(m_iCurrentRow > 0);
    ui_->c1105->setEnabled(m_iCurrentRow < m_arrOldFonts.size() - 1);
}

void CZel93::GotoRow(int index)
{
    // The widgets still show the row being left, so they are read before m_iCurrentRow changes.
    exchange(true);
    if (m_iCurrentRow >= 0 && m_iCurrentRow < m_arrOldFonts.size()) {
        m_arrOldFonts[m_iCurrentRow] = m_strOldFont;
        m_arrNewFonts[m_iCurrentRow] = m_strNewFont;
        m_arrScales[m_iCurrentRow] = m_strWidth;
    }
    m_iCurrentRow = index;
    // value() gives an empty string for an index outside the list, which leaves the fields blank.
    m_strOldFont = m_arrOldFonts.value(index);
    m_strNewFont = m_arrNewFonts.value(index);
    m_strWidth = m_arrScales.value(index);
    m_iRowNumber = index + 1;
    exchange(false);
    updateRowButtons();
}

bool CZel93::eventFilter(QObject* watched, QEvent* event)
{
    // OnAnalysedFonts puts its result into the field noted here, because the focus may have moved
    // to its button by then.
    if (event->type() == QEvent::FocusIn)
        m_iLastFontField = watched == ui_->c1102 ? 2 : 1;
    return QDialog::eventFilter(watched, event);
}

void CZel93::OnAnalysedFonts()
{
    CZel86List list(this);
    list.m_arrItems = m_arrFonts;
    emit listOpening(&list);
    if (list.exec() != QDialog::Accepted)
        return;
    (m_iLastFontField == 1 ? ui_->c1101 : ui_->c1102)->setText(list.m_strResult);
    (m_iLastFontField == 1 ? m_strOldFont : m_strNewFont) = list.m_strResult;
}

void CZel93::OnFind()
{
    QString start = CadProgramFolder(m_strCadProgram);
    if (!start.isEmpty())
        start = QDir(start).filePath(QStringLiteral("Fonts"));
    // The dialog starts in the Fonts folder of the CAD program if that exists, otherwise in the
    // program folder.
    if (start.isEmpty() || !QFileInfo(start).isDir())
        start = m_strProgramFolder;
    const QString path = m_fnChooseShx(start);
    if (path.isEmpty())
        return;
    m_strNewFont = QFileInfo(path).fileName();
    ui_->c1102->setText(m_strNewFont);
}

void CZel93::OnClickedOk()
{
    // Both fields are cleared before exchange(true), so the refused pair does not reach the
    // members.
    if (IsTrueTypeToShxExchange(ui_->c1101->text(), ui_->c1102->text())) {
        platform::showMessage(
            QStringLiteral("Der Austausch eines TTF-Fonts gegen einen SHX-Font wird nicht unterstützt."));
        ui_->c1101->clear();
        ui_->c1102->clear();
    }
    exchange(true);
    accept();
}
