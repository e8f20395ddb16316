#pragma once
// Fits a page's preview picture into its picture control.
#include <QPixmap>

class QLabel;
class QWidget;

// Stretches the whole bitmap onto a new picture of the control's client size (smooth
// scaling, width and height by their own factors) and gives it to the control, which owns the
// copy; the caller keeps the loaded bitmap. A null bitmap leaves the control empty.
void FitBitmapToStatic(QWidget* page, QLabel* control, const QPixmap& bitmap);
