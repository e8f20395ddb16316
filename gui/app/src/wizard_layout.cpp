// The conversion wizard's fixed data and arithmetic, kept apart from its window.
#include "app/wizard_layout.h"

#include <QFileInfo>

namespace {

using P = ButtonPlace;

// Tables describe the wizard's buttons and its step help, and small functions answer questions
// about them. FindWizardButton looks a row up by control number, and WizardButtonActs combines
// that row with the mode to decide whether a button responds. ComputeWizardGrid turns a scale into
// pixel positions for the cells that the rows refer to. SelectionSizeText stands apart and adds up
// file sizes.
constexpr QSize kGridPicture{84, 51};
constexpr QSize kTopPicture{68, 41};

// Grid places are column, then row, both counted from 1. Cells 1,1 and 4,1 have no button because
// the background picture shows "Start" and "Ende" there. Hidden rows have no place, yet they are
// still found by control number and act in their modes.
const WizardButton kButtons[] = {
    {1010, "Konfiguration", {406, 407, 408, 409}, P::TopRow, 1, 0, kTopPicture, kAllModes},
    {1012, "Einstellungen Abspeichern", {415, 416, 417, 418}, P::TopRow, 2, 0, kTopPicture, kAllModes},
    {1011, "Einstellungen Einlesen", {410, 423, 412, 424}, P::TopRow, 3, 0, kTopPicture, kAllModes},
    {1015, "Reset All", {419, 420, 421, 422}, P::TopRow, 4, 0, kTopPicture, kAllModes},
    {1013, "Dateien Wählen", {268, 267, 266, 265}, P::Grid, 1, 2, kGridPicture, kAllModes},
    {1014, "View Eingabe", {264, 263, 262, 261}, P::Grid, 1, 3, kGridPicture, kAllModes},
    {1051, "Analyse", {248, 247, 246, 245}, P::Grid, 1, 4, kGridPicture, kAllModes},
    {1049, "Layer", {220, 219, 218, 217}, P::Grid, 2, 1, kGridPicture, kExpertOnly},
    {1048, "Fonts", {224, 223, 222, 221}, P::Grid, 2, 2, kGridPicture, kExpertOnly},
    {1047, "Texte", {228, 227, 226, 225}, P::Grid, 2, 3, kGridPicture, kExpertOnly},
    {1017, "Prototyp", {252, 251, 250, 249}, P::Grid, 2, 4, kGridPicture, kExpertOnly},
    {1024, "Tools 1", {216, 215, 214, 213}, P::Grid, 3, 1, kGridPicture, kUserExpert},
    {1022, "Tools 2", {499, 352, 499, 499}, P::Grid, 3, 2, kGridPicture, kUserExpert},
    {1023, "Tools 3", {501, 502, 501, 501}, P::Grid, 3, 3, kGridPicture, kUserExpert},
    {1050, "Tools 4", {503, 504, 503, 503}, P::Grid, 3, 4, kGridPicture, kExpertOnly},
    {1053, "View Ausgabe", {399, 400, 401, 402}, P::Grid, 4, 2, kGridPicture, kAllModes},
    {1038, "Start", {208, 207, 206, 205}, P::Grid, 4, 3, kGridPicture, kAllModes},
    {1042, "Scripts", {212, 211, 210, 209}, P::Grid, 4, 4, kGridPicture, kUserExpert},
    {1026, "Analyse", {248, 247, 246, 245}, P::Hidden, 0, 0, kGridPicture, kUserExpert},
    {1025, "DWG DXF", {244, 243, 242, 241}, P::Hidden, 0, 0, QSize(60, 41), kAllModes},
    {1036, "Protokoll", {200, 199, 198, 197}, P::Hidden, 0, 0, QSize(85, 52), kAllModes},
    {1034, "Übersetzen", {196, 195, 194, 193}, P::Hidden, 0, 0, QSize(85, 52), kAllModes},
    {1040, "Ausgabe", {391, 392, 393, 394}, P::Hidden, 0, 0, QSize(82, 58), kAllModes},
};

const StepHelpButton kStepHelp[] = {
    {1018, "[ID_ASS1]", kAllModes},    {1019, "[ID_ASS2]", kAllModes},    {1021, "[ID_ASS5]", kExpertOnly},
    {1031, "[ID_ASS6]", kUserExpert},  {1030, "[ID_ASS7]", kExpertOnly},  {1029, "[ID_ASS8]", kUserExpert},
    {1028, "[ID_ASS9]", kUserExpert},  {1027, "[ID_ASS10]", kUserExpert}, {1046, "[ID_ASS11]", kExpertOnly},
    {1045, "[ID_ASS12]", kExpertOnly}, {1044, "[ID_ASS13]", kExpertOnly}, {1043, "[ID_ASS14]", kExpertOnly},
    {1033, "[ID_ASS15]", kUserExpert}, {1041, "[ID_ASS16]", kAllModes},   {1039, "[ID_ASS18]", kAllModes},
    {1035, "[ID_ASS19]", kAllModes},   {1037, "[ID_ASS20]", kAllModes},   {1052, "[ID_ASS21]", kAllModes},
    {1054, "[ID_ASS22]", kAllModes},
};

// Drops the fraction towards zero, also for negative values: -22.5 becomes -22, not -23.
int cut(double value) { return static_cast<int>(value); }

}  // namespace

