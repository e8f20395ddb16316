#include "module_file.h"

namespace {
QString number(double v) { return QString::number(v, 'g', 17); }
QString flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }
}  // namespace

QStringList qrModuleFileLines(const QrSymbol& symbol, const QrDrawingSettings& s)
{
    QStringList lines;
    lines << flag(s.hatch) << flag(s.background) << flag(s.boundary) << QString::number(symbol.width)
          << flag(!s.layer.isEmpty()) << s.layer << QString::number(s.form) << flag(s.indexColors);
    for (const int* rgb : {s.hatchRgb, s.boundaryRgb, s.backgroundRgb})
        for (int k = 0; k < 3; ++k)
            lines << QString::number(rgb[k]);
    // Grid lines are computed from whole module counts, so shared corners are the same doubles.
    auto x = [&](int column) { return s.originX + column * s.moduleSize; };
    auto y = [&](int row) { return s.originY + row * s.moduleSize; };
    const int q = s.quietZone, w = symbol.width;
    const int frame[4][2] = {{-q, -q}, {w + q, -q}, {w + q, w + q}, {-q, w + q}};
    for (const auto& corner : frame)
        lines << number(x(corner[0])) << number(y(corner[1]));
    // With the background filled, four light records come first: the bands of the quiet zone
    // below, right of, above and left of the symbol (the dot form passes over them).
    const int bands[4][4] = {{-q, -q, w + q, 0}, {w, 0, w + q, w}, {-q, w, w + q, w + q}, {-q, 0, 0, w}};
    lines << QString::number(qsizetype(w) * w + (s.background ? 4 : 0));
    if (s.background) {
        for (const auto& b : bands) {
            lines << flag(false);
            const int corners[4][2] = {{b[0], b[1]}, {b[2], b[1]}, {b[2], b[3]}, {b[0], b[3]}};
            for (const auto& c : corners)
                lines << number(x(c[0])) << number(y(c[1]));
        }
    }
    for (int row = 0; row < w; ++row) {
        const int up = w - 1 - row;  // rows count from the top, drawing y upwards
        for (int column = 0; column < w; ++column) {
            lines << flag(symbol.dark[size_t(row) * size_t(w) + size_t(column)]);
            const int corners[4][2] = {{column, up}, {column + 1, up}, {column + 1, up + 1}, {column, up + 1}};
            for (const auto& c : corners)
                lines << number(x(c[0])) << number(y(c[1]));
        }
    }
    return lines;
}
