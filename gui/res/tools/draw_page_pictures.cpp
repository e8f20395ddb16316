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

// Paints one small image per entry of kPictures and saves it under the entry's resource number.
// For each entry main prepares a white framed image, lets drawMotif paint the upper part, writes
// the label below and saves the file. Motifs showing a before and after have no case in drawMotif
// and fall through to drawReplacement, which splits the area around an arrow. Both take positions
// as fractions of the given rectangle and leave pen, brush and font changed, so main wraps the
// drawing in save and restore.
enum class Motif { Layers, Block, Axes, Circle3D, Colours, Linetypes, Widths, Text, Field, Remove,
                   Header, Replace, Polyline, Hatch, Duplicate, Shift, Flatten, Spline, Ellipse, Proxy,
                   Poly3D, Solid, Trace, Tolerance, Mline, Face3D, Mesh };

// The resource number becomes part of the file name, so it must be unique or a later entry
// overwrites an earlier picture. The label is decoded as UTF-8, so this source has to be stored in
// that encoding for the umlauts.
struct Picture {
    int resource;
    Motif motif;
    const char* label;
};

// Several entries may share a motif and differ only in their label, such as the two Widths
// pictures B and H. Changing a motif therefore changes each picture that uses it.
const Picture kPictures[] = {
    {456, Motif::Layers, "Layer"},     {523, Motif::Block, "Blöcke"},
    {452, Motif::Shift, "dX dY"},      {451, Motif::Flatten, "Z=0"},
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
    {478, Motif::Spline, "Spline"},    {480, Motif::Ellipse, "Ellipse"},
    {479, Motif::Proxy, "Proxy"},      {493, Motif::Poly3D, "3D-Poly"},
    {476, Motif::Solid, "Solid"},      {477, Motif::Trace, "Trace"},
    {460, Motif::Tolerance, "Toleranz"}, {481, Motif::Mline, "Mline"},
    {482, Motif::Face3D, "3DFace"},    {485, Motif::Mesh, "Netz"},
    {512, Motif::Hatch, "Schraffur"},  {486, Motif::Polyline, "Polylinie"},
    {487, Motif::Block, "Attribut"},   {508, Motif::Polyline, "zerlegen"},
    {507, Motif::Polyline, "verbinden"}, {489, Motif::Polyline, "schließen"},
    {490, Motif::Linetypes, "ausrichten"}, {449, Motif::Block, "Basis"},
    {450, Motif::Duplicate, "doppelt"},
};

// An arrow from the left half (the object before) to the right half (what the option makes of it).
void drawArrow(QPainter& p, const QRectF& r)
{
    const double x = r.left(), y = r.top(), w = r.width(), h = r.height();
    // The grey pen must not leak out, because drawReplacement draws the original next with the pen
    // that drawMotif has set.
    p.save();
    p.setPen(QPen(QColor(120, 120, 120), 2));
    p.drawLine(QPointF(x + w * 0.45, y + h * 0.5), QPointF(x + w * 0.55, y + h * 0.5));
    // Both strokes of the head end at the tip of the shaft, at 55 percent of the width and half
    // the height.
    p.drawLine(QPointF(x + w * 0.51, y + h * 0.43), QPointF(x + w * 0.55, y + h * 0.5));
    p.drawLine(QPointF(x + w * 0.51, y + h * 0.57), QPointF(x + w * 0.55, y + h * 0.5));
    p.restore();
}

// The two halves of a replacement picture: the original in dark blue, the result in green.
QRectF leftHalf(const QRectF& r) { return QRectF(r.left() + 2, r.top() + 6, r.width() * 0.42, r.height() - 12); }
// Starts at 58 percent of the width and ends 2 pixels before the right edge. For the rectangle
// from main, 152 wide from x 4, the left half spans 6 to 69.84 and this one 92.16 to 154, so the
// arrow from 72.4 to 87.6 fits between them.
QRectF rightHalf(const QRectF& r)
{
    return QRectF(r.left() + r.width() * 0.58, r.top() + 6, r.width() * 0.42 - 2, r.height() - 12);
}
// Maps fractions of a box to picture coordinates, with fy growing downwards. In the left half of
// main's rectangle, 0.5 and 0.5 give 37.92 and 48. Values are not clamped, so fractions below 0 or
// above 1 lie outside the box.
QPointF at(const QRectF& b, double fx, double fy) { return QPointF(b.left() + b.width() * fx, b.top() + b.height() * fy); }
const QPen kResult(QColor(20, 120, 40), 2);

