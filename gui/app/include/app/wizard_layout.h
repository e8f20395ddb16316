#pragma once
// The conversion wizard's fixed data and arithmetic, kept apart from its window: the picture
// buttons (places, picture sizes, the modes in which they act), the step help buttons, the grid
// that places the buttons on the background at a display scale, and the selection texts.
#include <QSize>
#include <QString>
#include <QStringList>

#include <span>

// Wizard modes (the level the wizard was opened with).
enum WizardMode : int { kBeginner = 1, kUser = 2, kExpert = 3 };
inline constexpr unsigned kModeBit(int mode) { return 1u << mode; }
inline constexpr unsigned kAllModes = kModeBit(kBeginner) | kModeBit(kUser) | kModeBit(kExpert);
inline constexpr unsigned kUserExpert = kModeBit(kUser) | kModeBit(kExpert);
inline constexpr unsigned kExpertOnly = kModeBit(kExpert);

// Where a picture button sits: a slot of the top row, a cell of the four columns, or hidden.
enum class ButtonPlace { TopRow, Grid, Hidden };

struct WizardButton {
    int control;
    const char* label;  // the text its normal picture shows
    int bitmaps[4];     // normal, selected, focus, disabled
    ButtonPlace place;
    int column;         // top-row slot or grid column (1..4)
    int row;            // grid row (1..4)
    QSize picture;      // the normal picture's size at scale 1
    unsigned modes;     // the wizard modes in which the button acts
};
std::span<const WizardButton> WizardButtons();
const WizardButton* FindWizardButton(int control);
// True when the button acts in that wizard mode.
bool WizardButtonActs(int control, int mode);

// The step help buttons: control, key of the help text, modes that show it.
struct StepHelpButton {
    int control;
    const char* key;
    unsigned modes;
};
std::span<const StepHelpButton> StepHelpButtons();

// The grid at scale s (each product cut towards zero).
struct WizardGrid {
    int originX = 0, originY = 0;
    int column[4] = {};
    int row[4] = {};
    int top[4] = {};
    int topY = 0;
};
WizardGrid ComputeWizardGrid(double s);

// The background picture's size at scale 1.
inline constexpr QSize kBackgroundSize{786, 450};

// The total size of the listed entries in bytes as the wizard shows it: each size read as a
// 32-bit value and summed in a 32-bit integer, shown signed ("%d"); unreadable entries add 0.
QString SelectionSizeText(const QStringList& entries);
