// The raster-to-vector options: 31 program-wide "[2010-g_" options, read when the dialog opens and
// written back only on OK, with four presets.
#include "pages/zeldlgrastertovector.h"

#include <QRadioButton>

#include <climits>

#include "widgets/control_ids.h"
#include "pages/tool_page.h"
#include "platform/numbers.h"
#include "ui_zeldlgrastertovector.h"

namespace pages {

namespace {

using settings::ProgramOptions;

// A table row has exactly one of the two member pointers set; the rest of the dialog tests flag to
// tell a switch from a number.
constexpr RasterOption S(int control, bool ProgramOptions::*flag) { return {control, flag, nullptr}; }
constexpr RasterOption N(int control, int ProgramOptions::*number) { return {control, nullptr, number}; }

// The index of a row is its identity: the presets, the pairs, the two constants below and the
// index ranges in the constructor and the refresh all rely on this order. Moving or inserting a
// row means changing all of them.
const std::array<RasterOption, kRasterOptionCount> kOptions = {{
    S(1055, &ProgramOptions::g_bFindMittelPixelzuege),      // 0  trace centre lines
    S(1056, &ProgramOptions::g_bFindUmrissPixelzuege),      // 1  trace outlines
    S(1059, &ProgramOptions::g_bErstelleLinien),            // 2  draw as lines
    S(1060, &ProgramOptions::g_bErstelleSplines),           // 3  draw as splines
    S(1061, &ProgramOptions::g_bErstellePolylinenBoegen),   // 4  draw as polylines, circles, arcs
    S(1054, &ProgramOptions::g_bFindeHorizVertLinien),      // 5
    S(1057, &ProgramOptions::g_bFinde45Linien),             // 6
    S(1058, &ProgramOptions::g_bFindeBoegen),               // 7
    S(1075, &ProgramOptions::g_bFindeLinien),               // 8
    S(1074, &ProgramOptions::g_bFindeKurven),               // 9
    S(1062, &ProgramOptions::g_bFuelleKleineLoecher),       // 10
    S(1063, &ProgramOptions::g_bFuelleAlleLoecher),         // 11
    S(1064, &ProgramOptions::g_bMachePixelzuegeDuenner),    // 12
    S(1065, &ProgramOptions::g_bMachePixelzuegeDicker),     // 13
    S(1066, &ProgramOptions::g_bBereinigeFreiePixel),       // 14
    S(1067, &ProgramOptions::g_bSchliessePixelzuege),       // 15
    S(1069, &ProgramOptions::g_bAufLayer),                  // 16 layers by colour
    S(1068, &ProgramOptions::g_bSchwarzWeiss),              // 17 black and white
    S(1073, &ProgramOptions::g_bSaveRasterToKontroll),      // 18
    S(1070, &ProgramOptions::g_bMakeKontur),                // 19 pair switch
    N(1036, &ProgramOptions::g_iMakeKontur),                // 20 pair number
    S(1071, &ProgramOptions::g_bGlaettungIterationen),      // 21 pair switch
    N(1028, &ProgramOptions::g_iGlaettungIterationen),      // 22 pair number
    S(1072, &ProgramOptions::g_bGlaettungBewegung),         // 23 pair switch
    N(1029, &ProgramOptions::g_iGlaettungBewegung),         // 24 pair number
    N(1030, &ProgramOptions::g_iLueckenstrung),             // 25
    N(1031, &ProgramOptions::g_iToleranz),                  // 26
    N(1032, &ProgramOptions::g_iBeugung),                   // 27
    N(1033, &ProgramOptions::g_iPixellaenge),               // 28
    N(1034, &ProgramOptions::g_iBogentoleranz),             // 29
    N(1035, &ProgramOptions::g_iWinkelEmpf),                // 30
}};

// The presets, one column a button, values in the order of kOptions.
struct Preset {
    int button;
    // Switches are stored as 0 or 1 and numbers as themselves. For button 1010, index 19 is 1 and
    // index 20 is 3, so the first pair is switched on with the number 3.
    std::array<int, kRasterOptionCount> values;
};
constexpr std::array<Preset, 4> kPresets = {{
    // "Optimun für Konstruktionspläne"
    {1010, {1, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 0, 1, 0, 1, 0, 0, 1, 0, 1, 3, 1, 3, 1, 0, 7, 1, 0, 4, 5, 1}},
    // "Optimum für Handskizzen"
    {1012, {1, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 1, 3, 1, 0, 7, 1, 0, 4, 5, 1}},
    // "Optimum für Höhenlinien"
    {1013, {1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 0, 7, 1, 0, 4, 5, 1}},
    // "Optimum für Bilder mit farbigen Flächen"
    {1014, {0, 1, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 3, 1, 0, 7, 1, 0, 4, 5, 1}},
}};

// The three switch-and-number pairs (indexes into kOptions).
constexpr std::array<std::pair<int, int>, 3> kPairs = {{{19, 20}, {21, 22}, {23, 24}}};
constexpr int kLayersByColour = 16;
constexpr int kBlackAndWhite = 17;

// An exclusive group refuses to uncheck its current button, so exclusivity is suspended for the
// change. This allows a group to show no choice at all. The button must not be null.
void setRadio(QAbstractButton* button, bool on)
{
    const bool exclusive = button->autoExclusive();
    button->setAutoExclusive(false);
    button->setChecked(on);
    button->setAutoExclusive(exclusive);
}

}  // namespace

const std::array<RasterOption, kRasterOptionCount>& RasterOptions() { return kOptions; }

// Reads the digits at the start and stops at the first other character: "12abc" gives 12, while
// "", "abc" and "-5" give 0.
int LeadingDigitsValue(const QString& text)
{
    long long value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            break;
        // Limiting at each digit keeps the next multiplication within long long, so a very long
        // number ends as INT_MAX instead of overflowing.
        value = std::min<long long>(value * 10 + (c.unicode() - u'0'), INT_MAX);
    }
    return int(value);
}

}  // namespace pages

