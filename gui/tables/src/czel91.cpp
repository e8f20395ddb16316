// The row editor of the text and special-character table.
#include "tables/czel91.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>

#include <cmath>

#include "helpers/fonts.h"
#include "platform/messages.h"
#include "platform/paths.h"
#include "settings/settings_globals.h"
#include "tables/character_lists.h"
#include "widgets/control_ids.h"
#include "tables/czel86list.h"
#include "tables/manual_topics.h"
#include "tables/text_notation.h"
#include "ui_czel91.h"

using namespace norvane::tables;

namespace {

// The header picture of the editor, drawn here: a band with the dialog's subject.
QPixmap headerPicture(const QSize& size)
{
    QPixmap pixmap(size);
    QPainter p(&pixmap);
    QLinearGradient gradient(0, 0, size.width(), 0);
    gradient.setColorAt(0, QColor(24, 70, 130));
    gradient.setColorAt(1, QColor(140, 180, 220));
    // A new pixmap has undefined content, so the gradient has to cover all of it before the text
    // is drawn.
    p.fillRect(pixmap.rect(), gradient);
    p.setPen(Qt::white);
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(size.height() / 2);
    p.setFont(font);
    p.drawText(pixmap.rect().adjusted(12, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("Abc  \u00e4\u00f6\u00fc  \u00b0 \u00b1 \u2300  ($228)"));
    return pixmap;
}

// Ignores letter case. The pointer returned leads into kinds, so it is valid only as long as that
// list lives unchanged; an unknown name gives nullptr.
const TextKind* findKind(const QList<TextKind>& kinds, const QString& name)
{
    for (const TextKind& kind : kinds)
        if (name.compare(QString::fromUtf16(kind.name), Qt::CaseInsensitive) == 0)
            return &kind;
    return nullptr;
}

}  // namespace

CZel91::CZel91(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::CZel91>())
{
    ui_->setupUi(this);
    widgets::ApplyControlIds(this);
    m_strTempFolder = g_strTempFolder;
    m_strProgramFolder = g_szProgramFolder;
    // Both text fields report their focus changes to eventFilter, which decides where a later pick
    // is placed.
    ui_->c1099->installEventFilter(this);
    ui_->c1100->installEventFilter(this);
    connect(ui_->c1060, &QComboBox::currentIndexChanged, this, &CZel91::OnOldKindChanged);
    connect(ui_->c1061, &QComboBox::currentIndexChanged, this, &CZel91::OnNewKindChanged);
    connect(ui_->c1010, &QPushButton::clicked, this, &CZel91::OnFontList);
    connect(ui_->c1175, &QPushButton::clicked, this, [this] { OnAnalysisTexts(false); });
    connect(ui_->c1176, &QPushButton::clicked, this, [this] { OnAnalysisTexts(true); });
    connect(ui_->c1177, &QPushButton::clicked, this, &CZel91::OnSpecialCharacters);
    connect(ui_->c1178, &QPushButton::clicked, this, &CZel91::OnFullUnicode);
    connect(ui_->c1179, &QPushButton::clicked, this, [this] { OnCharacterList(int(CharacterList::Windows)); });
    connect(ui_->c1011, &QPushButton::clicked, this, [this] { OnCharacterList(int(CharacterList::AutoCad)); });
    connect(ui_->c1180, &QPushButton::clicked, this, [this] { OnCharacterList(int(CharacterList::Unicode)); });
    connect(ui_->c1366, &QPushButton::clicked, this, [this] { GoToRow(std::max(0, m_iCurrentRow - 1)); });
    connect(ui_->c1367, &QPushButton::clicked, this,
            [this] { GoToRow(std::min(int(m_arrOldTexts.size()) - 1, m_iCurrentRow + 1)); });
    connect(ui_->c1365, &QPushButton::clicked, this, [this] {
        m_arrOldTexts << QString();
        m_arrNewTexts << QString();
        GoToRow(int(m_arrOldTexts.size()) - 1);
    });
    connect(ui_->c1416, &QPushButton::clicked, this, [this] { OpenManualTopic(this, 71, false); });
    connect(ui_->c1012, &QPushButton::clicked, this, [this] { OpenManualTopic(this, 71, true); });
    connect(ui_->c1, &QPushButton::clicked, this, &CZel91::OnOK);
    connect(ui_->c2, &QPushButton::clicked, this, &QDialog::reject);
}

CZel91::~CZel91() = default;

QString CZel91::oldKind() const { return ui_->c1060->currentText(); }
QString CZel91::newKind() const { return ui_->c1061->currentText(); }

void CZel91::showEvent(QShowEvent* event)
{
    if (!initialised_) {
        initialised_ = true;
        OnInitDialog();
    }
    QDialog::showEvent(event);
}

void CZel91::OnInitDialog()
{
    // The header picture fills its frame; the ratio of the two sizes gives the display scale.
    const QSize bitmap(600, 48);
    // A frame without a size falls back to the picture's own 600 x 48, which makes both scales 1.
    // A frame of 900 x 72 gives 1.5 for each.
    const QSize frame = ui_->c1663->size().isEmpty() ? bitmap : ui_->c1663->size();
    ui_->c1663->setPixmap(headerPicture(bitmap).scaled(frame, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    DisplayScaleX = double(frame.width()) / bitmap.width();
    DisplayScaleY = double(frame.height()) / bitmap.height();
    // Small differences between the directions are evened out: 1.52 and 1.5 both become 1.5, while
    // 1.6 and 1.5 stay apart.
    if (std::fabs(DisplayScaleX - DisplayScaleY) < 0.05)
        DisplayScaleX = DisplayScaleY;

    m_iLineNumber = m_iCurrentRow + 1;
    updateRowButtons();
    m_iFocusSide = 1;

    QFont large, small;
    CreateDialogFont(large, int(std::lround(20 * DisplayScaleX)), int(std::lround(8 * DisplayScaleY)), 700, 0,
                     QStringLiteral("arial"));
    CreateDialogFont(small, int(std::lround(16 * DisplayScaleX)), int(std::lround(7 * DisplayScaleY)), 700, 0,
                     QStringLiteral("arial"));
    for (QWidget* w : {static_cast<QWidget*>(ui_->c1053), static_cast<QWidget*>(ui_->c1674), static_cast<QWidget*>(ui_->c1675)})
        w->setFont(large);
    for (QWidget* w : {static_cast<QWidget*>(ui_->c1509), static_cast<QWidget*>(ui_->c1510), static_cast<QWidget*>(ui_->c1512),
                       static_cast<QWidget*>(ui_->c1511), static_cast<QWidget*>(ui_->c1099), static_cast<QWidget*>(ui_->c1100)})
        w->setFont(small);

    {
        // Adding the first entry to an empty combo box changes its current index, which would run
        // the kind handlers in the middle of the set-up. The inner block ends the blocking as soon
        // as both boxes are filled.
        const QSignalBlocker blockOld(ui_->c1060);
        const QSignalBlocker blockNew(ui_->c1061);
        ui_->c1060->addItems(KindNames(OldTextKinds()));
        ui_->c1061->addItems(KindNames(NewTextKinds()));
        ui_->c1060->setCurrentIndex(0);
        ui_->c1061->setCurrentIndex(0);
    }
    // The boxes must be filled by now, because splitting the stored texts selects their kinds by
    // name. showFields comes last, as the split replaces the members it displays.
    ExchangeOldText(false);
    ExchangeNewText(false);
    showFields();
    ui_->c1099->setFocus();
}

// Selects the kind and shows its opening and closing marks beside the old text. An unknown name
// changes nothing. The signal is blocked because OnOldKindChanged calls this method.
void CZel91::setOldKind(const QString& kind)
{
    const TextKind* entry = findKind(OldTextKinds(), kind);
    if (!entry)
        return;
    const QSignalBlocker block(ui_->c1060);
    ui_->c1060->setCurrentText(QString::fromUtf16(entry->name));
    ui_->c1509->setText(QString::fromUtf16(entry->opening));
    ui_->c1510->setText(QString::fromUtf16(entry->closing));
}

// With the signal blocked, OnNewKindChanged does not run: the new text is not cleared for the
// delete kind, and the marks stay as they are. Callers that need other marks set them themselves.
void CZel91::setNewKind(const QString& kind)
{
    const QSignalBlocker block(ui_->c1061);
    ui_->c1061->setCurrentText(kind);
}

// Applies the kind just chosen to itself, which brings the marks up to date.
void CZel91::OnOldKindChanged() { setOldKind(oldKind()); }

void CZel91::OnNewKindChanged()
{
    const int index = ui_->c1061->currentIndex();
    // Only the first three kinds take their opening mark from the table; for others the mark shown
    // stays, except for the delete kind below. The lower bound covers a box with no current entry,
    // whose index is -1.
    if (index >= 0 && index < 3)
        ui_->c1512->setText(QString::fromUtf16(NewTextKinds()[index].opening));
    ui_->c1511->setText(QStringLiteral(")"));
    // Deleting needs no replacement, so the member and the field are both emptied.
    if (newKind() == QString::fromUtf16(kKindDeleteString)) {
        m_strNewText.clear();
        ui_->c1100->clear();
        ui_->c1512->setText(QStringLiteral("("));
    }
}

// m_strOldText holds the plain text while the row is edited and the full notation, with kind and
// font, when it is stored. Composing turns the first into the second, splitting does the reverse.
// The calls have to alternate, or text already composed would be composed again.
void CZel91::ExchangeOldText(bool compose)
{
    if (compose) {
        m_strOldText = ComposeOldText(oldKind(), m_strOldText, m_strFontName);
        return;
    }
    const OldTextParts parts = SplitOldText(m_strOldText);
    m_strFontName = parts.font;
    m_strOldText = parts.text;
    // Without a recognised kind the box keeps its present selection.
    if (!parts.kind.isEmpty())
        setOldKind(parts.kind);
}

void CZel91::ExchangeNewText(bool compose)
{
    if (compose) {
        m_strNewText = ComposeNewText(newKind(), m_strNewText);
        return;
    }
    const NewTextParts parts = SplitNewText(m_strNewText);
    setNewKind(parts.kind);
    m_strNewText = parts.text;
    // setNewKind leaves the marks alone, so the opening found in the stored text is shown here.
    if (!parts.opening.isEmpty()) {
        ui_->c1512->setText(parts.opening);
        ui_->c1511->setText(QStringLiteral(")"));
    }
}

void CZel91::storeFields()
{
    m_strOldText = ui_->c1099->text();
    m_strNewText = ui_->c1100->text();
    m_strFontName = ui_->c1525->text();
    m_iLineNumber = ui_->c1107->text().toInt();
}

void CZel91::showFields()
{
    ui_->c1099->setText(m_strOldText);
    ui_->c1100->setText(m_strNewText);
    ui_->c1525->setText(m_strFontName);
    ui_->c1107->setText(QString::number(m_iLineNumber));
}

// With three rows, row 0 enables only the step forward and row 2 only the step back. With no rows
// at index 0 both are disabled.
void CZel91::updateRowButtons()
{
    ui_->c1366->setEnabled(m_iCurrentRow > 0);
    ui_->c1367->setEnabled(m_iCurrentRow < m_arrOldTexts.size() - 1);
}

// Saves the row being left, then loads the one at index. Composing has to come first, because it
// reads the kind boxes, which splitting the next row's texts sets anew.
void CZel91::GoToRow(int index)
{
    storeFields();
    ExchangeNewText(true);
    ExchangeOldText(true);
    // The edited texts are written back only if the current index exists in the list.
    if (m_iCurrentRow >= 0 && m_iCurrentRow < m_arrOldTexts.size()) {
        m_arrOldTexts[m_iCurrentRow] = m_strOldText;
        m_arrNewTexts[m_iCurrentRow] = m_strNewText;
    }
    m_iCurrentRow = index;
    // value() returns an empty string for an index outside the list, so a missing row shows up as
    // blank.
    m_strOldText = m_arrOldTexts.value(index);
    ExchangeOldText(false);
    m_strNewText = m_arrNewTexts.value(index);
    ExchangeNewText(false);
    m_iLineNumber = index + 1;
    updateRowButtons();
    showFields();
}

// accept() does not end this method, and exec() returns only after it is through, so a caller
// waiting on exec() finds the composed texts in m_strOldText and m_strNewText. A slot directly
// connected to accepted() runs earlier and still sees the plain ones. The row lists are not
// written here.
void CZel91::OnOK()
{
    storeFields();
    accept();
    ExchangeOldText(true);
    ExchangeNewText(true);
}

// Only the two text fields are watched, so the side stays remembered when a button takes the
// focus, and a character pick lands in the field used last. Leaving a field stores what was typed.
// The event is then passed on so that the field still handles it.
bool CZel91::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn)
        m_iFocusSide = watched == ui_->c1100 ? 2 : 1;
    else if (event->type() == QEvent::FocusOut)
        storeFields();
    return QDialog::eventFilter(watched, event);
}

// As with the row editor's pick lists, the signal precedes exec(), and the list is a local of the
// caller.
bool CZel91::runList(CZel86List& list)
{
    emit listOpening(&list);
    return list.exec() == QDialog::Accepted;
}

void CZel91::OnAnalysisTexts(bool numbers)
{
    CZel86List list(this);
    list.m_iMode = numbers ? 52 : 51;
    list.m_arrItems = ReadAnalysisTexts(platform::joinPath(m_strTempFolder, QStringLiteral("ZelTextAnalysis.temp")), numbers);
    // A result shorter than two characters is treated like a cancel.
    if (!runList(list) || list.m_strResult.size() < 2)
        return;
    // Typed but unsaved changes in the other fields are fetched first, since showFields writes all
    // of them back from the members. The pick replaces the old text only after that.
    storeFields();
    m_strOldText = AnalysisPickText(list.m_strResult);
    showFields();
}

void CZel91::OnSpecialCharacters()
{
    CZel86List list(this);
    list.m_iMode = 53;
    list.m_arrItems = SpecialCharacterItems(
        m_arrSpecialChars, {m_byConfigSwitches, m_byUmlautSwitches, m_bySourceCodeSet, m_byTargetCodeSet});
    if (!runList(list))
        return;
    storeFields();
    const QString code = SpecialCharacterCode(list.m_strResult);
    // The code belongs to the old text whichever field was in use, so the side is switched along
    // with the kind.
    m_iFocusSide = 1;
    m_strOldText = code;
    setOldKind(QString::fromUtf16(kKindAsciiNumber));
    showFields();
    if (!code.isEmpty())
        fillContext(code.toInt());
}

void CZel91::fillContext(int code)
{
    const QString path = platform::joinPath(m_strTempFolder, QStringLiteral("mar.14"));
    // When the file is missing, the context list keeps its previous content, because it is cleared
    // only after this test.
    if (!QFileInfo::exists(path))
        return;
    ui_->c1053->clear();
    ui_->c1053->addItems(ReadSpecialCharacterContext(path, code));
}

void CZel91::OnCharacterList(int which)
{
    const auto kind = CharacterList(which);
    const QString path = CharacterListPath(m_strProgramFolder, kind);
    int malformed = 0;
    bool opened = false;
    CZel86List list(this);
    list.m_arrItems = ReadCharacterList(path, kind, &malformed, &opened);
    // Neither message ends the method: the list opens afterwards with whatever could be read.
    if (!opened)
        platform::showMessage(QStringLiteral("Die Zeichenliste %1 kann nicht gelesen werden.").arg(path), QString(),
                              platform::MessageIcon::Warning);
    else if (malformed > 0)
        platform::showMessage(QStringLiteral("In der Zeichenliste %1 wurden %2 fehlerhafte Zeilen übersprungen.")
                                  .arg(path)
                                  .arg(malformed),
                              QString(), platform::MessageIcon::Warning);
    // The Unicode list is shown one range at a time, which depends on the items staying in file
    // order, so sorting is switched off.
    if (kind == CharacterList::Unicode) {
        list.m_iMode = 61;
        list.m_bSortedList = false;
        list.m_bUnicodeTable = true;
    } else {
        list.m_iMode = kind == CharacterList::Windows ? 63 : 64;
    }
    if (!runList(list))
        return;
    storeFields();
    // The check box of the closed list decides whether the character or its number is taken.
    const CharacterPick pick = PickFromCharacterList(kind, list.m_strResult, list.m_bAsNumber);
    if (m_iFocusSide == 2) {
        m_strNewText = pick.text;
        setNewKind(pick.kind);
        // setNewKind does not touch the marks, so they are set here: "($" for an ASCII number,
        // "(\U+" for a Unicode number and "(" for the rest. On the old side setOldKind does this
        // itself.
        ui_->c1512->setText(pick.kind == QString::fromUtf16(kKindAsciiNumber)     ? QStringLiteral("($")
                            : pick.kind == QString::fromUtf16(kKindUnicodeNumber) ? QStringLiteral("(\\U+")
                                                                                   : QStringLiteral("("));
        ui_->c1511->setText(QStringLiteral(")"));
    } else {
        m_strOldText = pick.text;
        setOldKind(pick.kind);
    }
    showFields();
}

// Opens no list, but sets the side used last to the kind for any text.
void CZel91::OnFullUnicode()
{
    storeFields();
    m_strNewText.clear();
    if (m_iFocusSide == 2) {
        setNewKind(QString::fromUtf16(kKindAnyText));
        ui_->c1512->setText(QStringLiteral("("));
        ui_->c1511->setText(QStringLiteral(")"));
    } else {
        setOldKind(QString::fromUtf16(kKindAnyText));
    }
    showFields();
}

void CZel91::OnFontList()
{
    CZel86List list(this);
    list.m_arrItems = m_arrFonts;
    if (!runList(list))
        return;
    // Only the font field is written, so text typed elsewhere stays on screen without storeFields.
    m_strFontName = list.m_strResult;
    ui_->c1525->setText(m_strFontName);
}
