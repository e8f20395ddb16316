// Fits a page's preview picture into its picture control.
#include "pages/fit_bitmap.h"

#include <QLabel>

void FitBitmapToStatic(QWidget* /*page*/, QLabel* control, const QPixmap& bitmap)
{
    if (!control)
        return;
    if (bitmap.isNull()) {
        control->clear();
        return;
    }
    const QSize size = control->contentsRect().size();
    if (size.isEmpty())
        return;
    control->setPixmap(bitmap.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}
