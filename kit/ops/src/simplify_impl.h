#pragma once
// The steps of simplifyDrawing that change one basic entity: text outlines, flattened arcs and
// dashes. Each appends what replaces the entity to owner and erases the entity, returning true;
// false leaves the entity as it is.
#include <QHash>
#include <QString>
#include <memory>
#include <vector>

#include "kit/database.h"
#include "kit/ops/textmetrics.h"

namespace kit::ops_detail {

// The outlines of the characters of TEXT entities; fonts are looked up once per style.
class TextOutliner {
public:
    TextOutliner();
    ~TextOutliner();
    // False when no QGuiApplication runs (no fonts to outline with).
    bool available() const { return m_available; }
    bool outline(Text* t, BlockTableRecord* owner);

private:
    struct Font;
    const Font& fontFor(const TextStyleTableRecord* style);
    bool m_available;
    TextMeasurer m_measurer;
    QHash<const TextStyleTableRecord*, std::shared_ptr<Font>> m_fonts;
};

// Arcs, circles, ellipses and bulged polylines as straight segments.
bool flattenArcs(Entity* e, BlockTableRecord* owner);

// The dash patterns of a drawing's linetypes, and curves cut into their dashes.
class DashSplitter {
public:
    explicit DashSplitter(const Database& db);
    bool split(Entity* e, BlockTableRecord* owner);

private:
    // The pattern (dash > 0, gap < 0, dot 0) of the entity's linetype; null when continuous.
    const std::vector<double>* patternOf(const Entity* e) const;
    QHash<QString, std::vector<double>> m_patterns;  // case-folded linetype name
    QHash<QString, QString> m_layerLinetypes;        // case-folded layer name -> linetype
    double m_scale = 1.0;                            // $LTSCALE
};

}  // namespace kit::ops_detail
