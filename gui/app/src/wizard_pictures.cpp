// The wizard's pictures, drawn here: the background with its road from "Start" to "Ende" and the
// four pictures (normal, selected, focus, disabled) of every picture button.
#include "app/wizard_pictures.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "app/wizard_layout.h"

namespace {

// Centre of a grid cell in background coordinates at scale 1.
QPointF cellCentre(int column, int row)
{
    const WizardGrid g = ComputeWizardGrid(1.0);
    return QPointF(g.column[column - 1] - g.originX + 42, g.row[row - 1] - g.originY + 25);
}

// The caption's font in the box: bold italic in the largest size from pixelSize down to
// kReadable at which every word fits; when none does, upright and plain from pixelSize down (a
// plain face is narrower, so long words such as "Einstellungen" stay readable on small buttons).
constexpr int kReadable = 9;

QFont labelFont(const QFont& base, const QRectF& box, const QString& text, int pixelSize)
{
    auto fits = [&](const QFont& font) {
        const QFontMetricsF metrics(font);
        for (const QString& word : text.split(u' '))
            if (metrics.horizontalAdvance(word) > box.width())
                return false;
        const QRectF needed = metrics.boundingRect(box, Qt::AlignCenter | Qt::TextWordWrap, text);
        return needed.width() <= box.width() && needed.height() <= box.height();
    };
    QFont font = base;
    font.setItalic(true);
    font.setBold(true);
    for (int size = pixelSize; size >= kReadable; --size) {
        font.setPixelSize(size);
        if (fits(font))
            return font;
    }
    font.setItalic(false);
    font.setBold(false);
    for (int size = pixelSize; size > 6; --size) {
        font.setPixelSize(size);
        if (fits(font))
            return font;
    }
    font.setPixelSize(6);
    return font;
}

// Draws the text centred in the box in the font labelFont chooses.
void drawLabel(QPainter& p, const QRectF& box, const QString& text, const QColor& colour, int pixelSize)
{
    p.setFont(labelFont(p.font(), box, text, pixelSize));
    p.setPen(colour);
    p.drawText(box, Qt::AlignCenter | Qt::TextWordWrap, text);
}

QRectF captionBox(const WizardButton& button)
{
    return QRectF(QRect(QPoint(0, 0), button.picture)).adjusted(3, 2, -3, -2);
}

int captionPixels(const WizardButton& button) { return button.picture.height() <= 41 ? 11 : 12; }

}  // namespace

QPixmap WizardBackground()
{
    QPixmap picture(kBackgroundSize);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, kBackgroundSize.height());
    sky.setColorAt(0.0, QColor(0xe8, 0xf0, 0xf8));
    sky.setColorAt(1.0, QColor(0xc9, 0xdb, 0xec));
    p.fillRect(picture.rect(), sky);
    // The band behind the top row of buttons.
    p.fillRect(QRect(0, 0, kBackgroundSize.width(), 36), QColor(0x2a, 0x5d, 0x8f));

    // The road: down the first column, up the second, down the third, up the fourth.
    QPainterPath road;
    road.moveTo(cellCentre(1, 1) + QPointF(0, -30));
    const int order[][2] = {{1, 2}, {1, 3}, {1, 4}, {2, 4}, {2, 3}, {2, 2}, {2, 1}, {3, 1},
                            {3, 2}, {3, 3}, {3, 4}, {4, 4}, {4, 3}, {4, 2}};
    for (const auto& cell : order)
        road.lineTo(cellCentre(cell[0], cell[1]));
    road.lineTo(cellCentre(4, 1) + QPointF(0, 10));
    p.setPen(QPen(QColor(0xf2, 0xb1, 0x34), 18, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(road);
    p.setPen(QPen(Qt::white, 2, Qt::DashLine));
    p.drawPath(road);

    drawLabel(p, QRectF(cellCentre(1, 1) - QPointF(50, 32), QSizeF(100, 30)), QStringLiteral("Start"),
              QColor(0x1d, 0x6b, 0x2c), 20);
    drawLabel(p, QRectF(cellCentre(4, 1) - QPointF(50, 20), QSizeF(100, 30)), QStringLiteral("Ende"),
              QColor(0x9b, 0x1c, 0x1c), 20);
    drawLabel(p, QRectF(300, 4, 480, 28), QStringLiteral("Norvane 2020 – Konvertierungs-Assistent"), Qt::white, 15);
    return picture;
}

QPixmap WizardButtonPicture(const WizardButton& button, int state)
{
    static const QColor kFaces[] = {QColor(0xf7, 0xf7, 0xf2), QColor(0xff, 0xe0, 0x9a), QColor(0xdc, 0xea, 0xfa),
                                    QColor(0xd8, 0xd8, 0xd8)};
    QPixmap picture(button.picture);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(picture.rect()).adjusted(1, 1, -1, -1);
    p.setPen(QPen(state == 3 ? QColor(0x99, 0x99, 0x99) : QColor(0x2a, 0x5d, 0x8f), state == 2 ? 2.5 : 1.5));
    p.setBrush(kFaces[state]);
    p.drawRoundedRect(box, 7, 7);
    drawLabel(p, captionBox(button), QString::fromUtf8(button.label),
              state == 3 ? QColor(0x88, 0x88, 0x88) : QColor(0x1b, 0x2a, 0x3a), captionPixels(button));
    return picture;
}

int WizardButtonCaptionPixels(const WizardButton& button)
{
    return labelFont(QFont(), captionBox(button), QString::fromUtf8(button.label), captionPixels(button)).pixelSize();
}
