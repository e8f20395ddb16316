// CMouseOverBitmapButton: a picture button with normal, selected, focused, disabled and hover
// pictures, scaled with the dialog.
#include "widgets/bitmap_button.h"

#include <QPainter>

#include <cmath>

CMouseOverBitmapButton::CMouseOverBitmapButton(QWidget* parent) : QAbstractButton(parent) {}

// Hovering shows the selected picture, since hover_ is taken from it; with a null selected picture
// hovering changes nothing.
void CMouseOverBitmapButton::SetBitmaps(const QPixmap& normal, const QPixmap& selected, const QPixmap& focused,
                                        const QPixmap& disabled)
{
    normal_ = normal;
    selected_ = selected;
    focused_ = focused;
    disabled_ = disabled;
    hover_ = selected;
    update();
}

void CMouseOverBitmapButton::SizeToBitmap()
{
    if (normal_.isNull())
        return;
    // The scaled size is cut to whole pixels: a picture 33 wide at factor 1.5 makes the button 49
    // wide.
    resize(int(normal_.width() * m_dScaleX), int(normal_.height() * m_dScaleY));
}

QSize CMouseOverBitmapButton::sizeHint() const
{
    if (normal_.isNull())
        return QAbstractButton::sizeHint();
    return QSize(int(normal_.width() * m_dScaleX), int(normal_.height() * m_dScaleY));
}

// The first state that holds wins: disabled, pressed, focused, then plain. A state without a
// picture of its own falls back to the normal picture, or to the hover one while the mouse is over
// the button. So a focused button that has a focus picture does not change on hovering.
const QPixmap& CMouseOverBitmapButton::currentBitmap() const
{
    const QPixmap& normal = (m_bHover && !hover_.isNull()) ? hover_ : normal_;
    if (!isEnabled())
        return disabled_.isNull() ? normal : disabled_;
    if (isDown())
        return selected_.isNull() ? normal : selected_;
    if (hasFocus())
        return focused_.isNull() ? normal : focused_;
    return normal;
}

bool CMouseOverBitmapButton::isScaled() const
{
    // Factors within 0.1 of 1 on both axes count as unscaled: 1.05 by 0.95 is drawn pixel for
    // pixel, 1.05 by 1.2 is not.
    return !(std::fabs(m_dScaleX - 1.0) < 0.1 && std::fabs(m_dScaleY - 1.0) < 0.1);
}

void CMouseOverBitmapButton::paintEvent(QPaintEvent*)
{
    if (normal_.isNull())
        return;
    const QPixmap& bitmap = currentBitmap();
    QPainter p(this);
    if (!isScaled()) {
        p.drawPixmap(0, 0, bitmap);
        return;
    }
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(QRect(0, 0, int(bitmap.width() * m_dScaleX), int(bitmap.height() * m_dScaleY)), bitmap);
}

void CMouseOverBitmapButton::enterEvent(QEnterEvent* event)
{
    if (!m_bHover && !hover_.isNull()) {
        m_bHover = true;
        update();
    }
    QAbstractButton::enterEvent(event);
}

void CMouseOverBitmapButton::leaveEvent(QEvent* event)
{
    if (m_bHover) {
        m_bHover = false;
        update();
    }
    QAbstractButton::leaveEvent(event);
}
