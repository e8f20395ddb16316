#pragma once
// Drawings built through the kit for the rendering tests, and pixel helpers. The view is fixed
// so positions can be computed: the window (0,0)-(100,100) on a 200 x 200 image, 2 pixels a
// unit, y upwards; antialiasing off so a pixel has one colour.
#include <QImage>
#include <memory>

#include "kit/database.h"
#include "kit/render/render.h"
#include "ops_fixture.h"

namespace renderfix {

inline kit::render::RenderOptions fixedView()
{
    kit::render::RenderOptions o;
    kit::Extents3d w;
    w.addPoint({0, 0, 0});
    w.addPoint({100, 100, 0});
    o.window = w;
    o.antialiasing = false;
    return o;
}

// The pixel of a drawing point in the fixed view.
inline QPoint px(double x, double y) { return QPoint(int(x * 2), int(200 - y * 2)); }

inline QImage draw(const kit::Database& db, const kit::render::RenderOptions& o = fixedView(),
                   kit::render::RenderReport* report = nullptr, double dpi = 25.4)
{
    return kit::render::renderToImage(db, QSize(200, 200), dpi, o, report);
}

inline QRgb at(const QImage& img, double x, double y) { return img.pixel(px(x, y)) & 0xFFFFFFu; }

// Pixels in the box (drawing units) that differ from white.
inline int inked(const QImage& img, double x0, double y0, double x1, double y1)
{
    int n = 0;
    const QPoint a = px(x0, y1), b = px(x1, y0);
    for (int y = std::max(0, a.y()); y <= std::min(199, b.y()); ++y)
        for (int x = std::max(0, a.x()); x <= std::min(199, b.x()); ++x)
            n += (img.pixel(x, y) & 0xFFFFFFu) != 0xFFFFFFu;
    return n;
}

}  // namespace renderfix
