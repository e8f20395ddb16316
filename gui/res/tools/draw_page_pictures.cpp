// Draws the preview pictures of the tool pages into gui/res/pages/ as PNG files.
// Build and run by hand when a picture changes (it is not part of the product build):
//   g++ -std=c++20 -fPIC draw_page_pictures.cpp $(pkg-config --cflags --libs Qt6Gui) -o draw
//   QT_QPA_PLATFORM=offscreen ./draw ../pages
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QImage>
#include <QDir>

#include <cmath>

namespace {

enum class Motif { Layers, Block, Axes, Circle3D, Colours, Linetypes, Widths, Text, Field, Remove,
                   Header, Replace, Polyline, Hatch, Duplicate };

struct Picture {
    int resource;
    Motif motif;
    const char* label;
};

const Picture kPictures[] = {
    {456, Motif::Layers, "Layer"},     {523, Motif::Block, "Blöcke"},
    {452, Motif::Axes, "dX dY"},       {451, Motif::Axes, "Z=0"},
    {457, Motif::Block, "0,0,0"},      {458, Motif::Block, "1,2,3"},
    {510, Motif::Colours, "Farben"},   {461, Motif::Linetypes, "Linien"},
    {462, Motif::Widths, "B"},         {463, Motif::Widths, "H"},
    {464, Motif::Circle3D, "3D"},      {453, Motif::Text, "dB dH"},
    {454, Motif::Text, "dX dY"},       {455, Motif::Text, "ä ü"},
    {465, Motif::Text, "MText"},       {350, Motif::Layers, "aus"},
    {515, Motif::Block, "Xref"},       {468, Motif::Field, "Feld"},
    {469, Motif::Remove, "entfernen"}, {471, Motif::Header, "LTSCALE"},
    {472, Motif::Header, "EXTMIN"},    {473, Motif::Header, "TILEMODE"},
    {474, Motif::Header, "PDMODE"},    {475, Motif::Header, "FILLMODE"},
    {478, Motif::Replace, "Spline"},   {480, Motif::Replace, "Ellipse"},
    {479, Motif::Replace, "Proxy"},    {493, Motif::Replace, "3D-Poly"},
    {476, Motif::Replace, "Solid"},    {477, Motif::Replace, "Trace"},
    {460, Motif::Replace, "Toleranz"}, {481, Motif::Replace, "Mline"},
    {482, Motif::Replace, "3DFace"},   {485, Motif::Replace, "Netz"},
    {512, Motif::Hatch, "Schraffur"},  {486, Motif::Polyline, "Polylinie"},
    {487, Motif::Block, "Attribut"},   {508, Motif::Polyline, "zerlegen"},
    {507, Motif::Polyline, "verbinden"}, {489, Motif::Polyline, "schließen"},
    {490, Motif::Linetypes, "ausrichten"}, {449, Motif::Block, "Basis"},
    {450, Motif::Duplicate, "doppelt"},
};

void drawMotif(QPainter& p, Motif motif, const QRectF& r)
{
    const QPen ink(QColor(20, 40, 90), 2);
    p.setPen(ink);
    p.setBrush(Qt::NoBrush);
    const double w = r.width(), h = r.height(), x = r.left(), y = r.top();
    switch (motif) {
    case Motif::Layers:
        for (int i = 0; i < 3; ++i) {
            QPolygonF sheet;
            const double dy = y + h * (0.2 + 0.22 * i);
            sheet << QPointF(x + w * 0.15, dy + h * 0.15) << QPointF(x + w * 0.5, dy)
                  << QPointF(x + w * 0.85, dy + h * 0.15) << QPointF(x + w * 0.5, dy + h * 0.3);
            p.setBrush(QColor::fromHsv(200 + 40 * i, 90, 240));
            p.drawPolygon(sheet);
        }
        break;
    case Motif::Block:
        p.setBrush(QColor(230, 236, 250));
        p.drawRect(QRectF(x + w * 0.2, y + h * 0.2, w * 0.45, h * 0.45));
        p.drawEllipse(QRectF(x + w * 0.3, y + h * 0.3, w * 0.25, h * 0.25));
        p.setPen(QPen(QColor(200, 30, 30), 2));
        p.drawLine(QPointF(x + w * 0.2 - 6, y + h * 0.65), QPointF(x + w * 0.2 + 6, y + h * 0.65));
        p.drawLine(QPointF(x + w * 0.2, y + h * 0.65 - 6), QPointF(x + w * 0.2, y + h * 0.65 + 6));
        break;
    case Motif::Axes:
        p.drawLine(QPointF(x + w * 0.1, y + h * 0.85), QPointF(x + w * 0.9, y + h * 0.85));
        p.drawLine(QPointF(x + w * 0.1, y + h * 0.85), QPointF(x + w * 0.1, y + h * 0.1));
        p.setPen(QPen(QColor(200, 30, 30), 2, Qt::DashLine));
        p.drawRect(QRectF(x + w * 0.2, y + h * 0.5, w * 0.25, h * 0.25));
        p.setPen(QPen(QColor(20, 120, 40), 2));
        p.drawRect(QRectF(x + w * 0.55, y + h * 0.2, w * 0.25, h * 0.25));
        p.drawLine(QPointF(x + w * 0.45, y + h * 0.5), QPointF(x + w * 0.55, y + h * 0.45));
        break;
    case Motif::Circle3D:
        p.drawEllipse(QRectF(x + w * 0.1, y + h * 0.3, w * 0.4, h * 0.2));
        p.setPen(QPen(QColor(20, 120, 40), 2));
        p.drawEllipse(QRectF(x + w * 0.55, y + h * 0.15, w * 0.35, w * 0.35));
        break;
    case Motif::Colours: {
        const QColor colours[] = {Qt::red, Qt::yellow, Qt::green, Qt::cyan, Qt::blue, Qt::magenta};
        for (int i = 0; i < 6; ++i) {
            p.setBrush(colours[i]);
            p.drawRect(QRectF(x + w * (0.08 + 0.14 * i), y + h * 0.3, w * 0.12, h * 0.35));
        }
        break;
    }
    case Motif::Linetypes: {
        const Qt::PenStyle styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DashDotLine, Qt::DotLine};
        for (int i = 0; i < 4; ++i) {
            p.setPen(QPen(QColor(20, 40, 90), 2, styles[i]));
            p.drawLine(QPointF(x + w * 0.1, y + h * (0.2 + 0.18 * i)), QPointF(x + w * 0.9, y + h * (0.2 + 0.18 * i)));
        }
        break;
    }
    case Motif::Widths:
        for (int i = 0; i < 3; ++i) {
            p.setPen(QPen(QColor(20, 40, 90), 1 + 3 * i));
            p.drawLine(QPointF(x + w * 0.1, y + h * (0.25 + 0.22 * i)), QPointF(x + w * 0.9, y + h * (0.25 + 0.22 * i)));
        }
        break;
    case Motif::Text: {
        QFont f = p.font();
        f.setPixelSize(int(h * 0.3));
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRectF(x, y + h * 0.1, w, h * 0.5), Qt::AlignCenter, QStringLiteral("Abc"));
        p.drawLine(QPointF(x + w * 0.2, y + h * 0.62), QPointF(x + w * 0.8, y + h * 0.62));
        break;
    }
    case Motif::Field:
        p.setPen(QPen(QColor(20, 120, 40), 2, Qt::DashLine));
        p.drawRect(QRectF(x + w * 0.2, y + h * 0.2, w * 0.5, h * 0.45));
        p.setPen(QPen(QColor(200, 30, 30), 2));
        p.drawLine(QPointF(x + w * 0.78, y + h * 0.1), QPointF(x + w * 0.92, y + h * 0.3));
        p.drawLine(QPointF(x + w * 0.92, y + h * 0.1), QPointF(x + w * 0.78, y + h * 0.3));
        p.setPen(ink);
        p.drawEllipse(QRectF(x + w * 0.3, y + h * 0.3, w * 0.15, w * 0.15));
        break;
    case Motif::Remove:
        p.drawRect(QRectF(x + w * 0.15, y + h * 0.2, w * 0.3, h * 0.4));
        p.setPen(QPen(QColor(200, 30, 30), 3));
        p.drawLine(QPointF(x + w * 0.1, y + h * 0.15), QPointF(x + w * 0.5, y + h * 0.65));
        p.drawLine(QPointF(x + w * 0.5, y + h * 0.15), QPointF(x + w * 0.1, y + h * 0.65));
        p.setPen(ink);
        p.drawEllipse(QRectF(x + w * 0.6, y + h * 0.25, w * 0.25, w * 0.25));
        break;
    case Motif::Header:
        p.setBrush(QColor(240, 240, 240));
        p.drawRect(QRectF(x + w * 0.1, y + h * 0.15, w * 0.8, h * 0.5));
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(x + w * 0.15, y + h * (0.27 + 0.12 * i)), QPointF(x + w * (0.55 + 0.1 * i), y + h * (0.27 + 0.12 * i)));
        break;
    case Motif::Replace: {
        QPainterPath curve(QPointF(x + w * 0.08, y + h * 0.5));
        curve.cubicTo(QPointF(x + w * 0.2, y + h * 0.1), QPointF(x + w * 0.3, y + h * 0.8), QPointF(x + w * 0.42, y + h * 0.4));
        p.drawPath(curve);
        p.drawLine(QPointF(x + w * 0.46, y + h * 0.45), QPointF(x + w * 0.56, y + h * 0.45));
        p.drawLine(QPointF(x + w * 0.52, y + h * 0.4), QPointF(x + w * 0.56, y + h * 0.45));
        p.drawLine(QPointF(x + w * 0.52, y + h * 0.5), QPointF(x + w * 0.56, y + h * 0.45));
        p.setPen(QPen(QColor(20, 120, 40), 2));
        QPolygonF poly;
        poly << QPointF(x + w * 0.6, y + h * 0.5) << QPointF(x + w * 0.68, y + h * 0.25)
             << QPointF(x + w * 0.78, y + h * 0.6) << QPointF(x + w * 0.92, y + h * 0.4);
        p.drawPolyline(poly);
        break;
    }
    case Motif::Polyline: {
        QPolygonF poly;
        poly << QPointF(x + w * 0.1, y + h * 0.7) << QPointF(x + w * 0.3, y + h * 0.2)
             << QPointF(x + w * 0.32, y + h * 0.22) << QPointF(x + w * 0.6, y + h * 0.6)
             << QPointF(x + w * 0.9, y + h * 0.25);
        p.drawPolyline(poly);
        p.setBrush(QColor(200, 30, 30));
        for (const QPointF& pt : poly)
            p.drawEllipse(pt, 2.5, 2.5);
        break;
    }
    case Motif::Hatch:
        p.drawRect(QRectF(x + w * 0.15, y + h * 0.15, w * 0.7, h * 0.5));
        p.save();
        p.setClipRect(QRectF(x + w * 0.15, y + h * 0.15, w * 0.7, h * 0.5));
        for (double d = -h; d < w; d += 8)
            p.drawLine(QPointF(x + d, y + h * 0.7), QPointF(x + d + h * 0.6, y + h * 0.1));
        p.restore();
        break;
    case Motif::Duplicate:
        p.drawRect(QRectF(x + w * 0.2, y + h * 0.2, w * 0.35, h * 0.35));
        p.setPen(QPen(QColor(200, 30, 30), 2, Qt::DashLine));
        p.drawRect(QRectF(x + w * 0.25, y + h * 0.25, w * 0.35, h * 0.35));
        break;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(folder);
    for (const Picture& picture : kPictures) {
        QImage image(160, 120, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QColor(160, 160, 160));
        p.drawRect(0, 0, 159, 119);
        drawMotif(p, picture.motif, QRectF(4, 4, 152, 88));
        QFont f = p.font();
        f.setPixelSize(14);
        p.setFont(f);
        p.setPen(QColor(20, 40, 90));
        p.drawText(QRectF(0, 94, 160, 22), Qt::AlignCenter, QString::fromUtf8(picture.label));
        p.end();
        image.save(folder + QStringLiteral("/bmp_") + QString::number(picture.resource) + QStringLiteral(".png"));
    }
    return 0;
}