// Relies on drawMotif having set the dark blue pen and no brush. Each case draws the original in
// box a first and then switches to the green pen for the result in box b.
void drawReplacement(QPainter& p, Motif motif, const QRectF& r)
{
    const QRectF a = leftHalf(r), b = rightHalf(r);
    drawArrow(p, r);
    switch (motif) {
    case Motif::Spline: {
        QPainterPath curve(at(a, 0.05, 0.7));
        // The control points lie above and below the box, at -0.1 and 1.1, to bend the curve into
        // an S. They only pull on the curve, which does not pass through them.
        curve.cubicTo(at(a, 0.3, -0.1), at(a, 0.6, 1.1), at(a, 0.95, 0.3));
        p.drawPath(curve);
        p.setPen(kResult);
        QPolygonF poly;
        // Seven points at equal steps along the curve give six straight segments. The shift by the
        // distance of the two left edges, 86.16 here, puts the last point at about 152.8, still
        // inside the right half although that is 2 pixels narrower.
        for (int i = 0; i <= 6; ++i)
            poly << curve.pointAtPercent(i / 6.0) + QPointF(b.left() - a.left(), 0);
        p.drawPolyline(poly);
        // The filled brush is for the vertex dots, which make the corners of the approximation
        // visible.
        p.setBrush(QColor(20, 120, 40));
        for (const QPointF& pt : poly)
            p.drawEllipse(pt, 1.8, 1.8);
        break;
    }
    case Motif::Ellipse: {
        p.drawEllipse(QRectF(at(a, 0.05, 0.2), at(a, 0.95, 0.8)));
        p.setPen(kResult);
        QPolygonF poly;
        // Runs to 10 inclusive: the last angle is a full turn and repeats the first point, which
        // closes the open polyline into ten sides.
        for (int i = 0; i <= 10; ++i) {
            const double t = i * 2 * M_PI / 10;
            // The radii 0.45 and 0.3 match the ellipse on the left, which spans 0.05 to 0.95 and
            // 0.2 to 0.8, so both halves show the same shape.
            poly << at(b, 0.5 + 0.45 * std::cos(t), 0.5 + 0.3 * std::sin(t));
        }
        p.drawPolyline(poly);
        p.setBrush(QColor(20, 120, 40));
        for (const QPointF& pt : poly)
            p.drawEllipse(pt, 1.6, 1.6);
        break;
    }
    case Motif::Proxy: {
        p.setBrush(QColor(215, 215, 215));
        p.drawRect(QRectF(at(a, 0.1, 0.15), at(a, 0.9, 0.85)));
        QFont f = p.font();
        // Scales the question mark with the box: a height of 76 gives 34 pixels.
        f.setPixelSize(int(a.height() * 0.45));
        f.setBold(true);
        p.setFont(f);
        p.drawText(a, Qt::AlignCenter, QStringLiteral("?"));
        p.setPen(kResult);
        p.drawLine(at(b, 0.1, 0.8), at(b, 0.5, 0.15));
        p.drawLine(at(b, 0.5, 0.15), at(b, 0.9, 0.8));
        p.drawEllipse(QRectF(at(b, 0.35, 0.5), at(b, 0.65, 0.8)));
        break;
    }
    case Motif::Poly3D: {
        // Rising out of the plane on the left, lying in it on the right.
        const QPointF pts[] = {at(a, 0.05, 0.85), at(a, 0.35, 0.35), at(a, 0.65, 0.6), at(a, 0.95, 0.1)};
        p.setPen(QPen(QColor(150, 150, 150), 1, Qt::DashLine));
        // Dashed lines down to the lower edge of the box make the differing heights of the points
        // readable.
        for (const QPointF& pt : pts)
            p.drawLine(pt, QPointF(pt.x(), a.bottom()));
        // The helper lines have changed the pen to thin grey, so the dark blue one is set again
        // for the polyline.
        p.setPen(QPen(QColor(20, 40, 90), 2));
        p.drawPolyline(pts, 4);
        p.setPen(kResult);
        // Keeps the horizontal positions of the original but squeezes the heights into 0.65 to
        // 0.85, close above the grey ground line at 0.95.
        p.drawPolyline(QPolygonF{at(b, 0.05, 0.85), at(b, 0.35, 0.7), at(b, 0.65, 0.8), at(b, 0.95, 0.65)});
        p.setPen(QPen(QColor(150, 150, 150), 1));
        p.drawLine(at(b, 0.0, 0.95), at(b, 1.0, 0.95));
        break;
    }
    case Motif::Solid: {
        const QPolygonF quad{at(a, 0.1, 0.2), at(a, 0.9, 0.3), at(a, 0.8, 0.85), at(a, 0.2, 0.75)};
        p.setBrush(QColor(20, 40, 90));
        p.drawPolygon(quad);
        // Without clearing the brush the result would be filled like the original. Here the filled
        // area on the left turns into a mere outline on the right.
        p.setBrush(Qt::NoBrush);
        p.setPen(kResult);
        p.drawPolygon(quad.translated(b.left() - a.left(), 0));
        break;
    }
    case Motif::Trace: {
        p.setPen(QPen(QColor(20, 40, 90), 1.5));
        // Four single lines outline the strip from 0.05 to 0.95 and 0.35 to 0.65; the result is
        // the same strip as a filled rectangle.
        p.drawLine(at(a, 0.05, 0.35), at(a, 0.95, 0.35));
        p.drawLine(at(a, 0.05, 0.65), at(a, 0.95, 0.65));
        p.drawLine(at(a, 0.05, 0.35), at(a, 0.05, 0.65));
        p.drawLine(at(a, 0.95, 0.35), at(a, 0.95, 0.65));
        p.setPen(kResult);
        p.setBrush(QColor(20, 120, 40));
        p.drawRect(QRectF(at(b, 0.05, 0.35), at(b, 0.95, 0.65)));
        break;
    }
    case Motif::Tolerance: {
        p.setPen(QPen(QColor(20, 40, 90), 1.5));
        // The frame is one rectangle here, while the result below is put together from single
        // lines at the same fractions. A change to one half has to be repeated in the other.
        p.drawRect(QRectF(at(a, 0.25, 0.25), at(a, 0.95, 0.6)));
        p.drawLine(at(a, 0.5, 0.25), at(a, 0.5, 0.6));
        p.drawEllipse(QRectF(at(a, 0.31, 0.32), at(a, 0.44, 0.53)));
        p.drawLine(at(a, 0.25, 0.42), at(a, 0.05, 0.85));
        QFont f = p.font();
        f.setPixelSize(int(a.height() * 0.25));
        p.setFont(f);
        p.drawText(QRectF(at(a, 0.5, 0.25), at(a, 0.95, 0.6)), Qt::AlignCenter, QStringLiteral("0.1"));
        p.setPen(kResult);
        p.drawLine(at(b, 0.25, 0.25), at(b, 0.95, 0.25));
        p.drawLine(at(b, 0.25, 0.6), at(b, 0.95, 0.6));
        p.drawLine(at(b, 0.25, 0.25), at(b, 0.25, 0.6));
        p.drawLine(at(b, 0.95, 0.25), at(b, 0.95, 0.6));
        p.drawLine(at(b, 0.5, 0.25), at(b, 0.5, 0.6));
        p.drawLine(at(b, 0.25, 0.42), at(b, 0.05, 0.85));
        p.drawEllipse(QRectF(at(b, 0.31, 0.32), at(b, 0.44, 0.53)));
        p.setFont(f);
        p.drawText(QRectF(at(b, 0.5, 0.25), at(b, 0.95, 0.6)), Qt::AlignCenter, QStringLiteral("0.1"));
        break;
    }
    case Motif::Mline: {
        p.setPen(QPen(QColor(20, 40, 90), 2));
        // Both parallel lines get one colour because they belong to one object. The bend ends at f
        // - 0.25, so at 0.1 and 0.4, the values written out for the result.
        for (double f : {0.35, 0.65})
            p.drawPolyline(QPolygonF{at(a, 0.05, f), at(a, 0.6, f), at(a, 0.95, f - 0.25)});
        p.setPen(kResult);
        p.drawPolyline(QPolygonF{at(b, 0.05, 0.35), at(b, 0.6, 0.35), at(b, 0.95, 0.1)});
        // A second colour for the lower line shows that the result consists of two separate
        // polylines.
        p.setPen(QPen(QColor(200, 30, 30), 2));
        p.drawPolyline(QPolygonF{at(b, 0.05, 0.65), at(b, 0.6, 0.65), at(b, 0.95, 0.4)});
        break;
    }
    case Motif::Face3D: {
        const QPolygonF quad{at(a, 0.05, 0.75), at(a, 0.45, 0.95), at(a, 0.95, 0.45), at(a, 0.55, 0.15)};
        p.setBrush(QColor(190, 205, 235));
        p.drawPolygon(quad);
        // Leaves only the green edges for the result, after the filled face on the left.
        p.setBrush(Qt::NoBrush);
        p.setPen(kResult);
        p.drawPolygon(quad.translated(b.left() - a.left(), 0));
        break;
    }
    case Motif::Mesh: {
        // A mesh surface, and the 3D faces it is dissolved into (drawn apart a little).
        for (int i = 0; i <= 3; ++i) {
            // Each upright starts 0.05 lower than the one before, which adds up to the 0.15 that
            // the cross lines fall from left to right. The ends therefore meet the outer lines:
            // the last upright runs from 0.35 to 0.95.
            p.drawLine(at(a, 0.05 + 0.3 * i, 0.2 + 0.05 * i), at(a, 0.05 + 0.3 * i, 0.8 + 0.05 * i));
            p.drawLine(at(a, 0.05, 0.2 + 0.2 * i), at(a, 0.95, 0.35 + 0.2 * i));
        }
        p.setPen(kResult);
        p.setBrush(QColor(200, 230, 205));
        // The steps of 0.48 and 0.4 exceed the sizes 0.42 and 0.33, which leaves the gaps between
        // the four faces.
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 2; ++j)
                p.drawRect(QRectF(at(b, 0.05 + 0.48 * i, 0.15 + 0.4 * j), QSizeF(b.width() * 0.42, b.height() * 0.33)));
        break;
    }
    // A motif without a case in either function ends here and gets only the arrow, with no error,
    // so a new Motif value needs a case in one of them.
    default:
        break;
    }
}

