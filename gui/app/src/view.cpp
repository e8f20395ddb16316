// CMavrin01View: the main window's only view.
#include "app/view.h"

#include <QLinearGradient>
#include <QPainter>

// The view shows a picture in its top left corner over a background of repeated tiles. Both
// pixmaps are drawn once, when the view is constructed, and paintEvent only copies them to the
// widget. As Qt needs a running GUI application for pixmaps, the view cannot be created before
// that.
QPixmap MakeViewTile()
{
    QPixmap tile(CMavrin01View::kTileSize, CMavrin01View::kTileSize);
    tile.fill(QColor(214, 222, 232));
    QPainter p(&tile);
    p.setPen(QColor(196, 206, 220));
    // Only the bottom and right edges get a line, so adjoining tiles form a grid of single lines,
    // not double ones.
    p.drawLine(0, CMavrin01View::kTileSize - 1, CMavrin01View::kTileSize - 1, CMavrin01View::kTileSize - 1);
    p.drawLine(CMavrin01View::kTileSize - 1, 0, CMavrin01View::kTileSize - 1, CMavrin01View::kTileSize - 1);
    return tile;
}

QPixmap MakeViewPicture()
{
    QPixmap picture(640, 480);
    QPainter p(&picture);
    QLinearGradient gradient(0, 0, 0, 480);
    gradient.setColorAt(0, QColor(30, 60, 110));
    gradient.setColorAt(1, QColor(90, 130, 180));
    p.fillRect(picture.rect(), gradient);
    p.setPen(Qt::white);
    QFont font = p.font();
    font.setPointSize(28);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRect(0, 150, 640, 60), Qt::AlignCenter, QStringLiteral("Norvane 2020"));
    font.setPointSize(14);
    font.setBold(false);
    p.setFont(font);
    p.drawText(QRect(0, 220, 640, 40), Qt::AlignCenter, QStringLiteral("Power Konverter"));
    return picture;
}

CMavrin01View::CMavrin01View(QWidget* parent)
    : QWidget(parent), tile_(MakeViewTile()), picture_(MakeViewPicture())
{
    setObjectName(QStringLiteral("CMavrin01View"));
    setFocusPolicy(Qt::StrongFocus);
}

void CMavrin01View::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The extra column covers the remainder of the division: with tiles 100 wide, a width of 250
    // gives 2 + 1 = 3 columns.
    const int columns = width() / kTileSize + 1;
    const int rows = height() / kTileSize + 1;
    for (int x = 0; x < columns; ++x)
        for (int y = 0; y < rows; ++y)
            p.drawPixmap(x * kTileSize, y * kTileSize, tile_);
    // Drawn after the tiles so that it covers them. The rectangle stretches the 640 pixel wide
    // picture to 670.
    p.drawPixmap(QRect(0, 0, 670, 480), picture_);
}

void CMavrin01View::focusInEvent(QFocusEvent* event)
{
    update();
    QWidget::focusInEvent(event);
}
