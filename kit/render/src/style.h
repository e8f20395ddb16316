#pragma once
// Layer and linetype facts gathered once per rendering, and the resolution of an entity's
// colour, lineweight and linetype through ByLayer, ByBlock and the plot style.
#include <QColor>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "kit/database.h"
#include "kit/render/render.h"

namespace kit::render_detail {

struct LinetypeInfo {
    std::vector<double> pattern;  // drawing units: > 0 dash, < 0 gap, 0 dot
    double length = 0.0;          // sum of the absolute lengths
    bool continuous() const { return pattern.empty() || length <= 0.0; }
};

struct LayerInfo {
    const LayerTableRecord* record = nullptr;
    QRgb rgb = 0;
    int colorIndex = 7;  // 0 for true colours
    int lineWeight = DefaultWeight;
    const LinetypeInfo* linetype = nullptr;
    bool off = false;
    bool frozen = false;
    bool plottable = true;
};

// The common properties of an entity, read in one pass over its entity groups.
struct EntityProps {
    std::string_view layer;
    std::string_view linetype;  // empty: ByLayer
    int colorIndex = 256;
    bool trueColor = false;
    QRgb rgb = 0;
    int lineWeight = ByLayerWeight;
    double linetypeScale = 1.0;
    bool visible = true;
};
EntityProps readProps(const Entity* e);

// What a block reference hands down to the entities of its block.
struct Inherited {
    const LayerInfo* layer = nullptr;  // the layer that layer "0" entities take
    int colorIndex = 7;                // ByBlock colour (0 for a true colour)
    QRgb rgb = 0;
    int lineWeight = DefaultWeight;
    const LinetypeInfo* linetype = nullptr;
    double linetypeScale = 1.0;
    bool hidden = false;  // the reference's layer is off: its layer "0" entities are hidden
};

// The resolved look of one entity.
struct Look {
    QColor color;
    double widthPx = 0.0;  // 0: hairline
    const LinetypeInfo* linetype = nullptr;
    double linetypeScale = 1.0;
    const LayerInfo* layer = nullptr;
};

class StyleResolver {
public:
    StyleResolver(const Database& db, const render::RenderOptions& options, double dotsPerMm);

    const LayerInfo* layer(std::string_view name) const;
    const LinetypeInfo* linetype(std::string_view name) const;
    const LayerInfo* layerOf(const LayerTableRecord* r) const;

    // The layer the entity belongs to for visibility and ByLayer (layer "0" in a block takes
    // the reference's), or null when the entity is hidden.
    const LayerInfo* visibleLayer(const EntityProps& p, const Inherited& in) const;
    // The entity's layer when the entity is hidden only because that layer is switched off.
    const LayerInfo* offLayer(const EntityProps& p, const Inherited& in) const;
    Look look(const EntityProps& p, const LayerInfo* layer, const Inherited& in) const;
    // What the entity hands down when it is a block reference.
    Inherited inherit(const EntityProps& p, const LayerInfo* layer, const Inherited& outer) const;

    QColor colorOf(int index, bool trueColor, QRgb rgb) const;
    QColor background() const { return m_options.background; }
    const render::RenderOptions& options() const { return m_options; }
    QColor foreground() const { return m_foreground; }
    double globalLinetypeScale() const { return m_ltscale; }
    double lineWeightPx(int lw) const;

    // Layers frozen in the viewport being drawn (empty outside viewports).
    void setViewportFrozen(std::unordered_set<const LayerTableRecord*> frozen) { m_vpFrozen = std::move(frozen); }

private:
    QColor finish(QColor c, int index) const;
    static void upper(std::string_view s, std::string& out);

    const render::RenderOptions& m_options;
    double m_dotsPerMm;
    double m_ltscale = 1.0;
    int m_defaultWeight = 25;
    QColor m_foreground;
    std::vector<LayerInfo> m_layers;
    std::vector<LinetypeInfo> m_linetypes;
    std::unordered_map<std::string, size_t> m_layerIndex;
    std::unordered_map<std::string, size_t> m_linetypeIndex;
    std::unordered_map<const LayerTableRecord*, size_t> m_layerByRecord;
    std::unordered_set<const LayerTableRecord*> m_vpFrozen;
    mutable std::string m_key;  // scratch for upper-case lookups
    const LinetypeInfo* m_continuous = nullptr;
    LayerInfo m_missingLayer;
};

}  // namespace kit::render_detail
