// Texts, attributes and MTEXT: each run of characters is drawn into the box the kit's text
// measurer gives it, so what is drawn matches the extents and explode results of kit/ops.
#include <QFontDatabase>
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "../../ops/src/mtextparse.h"
#include "../../ops/src/textbox.h"
#include "kit/angles.h"
#include "kit/ops/extents.h"
#include "kit/ops/textmetrics.h"
#include "kit/symboltables.h"
#include "walker.h"

namespace kit::render_detail {

namespace {

// The family that stands in for SHX fonts and missing TrueType fonts.
QString substituteFamily()
{
    // The lambda runs on the first call alone, so the font database is asked once and later calls
    // return the stored name.
    static const QString family = [] {
        if (QFontDatabase::hasFamily(QStringLiteral("DejaVu Sans")))
            return QStringLiteral("DejaVu Sans");
        return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    }();
    return family;
}

// An empty family means that no installed font was found. The entry then carries the substitute
// font with trueType false, and glyphs() later reads that flag to choose between the two
// text-as-geometry options.
std::unique_ptr<FontEntry> makeFont(const QString& family)
{
    auto f = std::make_unique<FontEntry>();
    f->trueType = !family.isEmpty();
    f->font = QFont(family.isEmpty() ? substituteFamily() : family);
    f->font.setStyleHint(QFont::SansSerif);
    // Measuring at 100 pixels turns the cap height into a ratio: a cap height of 73 gives 0.73, so
    // glyphs() needs a 20 pixel font for capitals 14.6 pixels high.
    f->font.setPixelSize(100);
    const QFontMetricsF fm(f->font);
    const double cap = fm.capHeight() > 0 ? fm.capHeight() : fm.ascent() * 0.7;
    f->capRatio = cap > 0 ? cap / 100.0 : 0.7;
    return f;
}

}  // namespace

// A font named inside the text wins over the style's font, and each kind has its own cache. The
// caches hold pointers, so a returned reference stays good when a map grows. A null style is an
// ordinary key and gets the substitute font.
const FontEntry& Walker::fontFor(const TextStyleTableRecord* style, const QString& override)
{
    if (!override.isEmpty()) {
        auto it = m_namedFonts.find(override);
        if (it != m_namedFonts.end())
            return **it;
        // A name without a dot is taken as a family name. One with an extension is looked up by
        // its base name if it is a TrueType file; otherwise the family stays empty and the
        // substitute is used.
        const QString family = isTrueTypeFontFile(override) || !override.contains(u'.')
            ? installedFontFamily(QFileInfo(override).completeBaseName())
            : QString();
        std::shared_ptr<FontEntry> f = makeFont(family);
        m_namedFonts.insert(override, f);
        return *f;
    }
    auto it = m_styleFonts.find(style);
    if (it != m_styleFonts.end())
        return *it->second;
    QString family;
    if (style) {
        const QString tf = style->typeface();
        if (!tf.isEmpty())
            family = installedFontFamily(tf);
        else if (isTrueTypeFontFile(style->fileName()))
            family = installedFontFamily(QFileInfo(style->fileName()).completeBaseName());
    }
    auto f = makeFont(family);
    // The reference must be taken before the move, which leaves f null while the entry itself
    // stays where it is on the heap.
    const FontEntry& ref = *f;
    m_styleFonts.emplace(style, std::move(f));
    return ref;
}

// Draws s so that its advance runs from d0 to d1 and its cap height from d0 to d3 (device).
void Walker::glyphs(const QString& s, const FontEntry& f, const QPointF& d0, const QPointF& d1, const QPointF& d3,
                    const QColor& color)
{
    const QPointF ux = d1 - d0, vy = d3 - d0;
    const double capPx = std::hypot(vy.x(), vy.y());
    // Written as a negated comparison so that NaN is turned away too.
    if (!(capPx >= 0.8) || !std::isfinite(capPx) || s.isEmpty())
        return;  // smaller than a device dot
    QFont font = f.font;
    // The rounded size only has to be near the wanted one, since the transform below stretches the
    // measured text to the exact box.
    font.setPixelSize(std::clamp(int(std::lround(capPx / f.capRatio)), 1, 4000));
    const QFontMetricsF fm(font);
    const double advance = fm.horizontalAdvance(s);
    const double cap = fm.capHeight() > 0 ? fm.capHeight() : font.pixelSize() * f.capRatio;
    if (!(advance > 0) || !(cap > 0))
        return;
    // Takes (advance, 0) to d1 and (0, -cap) to d3. The second column is negated because font
    // coordinates grow downwards while capitals rise above the baseline. Slanted, mirrored and
    // squeezed text needs no case of its own.
    const QTransform t(ux.x() / advance, ux.y() / advance, -vy.x() / cap, -vy.y() / cap, d0.x(), d0.y());
    noFill();
    // The same cached fields as in usePen(). All of them have to change together, or the next
    // usePen() would take this pen for its own.
    if (!m_penSet || m_penColor != color.rgba() || m_penWidth != 0 || m_penLinetype) {
        m_p.setPen(QPen(color, 0));
        m_penSet = true;
        m_penColor = color.rgba();
        m_penWidth = 0;
        m_penLinetype = nullptr;
        m_penPatternScale = 0;
    }
    m_p.setTransform(t);
    if (f.trueType ? m_styles.options().trueTypeTextAsGeometry : m_styles.options().shxTextAsGeometry) {
        QPainterPath outline;
        outline.addText(QPointF(0, 0), font, s);
        m_p.fillPath(outline, color);
    } else {
        m_p.setFont(font);
        m_p.drawText(QPointF(0, 0), s);
    }
    // The other drawing routines pass device coordinates, so the glyph transform must not outlive
    // this call.
    m_p.resetTransform();
}

void Walker::text(const Entity* e, const Look& look, bool inBlock)
{
    const auto* t = static_cast<const Text*>(e);
    QString shown;
    if (auto* a = cast<Attribute>(e)) {
        if (a->isInvisible())
            return;
    }
    const auto* def = cast<AttributeDefinition>(e);
    if (def && inBlock && !def->isConstant())
        return;  // a reference shows its attributes instead
    if (def && !inBlock)
        shown = def->tag();  // an attribute definition in a space shows its tag
    const QString value = ops_detail::plainText(t->textString());
    if (shown.isEmpty())
        shown = value;
    if (shown.trimmed().isEmpty())
        return;
    const std::array<Point3d, 4> box = textBoundingPoints(t, m_measurer);
    QPointF d0 = m_a.map(box[0]), d1 = m_a.map(box[1]), d3 = m_a.map(box[3]);
    if (shown != value) {
        // The tag is measured in the same style and height as the value's box.
        const auto* style = t->textStyleId().as<TextStyleTableRecord>();
        // Only the ratio of the widths counts, so both are measured at height 1. If the value is 4
        // wide and the tag 6, the baseline becomes 1.5 times as long.
        const double wv = m_measurer.width(value, style, 1.0, 1.0), ws = m_measurer.width(shown, style, 1.0, 1.0);
        if (wv > 0)
            d1 = d0 + (d1 - d0) * (ws / wv);
        else
            return;
    }
    glyphs(shown, fontFor(t->textStyleId().as<TextStyleTableRecord>(), QString()), d0, d1, d3, look.color);
}

void Walker::mtext(const Entity* e, const Look& look)
{
    const auto* t = static_cast<const MText*>(e);
    const ops_detail::MTextLayout L = ops_detail::layoutMText(t, m_measurer);
    const auto* style = t->textStyleId().as<TextStyleTableRecord>();
    for (const ops_detail::PlacedRun& r : L.runs) {
        if (r.run->text.trimmed().isEmpty() || !(r.width > 0))
            continue;
        // The slant shifts the top of the run sideways, not its baseline: 15 degrees at height 2
        // moves d3 by about 0.54.
        const double sh = std::tan(r.run->oblique * kDegToRad) * r.height;
        const QPointF d0 = m_a.map(L.toWorld(r.x, r.y));
        const QPointF d1 = m_a.map(L.toWorld(r.x + r.width, r.y));
        const QPointF d3 = m_a.map(L.toWorld(r.x + sh, r.y + r.height));
        QColor c = look.color;
        // Indexes 1 to 255 are colours of the run's own. With 0 or 256 (ByBlock, ByLayer) the run
        // keeps the colour resolved for the whole entity.
        if (r.run->colorIndex > 0 && r.run->colorIndex < 256)
            c = m_styles.colorOf(r.run->colorIndex, false, 0);
        glyphs(r.run->text, fontFor(style, r.run->font), d0, d1, d3, c);
    }
}

}  // namespace kit::render_detail
