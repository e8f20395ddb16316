#pragma once
// The wizard's pictures, drawn here: the background with its road from "Start" to "Ende" and the
// four pictures (normal, selected, focus, disabled) of every picture button.
#include <QPixmap>

struct WizardButton;

// The background at scale 1 (kBackgroundSize).
QPixmap WizardBackground();
// One picture of a button at its normal size: state 0 normal, 1 selected, 2 focus, 3 disabled.
QPixmap WizardButtonPicture(const WizardButton& button, int state);
// The pixel size of a button's caption on its pictures (at scale 1).
int WizardButtonCaptionPixels(const WizardButton& button);