std::span<const WizardButton> WizardButtons() { return kButtons; }

const WizardButton* FindWizardButton(int control)
{
    for (const WizardButton& button : kButtons)
        if (button.control == control)
            return &button;
    return nullptr;
}

bool WizardButtonActs(int control, int mode)
{
    const WizardButton* button = FindWizardButton(control);
    // The mode's range is tested before kModeBit is used, so a mode outside it never becomes a
    // bit. An unknown control gives false.
    return button && mode >= kBeginner && mode <= kExpert && (button->modes & kModeBit(mode)) != 0;
}

std::span<const StepHelpButton> StepHelpButtons() { return kStepHelp; }

WizardGrid ComputeWizardGrid(double s)
{
    WizardGrid g;
    g.originX = cut(17 * s);
    g.originY = cut(40 * s);
    // At scale 1 this is 17 + 100 = 117, and with a step of 163 the columns start at 117, 280, 443
    // and 606.
    const int c1 = cut(17 * s) + cut(100 * s);
    const int dx = cut(163 * s);
    for (int i = 0; i < 4; ++i)
        g.column[i] = c1 + i * dx;
    // Each part is cut before adding, which can differ from cutting the sum. At scale 1.5 it gives
    // 25 + 277 = 302, while 202 * 1.5 is 303. Joining the terms would shift the buttons.
    const int r2 = cut(17 * s) + cut(185 * s);
    const int dy = cut(76 * s);
    // The second row is the anchor, and the others lie whole steps from it: 126, 202, 278 and 354
    // at scale 1.
    g.row[0] = r2 - dy;
    g.row[1] = r2;
    g.row[2] = r2 + dy;
    g.row[3] = r2 + 2 * dy;
    const int t1 = cut(17 * s) + cut(5 * s);
    const int tx = cut(80 * s);
    for (int i = 0; i < 4; ++i)
        g.top[i] = t1 + i * tx;
    // The negative part is cut separately too: at scale 1.5 this is 60 - 22 = 38.
    g.topY = cut(40 * s) + cut(-15 * s);
    return g;
}

QString SelectionSizeText(const QStringList& entries)
{
    quint32 sum = 0;
    for (const QString& entry : entries) {
        const QFileInfo info(entry);
        // Folders and entries that do not exist add nothing, and an empty list gives "0".
        if (info.isFile())
            sum += static_cast<quint32>(info.size());
    }
    return QString::number(static_cast<qint32>(sum));
}
