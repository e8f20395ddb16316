// Pick list of the old colour of a property row: "VONBLOCK", "VONLAYER" and the used colours of the
// analysis with their swatches; "Palette..." opens the colour picker instead.
#include "tables/coldcolorlist.h"

#include <QPushButton>

#include "platform/numbers.h"
#include "tables/single_list_pick.h"
#include "widgets/control_ids.h"
#include "tables/cselacadcolor.h"
#include "tables/two_list_picker.h"
#include "ui_coldcolorlist.h"

// A result can come from the bound list or from the palette button; both paths work on m_strResult
// and can close the dialog with accept.
COldColorList::COldColorList(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::COldColorList>())
{
    ui_->setupUi(this);
    widgets::ApplyControlIds(this);
    BindSingleListPick(this, ui_->c1108, m_strResult, [this] { accept(); });
    connect(ui_->c1010, &QPushButton::clicked, this, &COldColorList::OnPalette);
    connect(ui_->c1, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->c2, &QPushButton::clicked, this, &QDialog::reject);
}

// Defined here because the unique_ptr needs the complete Ui class to delete it.
COldColorList::~COldColorList() = default;

QStringList COldColorList::BuildEntries(const QStringList& usedColours)
{
    static const char16_t* const names[] = {u"rot", u"gelb", u"grün", u"cyan", u"blau", u"magenta", u"weiß"};
    QStringList entries{QStringLiteral("VONBLOCK"), QStringLiteral("VONLAYER")};
    // The placeholder depends on the input being empty, not on what the loop leaves over: if only
    // 0 and 255 were used, the list holds just the two fixed entries.
    if (usedColours.isEmpty())
        entries << QString::fromUtf16(kNoAnalysisValues);
    for (const QString& text : usedColours) {
        const int number = platform::textToInt(text);
        if (number == 0 || number == 255)
            continue;
        // Colours 1 to 7 appear by name, the others by number: 3 becomes "grün", 30 stays "30".
        entries << (number >= 1 && number <= 7 ? QString::fromUtf16(names[number - 1]) : QString::number(number));
    }
    return entries;
}

void COldColorList::showEvent(QShowEvent* event)
{
    // Filled at the first showing, so m_arrEntries must be set before it; showing the dialog again
    // adds no duplicates.
    if (!initialised_) {
        initialised_ = true;
        ui_->c1108->addItems(m_arrEntries);
    }
    QDialog::showEvent(event);
}

void COldColorList::OnPalette()
{
    CSelACadColor picker(this);
    picker.SpecialValueMask = CSelACadColor::ByLayerBit | CSelACadColor::ByBlockBit;
    // Emitted before exec so that a directly connected receiver can still set up the picker, which
    // lives only until this method returns.
    emit pickerOpening(&picker);
    // A cancelled picker or an empty name leaves this dialog open and its result unchanged.
    if (picker.exec() != QDialog::Accepted || picker.SelectedColorName.isEmpty())
        return;
    m_strResult = picker.SelectedColorName;
    accept();
}