// Sets pen and brush itself so that each motif starts from the same state, drawReplacement
// included. The changes made by the cases are not undone here; that is left to the caller.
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
            // The sheets start at 0.2, 0.42 and 0.64 and are 0.3 high, so each overlaps the one
            // before by 0.08. As they are filled, drawing order decides which lies on top: the
            // lowest one.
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
        // A red cross marks the lower left corner of the block, at 0.2 and 0.65. Its arms are 6
        // pixels long whatever the size of the rectangle.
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
        // Takes the width for both sides, because equal fractions of width and height would give
        // an ellipse in a rectangle that is not square. The left figure is flattened on purpose:
        // 60.8 by 17.6 pixels.
        p.drawEllipse(QRectF(x + w * 0.55, y + h * 0.15, w * 0.35, w * 0.35));
        break;
    case Motif::Colours: {
        const QColor colours[] = {Qt::red, Qt::yellow, Qt::green, Qt::cyan, Qt::blue, Qt::magenta};
        // Steps of 0.14 with a width of 0.12 leave narrow gaps, and the sixth field ends at 0.9.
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
            // Gives pen widths of 1, 4 and 7 pixels.
            p.setPen(QPen(QColor(20, 40, 90), 1 + 3 * i));
            p.drawLine(QPointF(x + w * 0.1, y + h * (0.25 + 0.22 * i)), QPointF(x + w * 0.9, y + h * (0.25 + 0.22 * i)));
        }
        break;
    case Motif::Text: {
        QFont f = p.font();
        // A height of 88 gives 26 pixels. The bold font stays set after this case until the caller
        // restores the painter.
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
        // Back to the dark blue pen, or the object that remains would be red like the cross.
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
        // The lines grow longer downwards, ending at 0.55, 0.65 and 0.75, to look like lines of
        // text on the sheet.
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
        // The second and third points are only about 3.5 pixels apart, so their dots of radius 2.5
        // overlap and show two vertices almost in the same place.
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
        // The clipping must end with this case, so it is set between save and restore.
        p.save();
        p.setClipRect(QRectF(x + w * 0.15, y + h * 0.15, w * 0.7, h * 0.5));
        // Starts one full height left of the frame so that the slanted lines also reach its upper
        // left corner. Each line runs 0.6 of the height sideways and upwards, which makes 45
        // degrees, and the clip cuts off what sticks out.
        for (double d = -h; d < w; d += 8)
            p.drawLine(QPointF(x + d, y + h * 0.7), QPointF(x + d + h * 0.6, y + h * 0.1));
        p.restore();
        break;
    case Motif::Duplicate:
        p.drawRect(QRectF(x + w * 0.2, y + h * 0.2, w * 0.35, h * 0.35));
        p.setPen(QPen(QColor(200, 30, 30), 2, Qt::DashLine));
        // The copy is offset by 5 percent, about 8 by 4 pixels, because an exact duplicate would
        // hide the first rectangle.
        p.drawRect(QRectF(x + w * 0.25, y + h * 0.25, w * 0.35, h * 0.35));
        break;
    case Motif::Shift: {
        // The drawing moved by dX, dY, scaled and turned about 0,0,0.
        p.drawLine(QPointF(x + w * 0.08, y + h * 0.9), QPointF(x + w * 0.92, y + h * 0.9));
        p.drawLine(QPointF(x + w * 0.08, y + h * 0.9), QPointF(x + w * 0.08, y + h * 0.08));
        p.setPen(QPen(QColor(20, 40, 90), 2, Qt::DashLine));
        p.drawRect(QRectF(x + w * 0.14, y + h * 0.58, w * 0.2, h * 0.26));
        p.setPen(QPen(QColor(200, 30, 30), 1.5));
        p.drawLine(QPointF(x + w * 0.34, y + h * 0.6), QPointF(x + w * 0.55, y + h * 0.38));
        p.drawLine(QPointF(x + w * 0.5, y + h * 0.38), QPointF(x + w * 0.55, y + h * 0.38));
        p.drawLine(QPointF(x + w * 0.55, y + h * 0.43), QPointF(x + w * 0.55, y + h * 0.38));
        p.save();
        // Moving the origin to the centre of the rectangle before turning makes it rotate about
        // itself; in the other order it would swing about the corner of the picture. With y
        // pointing down, -20 turns it anticlockwise.
        p.translate(x + w * 0.72, y + h * 0.3);
        p.rotate(-20);
        p.setPen(kResult);
        // Centred on the moved origin and larger than the dashed original, 0.3 by 0.36 against 0.2
        // by 0.26, to show the scaling.
        p.drawRect(QRectF(-w * 0.15, -h * 0.18, w * 0.3, h * 0.36));
        p.restore();
        break;
    }
    case Motif::Flatten: {
        // Points above the plane dropped onto it: every Z becomes 0.
        const QPolygonF plane{QPointF(x + w * 0.05, y + h * 0.85), QPointF(x + w * 0.7, y + h * 0.85),
                              QPointF(x + w * 0.95, y + h * 0.6), QPointF(x + w * 0.3, y + h * 0.6)};
        p.setBrush(QColor(235, 240, 250));
        p.drawPolygon(plane);
        p.setBrush(Qt::NoBrush);
        const QPointF top[] = {QPointF(x + w * 0.25, y + h * 0.15), QPointF(x + w * 0.5, y + h * 0.3),
                               QPointF(x + w * 0.75, y + h * 0.1)};
        // Each foot point has the same x as its top point, so the dashed lines fall vertically,
        // and its y keeps it inside the drawn plane.
        const QPointF foot[] = {QPointF(x + w * 0.25, y + h * 0.75), QPointF(x + w * 0.5, y + h * 0.78),
                                QPointF(x + w * 0.75, y + h * 0.68)};
        p.drawPolyline(top, 3);
        p.setPen(QPen(QColor(150, 150, 150), 1, Qt::DashLine));
        for (int i = 0; i < 3; ++i)
            p.drawLine(top[i], foot[i]);
        p.setPen(kResult);
        p.drawPolyline(foot, 3);
        break;
    }
    // Reached by the before and after motifs from Spline to Mesh that have no case above; pen and
    // brush are already set for them.
    default:
        drawReplacement(p, motif, r);
        break;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    // Must exist before text is drawn, since Qt needs the application object for its fonts.
    QGuiApplication app(argc, argv);
    // Without an argument the pictures go to the current folder. A missing folder is created
    // together with its parents.
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(folder);
    for (const Picture& picture : kPictures) {
        QImage image(160, 120, QImage::Format_RGB32);
        // A new QImage has undefined pixels, so it is filled before anything is drawn.
        image.fill(Qt::white);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QColor(160, 160, 160));
        // A one pixel outline covers one more pixel than the given size, so 159 by 119 puts the
        // frame on the outermost pixels of the 160 by 120 image.
        p.drawRect(0, 0, 159, 119);
        // The restore after the motif brings back the default font as well. Without it the bold
        // set by some motifs would carry over to the label, which changes only the size.
        p.save();
        // The motif area ends at y 92, and the label strip begins at 94, so the two do not touch.
        drawMotif(p, picture.motif, QRectF(4, 4, 152, 88));
        p.restore();
        QFont f = p.font();
        f.setPixelSize(14);
        p.setFont(f);
        p.setPen(QColor(20, 40, 90));
        p.drawText(QRectF(0, 94, 160, 22), Qt::AlignCenter, QString::fromUtf8(picture.label));
        // Painting has to be finished before the image is saved. The first entry then becomes
        // bmp_456.png in the target folder.
        p.end();
        image.save(folder + QStringLiteral("/bmp_") + QString::number(picture.resource) + QStringLiteral(".png"));
    }
    return 0;
}
