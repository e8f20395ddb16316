// The pictures the job dialogs show (the product banner, the video clip) and a label that runs an
// action when clicked.
#include "job/dialog_pictures.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kWidth = 121;
constexpr int kHeight = 42;

QPixmap blank()
{
    QPixmap picture(kWidth, kHeight);
    picture.fill(Qt::white);
    return picture;
}

// White text of the pixel size at the left of the box, upright in its middle.
void caption(QPainter& p, const QRect& box, int pixels, bool bold, const QString& text)
{
    QFont font = p.font();
    font.setPixelSize(pixels);
    font.setBold(bold);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, text);
}

}  // namespace

QPixmap ProductBannerPicture()
{
    QPixmap picture = blank();
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, kWidth, 0);
    sky.setColorAt(0, QColor(0x1d, 0x4e, 0x89));
    sky.setColorAt(1, QColor(0x4f, 0x8f, 0xd6));
    p.fillRect(picture.rect(), sky);
    // A sheet with a folded corner and two drawn lines: a drawing.
    QPainterPath sheet;
    sheet.moveTo(6, 6);
    sheet.lineTo(22, 6);
    sheet.lineTo(29, 13);
    sheet.lineTo(29, 36);
    sheet.lineTo(6, 36);
    sheet.closeSubpath();
    p.fillPath(sheet, Qt::white);
    p.setPen(QPen(QColor(0x1d, 0x4e, 0x89), 1.5));
    p.drawLine(QPointF(10, 28), QPointF(24, 16));
    p.drawEllipse(QPointF(17, 27), 4, 4);
    caption(p, QRect(34, 2, kWidth - 36, 24), 15, true, QStringLiteral("Norvane"));
    caption(p, QRect(34, 22, kWidth - 36, 16), 10, false, QStringLiteral("DWG \u2192 PDF"));
    return picture;
}

QPixmap VideoClipPicture()
{
    QPixmap picture = blank();
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // A film strip: dark band with holes above and below, a play sign in its middle.
    p.fillRect(QRect(0, 0, kWidth, kHeight), QColor(0x30, 0x30, 0x30));
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    for (int x = 4; x < kWidth - 4; x += 10) {
        p.drawRect(x, 3, 5, 4);
        p.drawRect(x, kHeight - 7, 5, 4);
    }
    p.setBrush(QColor(0xd0, 0x30, 0x30));
    p.drawRoundedRect(QRectF(8, 11, 34, 20), 5, 5);
    QPainterPath play;
    play.moveTo(20, 15);
    play.lineTo(32, 21);
    play.lineTo(20, 27);
    play.closeSubpath();
    p.fillPath(play, Qt::white);
    caption(p, QRect(46, 10, kWidth - 48, 22), 14, true, QStringLiteral("Video"));
    return picture;
}

ClickablePicture::ClickablePicture(const QPixmap& picture, std::function<void()> onClick, QWidget* parent)
    : QLabel(parent), m_onClick(std::move(onClick))
{
    setPixmap(picture);
    setFixedSize(picture.size());
    setCursor(Qt::PointingHandCursor);
}

void ClickablePicture::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onClick)
        m_onClick();
    QLabel::mouseReleaseEvent(event);
}