ZelDlgRasterToVector::ZelDlgRasterToVector(QWidget* parent, settings::ProgramOptions& options)
    : QDialog(parent), m_options(options), ui(std::make_unique<Ui::ZelDlgRasterToVector>())
{
    ui->setupUi(this);
    widgets::ApplyControlIds(this);
    ui->IDOK->setDefault(true);
    const auto radios = [this](std::initializer_list<int> group) {
        for (const int index : group)
            connect(findChild<QAbstractButton*>(QString::number(pages::kOptions[index].control)),
                    &QAbstractButton::clicked, this, [this, index, group] {
                        for (const int other : group)
                            m_values.*pages::kOptions[other].flag = other == index;
                        RefreshVectorControls();
                    });
    };
    radios({0, 1});
    radios({2, 3, 4});
    // The first five rows are radio buttons and are connected above. From here on a row is either
    // a check box or a number field, and the casts below depend on the table matching the form.
    for (int index = 5; index < pages::kRasterOptionCount; ++index) {
        const pages::RasterOption& option = pages::kOptions[index];
        QWidget* control = findChild<QWidget*>(QString::number(option.control));
        if (option.flag) {
            auto* box = static_cast<QAbstractButton*>(control);
            connect(box, &QAbstractButton::clicked, this, [this, index, box] {
                m_values.*pages::kOptions[index].flag = box->isChecked();
                // Black and white excludes layers by colour: switching it on clears the other
                // option, and the refresh then disables that box.
                if (index == pages::kBlackAndWhite && box->isChecked())
                    m_values.*pages::kOptions[pages::kLayersByColour].flag = false;
                RefreshVectorControls();
            });
        } else {
            auto* field = static_cast<QLineEdit*>(control);
            // Every text change, also one made by the refresh, sets the number.
            connect(field, &QLineEdit::textChanged, this,
                    [this, index](const QString& text) { m_values.*pages::kOptions[index].number = pages::LeadingDigitsValue(text); });
        }
    }
    for (const pages::Preset& preset : pages::kPresets)
        connect(findChild<QAbstractButton*>(QString::number(preset.button)), &QAbstractButton::clicked, this,
                [this, button = preset.button] { ApplyPreset(button); });
    connect(ui->c1011, &QPushButton::clicked, this, [this] { OpenPageManualTopic(this, 32784, false); });
    connect(ui->IDOK, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(ui->IDCANCEL, &QPushButton::clicked, this, &QDialog::reject);
}

ZelDlgRasterToVector::~ZelDlgRasterToVector() = default;

void ZelDlgRasterToVector::showEvent(QShowEvent* event)
{
    // The options are loaded at the first show only; hiding and showing the same dialog again
    // keeps the values edited so far.
    if (!m_initialised) {
        m_initialised = true;
        OnInitDialog();
    }
    QDialog::showEvent(event);
}

// Copies the table's options into m_values, the working copy that all handlers change. Cancel only
// rejects the dialog, so the program's options stay untouched.
void ZelDlgRasterToVector::OnInitDialog()
{
    for (const pages::RasterOption& option : pages::kOptions) {
        if (option.flag)
            m_values.*option.flag = m_options.*option.flag;
        else
            m_values.*option.number = m_options.*option.number;
    }
    RefreshVectorControls();
}

// Brings all controls into line with m_values and is called after each change made by a button.
// Setting a check mark emits no clicked signal, so the handlers are not started again from here.
void ZelDlgRasterToVector::RefreshVectorControls()
{
    const auto box = [this](int index) {
        return findChild<QAbstractButton*>(QString::number(pages::kOptions[index].control));
    };
    const auto field = [this](int index) { return findChild<QLineEdit*>(QString::number(pages::kOptions[index].control)); };
    box(pages::kLayersByColour)->setEnabled(!(m_values.*pages::kOptions[pages::kBlackAndWhite].flag));
    // Rows 25 to 30 are numbers without a switch, so their fields are always filled.
    for (int index = 25; index < pages::kRasterOptionCount; ++index)
        field(index)->setText(platform::formatInt("%d", m_values.*pages::kOptions[index].number));
    // Trace: the later button wins when both switches are on; none shown when both are off.
    pages::setRadio(box(0), m_values.*pages::kOptions[0].flag && !(m_values.*pages::kOptions[1].flag));
    pages::setRadio(box(1), m_values.*pages::kOptions[1].flag);
    // Draw: checked in the order lines, splines, polylines, so the last switch that is on shows.
    int drawn = -1;
    // All three buttons are cleared before one is checked, because setRadio suspends the
    // exclusivity that would otherwise clear the others.
    for (int index : {2, 3, 4}) {
        pages::setRadio(box(index), false);
        if (m_values.*pages::kOptions[index].flag)
            drawn = index;
    }
    if (drawn >= 0)
        pages::setRadio(box(drawn), true);
    for (int index = 5; index <= 18; ++index)
        box(index)->setChecked(m_values.*pages::kOptions[index].flag);
    // A pair's number can be edited only while its switch is on. If the number is 3 and the user
    // switches the pair off and on again, the field shows 0, since emptying it has overwritten the
    // 3. A field that was already empty emits no change, so its number stays.
    for (const auto& [switchIndex, numberIndex] : pages::kPairs) {
        const bool on = m_values.*pages::kOptions[switchIndex].flag;
        box(switchIndex)->setChecked(on);
        field(numberIndex)->setEnabled(on);
        // Emptying the field is a text change: the number becomes 0.
        field(numberIndex)->setText(on ? platform::formatInt("%d", m_values.*pages::kOptions[numberIndex].number) : QString());
    }
}

// Overwrites all rows of the working copy with the preset's values and then shows them. The
// program's options are not changed until OK, so a preset can still be cancelled.
void ZelDlgRasterToVector::ApplyPreset(int button)
{
    for (const pages::Preset& preset : pages::kPresets) {
        if (preset.button != button)
            continue;
        for (int index = 0; index < pages::kRasterOptionCount; ++index) {
            if (pages::kOptions[index].flag)
                m_values.*pages::kOptions[index].flag = preset.values[index] != 0;
            else
                m_values.*pages::kOptions[index].number = preset.values[index];
        }
    }
    RefreshVectorControls();
}

// Writes back row by row instead of assigning the whole object, because m_values holds loaded
// values only for the options in the table; a full assignment would overwrite the program's other
// options.
void ZelDlgRasterToVector::OnOK()
{
    for (const pages::RasterOption& option : pages::kOptions) {
        if (option.flag)
            m_options.*option.flag = m_values.*option.flag;
        else
            m_options.*option.number = m_values.*option.number;
    }
    // Closing comes last, so the options are already up to date when the caller learns that the
    // dialog was accepted.
    accept();
}
