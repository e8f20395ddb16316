#pragma once
// The walk over a space's entities that draws each one with the painter. Geometry is mapped
// to device coordinates in double precision (the block placements and the view in one affine
// map) and curves are flattened to the device's resolution, so drawings far from the origin
// draw as exactly as those near it.
#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPen>
#include <QPointF>
#include <memory>
#include <unordered_map>
#include <vector>

#include "kit/block_cycles.h"
#include "kit/ops/matrix.h"
#include "kit/ops/textmetrics.h"
#include "kit/render/render.h"
#include "style.h"

class QPainter;
class QPainterPath;

namespace kit::render_detail {

// Paper or world units to device: x' = ox + s x, y' = oy - s y.
struct ViewMap {
    double scale = 1.0, ox = 0.0, oy = 0.0;
};

// The first two rows of a 3D affine map followed by the view: device = A (x, y, z, 1).
struct Affine {
    double a[2][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}};
    static Affine of(const ViewMap& v, const Matrix3d& m);
    QPointF map(const Point3d& p) const
    {
        return {a[0][0] * p.x + a[0][1] * p.y + a[0][2] * p.z + a[0][3],
                a[1][0] * p.x + a[1][1] * p.y + a[1][2] * p.z + a[1][3]};
    }
    QPointF mapVector(const Vector3d& v) const
    {
        return {a[0][0] * v.x + a[0][1] * v.y + a[0][2] * v.z, a[1][0] * v.x + a[1][1] * v.y + a[1][2] * v.z};
    }
    // The device length of one unit of the x-y plane (root of the area factor).
    double scale() const;
};

struct FontEntry {
    QFont font;           // the family at the reference size
    double capRatio = 0.7;  // cap height per pixel of size
    bool trueType = false;  // an installed TrueType family, not the SHX substitute
};

class Walker {
public:
    Walker(const Database& db, QPainter& painter, StyleResolver& styles, const QRectF& device, double dotsPerMm,
           render::RenderReport& report);
    ~Walker();

    // Draws the entities of a block record placed by m (m includes nothing of the view).
    void drawSpace(const BlockTableRecord* r, const Matrix3d& m, const ViewMap& view, bool layout);

private:
    void drawEntities(const std::vector<Entity*>& list, const Matrix3d& m, const Inherited& in, int depth,
                      bool inBlock);
    void entity(const Entity* e, const Matrix3d& m, const Inherited& in, int depth, bool inBlock);
    void dispatch(const Entity* e, const EntityProps& p, const Look& look, const LayerInfo* layer,
                  const Matrix3d& m, const Inherited& in, int depth, bool inBlock);

    // Pens and brushes, set only when they change.
    void usePen(const Look& look);
    void useFill(const QColor& c);
    void noFill();

    // Point buffer (device coordinates).
    void addEllipse(const Point3d& c, const Vector3d& u, const Vector3d& v, double a0, double a1, bool first = true);
    void addBulge(const Point3d& p0, const Point3d& p1, double bulge, const Vector3d& normal);
    void stroke(bool closed);

    void line(const Entity* e);
    void point(const Entity* e, const Look& look);
    void circle(const Entity* e);
    void arc(const Entity* e);
    void ellipse(const Entity* e);
    void spline(const Entity* e);
    void lwpolyline(const Entity* e, const Look& look);
    void polyline2d(const Entity* e, const Look& look);
    void polyline3d(const Entity* e);
    void polygonMesh(const Entity* e);
    void polyfaceMesh(const Entity* e);
    void solid(const Entity* e, const Look& look);
    void face(const Entity* e);
    void infiniteLine(const Entity* e, bool ray);
    void leader(const Entity* e);
    void mline(const Entity* e);
    void text(const Entity* e, const Look& look, bool inBlock);
    void mtext(const Entity* e, const Look& look);
    void hatch(const Entity* e, const Look& look);
    void image(const Entity* e, const Look& look);
    void viewport(const Entity* e, const Look& look);
    void reference(const Entity* e, const EntityProps& p, const LayerInfo* layer, const Matrix3d& m,
                   const Inherited& in, int depth);

    // A band of width w (device) along the buffered points, from start to end width.
    void wideSegments(const std::vector<double>& w0, const std::vector<double>& w1, bool closed, const Look& look);
    void glyphs(const QString& s, const FontEntry& f, const QPointF& d0, const QPointF& d1, const QPointF& d3,
                const QColor& color);
    const FontEntry& fontFor(const TextStyleTableRecord* style, const QString& override);

    const Database& m_db;
    QPainter& m_p;
    StyleResolver& m_styles;
    QRectF m_device;
    double m_dotsPerMm;
    render::RenderReport& m_report;
    ViewMap m_view;
    Affine m_a;
    BlockPath m_path;  // the blocks being drawn, for cycles
    std::vector<QPointF> m_pts;
    std::vector<double> m_w0, m_w1;
    struct Vert {
        double x, y, w0, w1, bulge;
    };
    std::vector<Vert> m_verts;
    TextMeasurer m_measurer;
    std::unordered_map<const TextStyleTableRecord*, std::unique_ptr<FontEntry>> m_styleFonts;
    QHash<QString, std::shared_ptr<FontEntry>> m_namedFonts;
    std::unordered_map<uint64_t, QImage> m_images;
    // The pen and brush in use.
    QRgb m_penColor = 0;
    double m_penWidth = -1;
    const LinetypeInfo* m_penLinetype = nullptr;
    double m_penPatternScale = 0;
    bool m_penSet = false;
    bool m_fill = false;
    QRgb m_fillColor = 0;
    bool m_layout = false;
    bool m_inViewport = false;
};

}  // namespace kit::render_detail
