/*
 * Works out how an entity looks: its raw property tags, its layer, the linetypes and what
 * enclosing blocks pass down become one final colour, pixel width, linetype and scale. The
 * constructor copies the layer and linetype tables into vectors indexed by upper-case name.
 * Lookups return pointers into those vectors, so they must not grow afterwards. An entity's
 * properties are read first, its layer is then resolved, with null meaning it is not drawn, and
 * both feed the look or the values inherited inside a block. Name lookups share the buffer m_key,
 * so one resolver cannot serve two threads at once.
 */
#include "style.h"

#include <cmath>

#include "kit/symboltables.h"

namespace kit::render_detail {

namespace {
// Equal names ignoring ASCII case; upperName is upper case.
bool sameName(std::string_view name, std::string_view upperName)
{
    if (name.size() != upperName.size())
        return false;
    for (size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
        if (c != upperName[i])
            return false;
    }
    return true;
}
}  // namespace

EntityProps readProps(const Entity* e)
{
    EntityProps p;
    int b, end;
    e->segment(Entity::kEntity, b, end);
    const TagList& t = e->groups();
    // Only tags of the common entity segment are scanned, and the first tag of each code wins.
    // Codes that do not occur leave the defaults of EntityProps.
    bool seen8 = false, seen6 = false, seen62 = false, seen420 = false, seen370 = false, seen48 = false, seen60 = false;
    for (int i = b; i < end; ++i) {
        switch (t.code(i)) {
        case 8:
            if (!seen8)
                p.layer = t.toUtf8(i), seen8 = true;
            break;
        case 6:
            if (!seen6)
                p.linetype = t.toUtf8(i), seen6 = true;
            break;
        case 62:
            if (!seen62)
                p.colorIndex = int(t.toInt(i)), seen62 = true;
            break;
        case 420:
            if (!seen420) {
                // Only the low 24 bits carry the colour. QColor ignores the alpha byte of a QRgb,
                // so clearing it does not make the colour transparent.
                p.rgb = QRgb(t.toInt(i)) & 0xFFFFFFu;
                p.trueColor = true;
                seen420 = true;
            }
            break;
        case 370:
            if (!seen370)
                p.lineWeight = int(t.toInt(i)), seen370 = true;
            break;
        case 48:
            if (!seen48)
                p.linetypeScale = t.toDouble(i), seen48 = true;
            break;
        case 60:
            if (!seen60)
                p.visible = t.toInt(i) == 0, seen60 = true;
            break;
        default:
            break;
        }
    }
    // A missing layer tag and an empty one both mean layer 0.
    if (p.layer.empty())
        p.layer = "0";
    return p;
}

// Only ASCII letters change, so the bytes of UTF-8 sequences stay intact; accented letters that
// differ in case remain different names.
void StyleResolver::upper(std::string_view s, std::string& out)
{
    out.assign(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
}

StyleResolver::StyleResolver(const Database& db, const render::RenderOptions& options, double dotsPerMm)
    : m_options(options), m_dotsPerMm(dotsPerMm)
{
    const HeaderVariables& h = db.header();
    // Both reads share one try, so an Error from the first also skips the second. The checks below
    // cover whatever values result.
    try {
        if (h.has(QStringLiteral("$LTSCALE")))
            m_ltscale = h.getDouble(QStringLiteral("$LTSCALE"));
        if (h.has(QStringLiteral("$LWDEFAULT")))
            m_defaultWeight = int(h.getInt(QStringLiteral("$LWDEFAULT")));
    } catch (const Error&) {
        // A variable of an odd type keeps the default.
    }
    if (!(m_ltscale > 0.0) || !std::isfinite(m_ltscale))
        m_ltscale = 1.0;
    // Weights are in hundredths of a millimetre, so the fallback 25 is 0.25 mm.
    if (m_defaultWeight < 0 || m_defaultWeight > 211)
        m_defaultWeight = 25;
    // The foreground contrasts with the background: white gives black, a dark grey of (30, 30, 30)
    // gives white.
    m_foreground = options.background.lightness() > 127 ? QColor(Qt::black) : QColor(Qt::white);

    // Linetypes first: layers point at them. The vector is sized before any pointer is taken.
    const auto& ltRecords = db.linetypeTable()->records();
    m_linetypes.reserve(ltRecords.size() + 1);
    for (const SymbolTableRecord* r : ltRecords) {
        const auto* lt = cast<LinetypeTableRecord>(r);
        if (!lt || lt->isErased())
            continue;
        LinetypeInfo info;
        for (const LinetypeTableRecord::Dash& d : lt->dashes()) {
            info.pattern.push_back(d.length);
            // Gaps are negative, so absolute values are summed: a dash of 12 and a gap of -6
            // repeat every 18.
            info.length += std::fabs(d.length);
        }
        // An infinite or NaN length cannot be repeated, so the linetype becomes continuous.
        if (!std::isfinite(info.length))
            info.pattern.clear(), info.length = 0;
        std::string key;
        upper(lt->name().toUtf8().toStdString(), key);
        // The index is the place the next line fills. For a repeated name emplace keeps the first
        // entry, though the later record still takes a place in the vector.
        m_linetypeIndex.emplace(key, m_linetypes.size());
        m_linetypes.push_back(std::move(info));
    }
    m_linetypes.emplace_back();  // the continuous line of names the table lacks
    m_continuous = &m_linetypes.back();

    const auto& layerRecords = db.layerTable()->records();
    m_layers.reserve(layerRecords.size());
    for (const SymbolTableRecord* r : layerRecords) {
        const auto* l = cast<LayerTableRecord>(r);
        if (!l || l->isErased())
            continue;
        LayerInfo info;
        info.record = l;
        const Color c = l->color();
        if (c.method() == Color::Method::ByColor || c.method() == Color::Method::ByBook) {
            info.rgb = c.rgb();
            // Index 0 marks a layer whose colour is in rgb; look and inherit rely on it.
            info.colorIndex = 0;
        } else {
            info.colorIndex = c.colorIndex();
        }
        info.lineWeight = l->lineWeight();
        // The lookup falls back to m_continuous, so the linetypes have to be complete before this
        // loop runs.
        info.linetype = linetype(l->linetypeName().toUtf8().toStdString());
        info.off = l->isOff();
        info.frozen = l->isFrozen();
        info.plottable = l->isPlottable();
        std::string key;
        upper(l->name().toUtf8().toStdString(), key);
        m_layerIndex.emplace(key, m_layers.size());
        m_layerByRecord.emplace(l, m_layers.size());
        m_layers.push_back(info);
    }
    m_missingLayer.linetype = m_continuous;
}

const LinetypeInfo* StyleResolver::linetype(std::string_view name) const
{
    upper(name, m_key);
    auto it = m_linetypeIndex.find(m_key);
    return it == m_linetypeIndex.end() ? m_continuous : &m_linetypes[it->second];
}

const LayerInfo* StyleResolver::layer(std::string_view name) const
{
    upper(name, m_key);
    auto it = m_layerIndex.find(m_key);
    // An entity on a layer the table lacks is drawn as on a plain layer (colour 7).
    return it == m_layerIndex.end() ? &m_missingLayer : &m_layers[it->second];
}

const LayerInfo* StyleResolver::layerOf(const LayerTableRecord* r) const
{
    auto it = m_layerByRecord.find(r);
    // Returns null for an unknown record, unlike layer(), which falls back to m_missingLayer.
    return it == m_layerByRecord.end() ? nullptr : &m_layers[it->second];
}

// The layer to draw the entity with, or null when it must not be drawn.
const LayerInfo* StyleResolver::visibleLayer(const EntityProps& p, const Inherited& in) const
{
    if (!p.visible)
        return nullptr;
    const bool layerZero = p.layer == "0";
    // Layer 0 inside a block stands for the layer of the block reference.
    const LayerInfo* l = (layerZero && in.layer) ? in.layer : layer(p.layer);
    // A reference on a layer that is off hides its layer 0 content; content on other layers
    // follows those layers.
    if (layerZero && in.hidden && !m_options.showOffLayers)
        return nullptr;
    if (l->frozen || !l->plottable || (l->off && !m_options.showOffLayers))
        return nullptr;
    if (!m_vpFrozen.empty() && l->record && m_vpFrozen.count(l->record))
        return nullptr;
    return l;
}

// Picks out entities hidden only because a layer is off, as opposed to frozen, not plottable or
// invisible ones. It returns null for an entity whose layer is on.
const LayerInfo* StyleResolver::offLayer(const EntityProps& p, const Inherited& in) const
{
    if (!p.visible)
        return nullptr;
    const bool layerZero = p.layer == "0";
    const LayerInfo* l = (layerZero && in.layer) ? in.layer : layer(p.layer);
    if (l->frozen || !l->plottable || (!m_vpFrozen.empty() && l->record && m_vpFrozen.count(l->record)))
        return nullptr;
    // The whole || expression is the condition of the ?: operator.
    return l->off || (layerZero && in.hidden) ? l : nullptr;
}

double StyleResolver::lineWeightPx(int lw) const
{
    if (!m_options.lineWeights)
        return 0.0;
    if (lw == DefaultWeight || lw < 0)
        lw = m_defaultWeight;
    // Below one pixel the width becomes 0, Qt's hairline. At 3.78 dots per mm a weight of 25 is
    // 0.945 and turns into 0; at 4 dots per mm it stays 1.0.
    const double px = lw / 100.0 * m_dotsPerMm;
    return px < 1.0 ? 0.0 : px;
}

QColor StyleResolver::colorOf(int index, bool trueColor, QRgb rgb) const
{
    if (trueColor)
        return finish(QColor(rgb), 0);
    // Index 7 and values outside 1 to 255 take the foreground colour and use pen 7 of the plot
    // style. A true colour passes index 0 above, so no pen applies to it.
    if (index == 7 || index <= 0 || index >= 256)
        return finish(m_foreground, 7);
    return finish(QColor(QRgb(indexToRgb(index))), index);
}

QColor StyleResolver::finish(QColor c, int index) const
{
    // The pen's colour is put in before the colour mode, so that it is turned to grey as well.
    // Pure red comes out as grey level 87.
    if (m_options.plotStyle && index > 0 && index < 256) {
        const auto& pen = m_options.plotStyle->pens[size_t(index)];
        if (pen.color)
            c = *pen.color;
    }
    switch (m_options.colorMode) {
    case render::ColorMode::Color:
        return c;
    case render::ColorMode::Grey: {
        const int g = qGray(c.rgb());
        return QColor(g, g, g);
    }
    case render::ColorMode::Monochrome:
        return m_foreground;
    }
    return c;
}

Look StyleResolver::look(const EntityProps& p, const LayerInfo* l, const Inherited& in) const
{
    Look out;
    out.layer = l;
    int index = p.colorIndex;
    bool tc = p.trueColor;
    QRgb rgb = p.rgb;
    // An entity's own true colour wins over its index. Index 256 takes the layer's colour and 0
    // the enclosing block's; if the index found there is again 0, the colour is in rgb and tc is
    // set.
    if (!tc && index == 256) {
        index = l->colorIndex;
        tc = index == 0;
        rgb = l->rgb;
    } else if (!tc && index == 0) {
        index = in.colorIndex;
        tc = index == 0;
        rgb = in.rgb;
    }
    out.color = colorOf(index, tc, rgb);

    int lw = p.lineWeight;
    if (lw == ByLayerWeight)
        lw = l->lineWeight;
    else if (lw == ByBlockWeight)
        lw = in.lineWeight;
    // Uses the resolved index, so a by-layer entity on a layer of colour 1 gets pen 1. A weight in
    // the pen overrides the one from the entity, layer or block.
    if (m_options.plotStyle && !tc && index > 0 && index < 256) {
        const auto& pen = m_options.plotStyle->pens[size_t(index)];
        if (pen.lineWeight)
            lw = *pen.lineWeight;
    }
    out.widthPx = lineWeightPx(lw);

    if (p.linetype.empty() || sameName(p.linetype, "BYLAYER"))
        out.linetype = l->linetype ? l->linetype : m_continuous;
    else if (sameName(p.linetype, "BYBLOCK"))
        out.linetype = in.linetype ? in.linetype : m_continuous;
    else
        out.linetype = linetype(p.linetype);
    // The entity, block and drawing scales multiply: 0.5, 2 and 10 give 10.
    out.linetypeScale = p.linetypeScale * in.linetypeScale * m_ltscale;
    return out;
}

// Computes what a block reference passes to its content, with by-layer and by-block values already
// replaced by real ones. The result serves as outer again for nested references.
Inherited StyleResolver::inherit(const EntityProps& p, const LayerInfo* l, const Inherited& outer) const
{
    Inherited in;
    in.layer = l;
    // Being hidden passes through nested references only while they lie on layer 0 themselves.
    in.hidden = l->off || ((p.layer == "0") && outer.hidden);
    if (p.trueColor) {
        in.colorIndex = 0;
        in.rgb = p.rgb;
    } else if (p.colorIndex == 256) {
        in.colorIndex = l->colorIndex;
        in.rgb = l->rgb;
    } else if (p.colorIndex == 0) {
        in.colorIndex = outer.colorIndex;
        in.rgb = outer.rgb;
    } else {
        // rgb is not needed here, since it is read only when the index is 0.
        in.colorIndex = p.colorIndex;
    }
    in.lineWeight = p.lineWeight == ByLayerWeight ? l->lineWeight
                  : p.lineWeight == ByBlockWeight ? outer.lineWeight
                                                  : p.lineWeight;
    // Calling look keeps the linetype rules in one place; only its linetype is used.
    Look lk = look(p, l, outer);
    in.linetype = lk.linetype;
    // m_ltscale is left out because look multiplies by it for the final entity. Included here, a
    // drawing scale of 10 would count as 100 one block down.
    in.linetypeScale = p.linetypeScale * outer.linetypeScale;
    return in;
}

}  // namespace kit::render_detail
