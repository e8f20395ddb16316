/*
 * Reads the option file into key and value pairs, turns them into the settings of a PDF run and
 * builds the pen table from them. OptionPairs::read() has to come first; readSettings() then asks
 * for each key with a default, so an absent key or an unread file still gives complete settings.
 * plotStyleOf() works on the finished settings: it takes the pens of a plot-style file and lays
 * the colour changes from the option file over them.
 */
#include "pdf_settings.h"

#include <QFileInfo>
#include <cmath>

#include "kit/color.h"
#include "kit/error.h"
#include "kit/plotstyle.h"
#include "platform/numbers.h"
#include "platform/textfile.h"

namespace pdfmodule {

namespace {

// The paper formats of the PDF settings page: long and short side in millimetres.
struct Paper {
    // Looked for as a part of the option's text; the first entry found in it wins.
    const char* name;
    double longSide, shortSide;
};
constexpr Paper kPapers[] = {
    {"A0", 1188, 840}, {"A1", 840, 594},         {"A2", 594, 420},       {"A3", 420, 297},        {"A4", 297, 210},
    {"A5", 210, 148},  {"Executive", 266.7, 184.1}, {"Legal", 355.6, 215.9}, {"Letter", 279.4, 215.9},
};

// More list elements than a file of this size can hold are not read.
constexpr int kMaxListElements = 1 << 16;

}  // namespace

// Lines alternate between key and value. The old pairs are dropped before reading, so after a
// failure the set is empty and each getter returns its default.
bool OptionPairs::read(const QString& path)
{
    m_values.clear();
    bool ok = false;
    const QStringList lines = platform::readTextLines(path, &ok);
    if (!ok)
        return false;
    for (qsizetype i = 0; i < lines.size(); i += 2) {
        // The first of several equal keys holds. A last key without a value line gets an empty
        // value, which still counts as present.
        if (!m_values.contains(lines[i]))
            m_values.insert(lines[i], i + 1 < lines.size() ? lines[i + 1] : QString());
    }
    return true;
}

std::optional<QString> OptionPairs::value(const QString& key) const
{
    auto it = m_values.find(key);
    if (it == m_values.end())
        return std::nullopt;
    return *it;
}

// Only the exact text "1" is on; "true" or an empty value is off. The default is for absent keys
// alone.
bool OptionPairs::flag(const QString& key, bool missing) const
{
    const auto v = value(key);
    return v ? *v == QLatin1StringView("1") : missing;
}

// The default does not cover a present value that is no number: that gives whatever textToDouble()
// makes of it.
double OptionPairs::number(const QString& key, double missing) const
{
    const auto v = value(key);
    return v ? platform::textToDouble(*v) : missing;
}

int OptionPairs::integer(const QString& key, int missing) const
{
    const auto v = value(key);
    if (!v)
        return missing;
    const double d = platform::textToDouble(*v);
    // Cuts towards zero, so 2.9 becomes 2 and -2.9 becomes -2. The clamp comes before the cast
    // because converting a double outside the int range is undefined; infinity and NaN give 0.
    return std::isfinite(d) ? int(std::clamp(std::trunc(d), -2147483648.0, 2147483647.0)) : 0;
}

// Upright size, short side as the width: "DIN A4" gives 210 x 297. Upper and lower case must
// match, and an empty name finds nothing.
std::optional<QSizeF> paperOfName(const QString& name)
{
    for (const Paper& p : kPapers)
        if (name.contains(QLatin1StringView(p.name)))
            return QSizeF(p.shortSide, p.longSide);
    return std::nullopt;
}

// The archive form is tested first, so a text that names both it and "1.4" gives A1b. Texts
// without a known number, such as "PDF 1.7", give 1.6.
kit::render::PdfVersion pdfVersionOf(const QString& text)
{
    const QString t = text.trimmed().toUpper();
    if (t.contains(QLatin1StringView("PDF/A")) || t.contains(QLatin1StringView("A-1B")))
        return kit::render::PdfVersion::A1b;
    for (const char* old : {"1.0", "1.1", "1.2", "1.3", "1.4"})
        if (t.contains(QLatin1StringView(old)))
            return kit::render::PdfVersion::V1_4;
    return kit::render::PdfVersion::V1_6;
}

// Drawing units per millimetre of paper. "1:50" gives 50 / 1 = 50; with paperUnit 1 the paper side
// counts in inches, so the result is 50 / 25.4, about 1.97. A scale that is not two positive
// numbers leaves the factor in force.
std::optional<double> unitsPerMmOf(const QString& scale, double factor, int paperUnit)
{
    double perPaperUnit = factor;
    const QStringList parts = scale.split(u':');
    if (parts.size() == 2) {
        bool okA = false, okB = false;
        const double a = parts[0].trimmed().toDouble(&okA), b = parts[1].trimmed().toDouble(&okB);
        if (okA && okB && a > 0 && b > 0)
            perPaperUnit = b / a;
    }
    // Written as a negation so that NaN is caught along with zero and negative values.
    if (!(perPaperUnit > 0) || !std::isfinite(perPaperUnit))
        return std::nullopt;
    return paperUnit == 1 ? perPaperUnit / 25.4 : perPaperUnit;
}

PdfSettings readSettings(const OptionPairs& o)
{
    // Most keys stand in square brackets in the file, and a lookup must match them exactly.
    auto key = [](const char* name) { return QLatin1Char('[') + QLatin1StringView(name) + QLatin1Char(']'); };
    PdfSettings s;
    // Paper: the width and height the settings page worked out, else the named format.
    const double w = o.number(key("g_dPaperW"), 215.9), h = o.number(key("g_dPaperH"), 279.4);
    // The size is stored upright and the direction apart: 297 x 210 becomes 210 x 297 with
    // landscape on. Absent keys have usable defaults, so the named format below is reached only
    // when a given width or height is zero, negative or not finite.
    if (w > 0 && h > 0 && std::isfinite(w) && std::isfinite(h)) {
        s.page.paperMm = QSizeF(std::min(w, h), std::max(w, h));
        s.page.landscape = w > h;
    } else {
        s.page.paperMm = paperOfName(o.value(key("g_strPdfRaperSize")).value_or(QString())).value_or(QSizeF(215.9, 279.4));
        s.page.landscape = o.integer(key("g_iQuer"), 0) != 0 || o.flag(key("g_bQuer"), false);
    }
    // Negative and non-finite margins count as none.
    auto margin = [&](const char* name) {
        const double m = o.number(key(name), 0.0);
        return std::isfinite(m) && m > 0 ? m : 0.0;
    };
    s.page.marginLeft = margin("g_dPaperRandL");
    s.page.marginRight = margin("g_dPaperRandR");
    s.page.marginTop = margin("g_dPaperRandO");
    s.page.marginBottom = margin("g_dPaperRandU");
    s.page.title = o.value(key("g_Title")).value_or(QString());
    s.page.author = o.value(key("g_Autor")).value_or(QString());
    s.page.subject = o.value(key("g_Subject")).value_or(QString());
    s.page.keywords = o.value(key("g_Keywords")).value_or(QString());

    // The four layout switches form one choice; the first that is on holds.
    if (o.flag(key("g_bPdfDirektModell"), false))
        s.spaces = SpaceChoice::ModelSpace;
    else if (o.flag(key("g_bPdfDirektLayoutAktuell"), false))
        s.spaces = SpaceChoice::CurrentLayout;
    else if (o.flag(key("g_bPdfDirektLayouts"), false))
        s.spaces = SpaceChoice::AllLayouts;
    else
        s.spaces = SpaceChoice::AllLayoutsAndModel;

    // Colour mode: 0 black and white, 1 grey levels, any other value colours.
    switch (o.integer(key("g_iColorMode"), 2)) {
    case 0:
        s.colorMode = kit::render::ColorMode::Monochrome;
        break;
    case 1:
        s.colorMode = kit::render::ColorMode::Grey;
        break;
    default:
        s.colorMode = kit::render::ColorMode::Color;
        break;
    }
    // The switch is the other way round: on means no line weights.
    s.lineWeights = !o.flag(key("g_bLineWeight0"), false);
    s.offLayers = o.flag(key("g_bExportOffLayers"), false);
    s.page.version = pdfVersionOf(o.value(key("g_PdfVersion")).value_or(QStringLiteral("PDF 1.6")));
    s.shxAsGeometry = o.flag(key("g_bSHXAsGeometry"), false);
    s.ttfAsGeometry = o.flag(key("g_bTTFAsGeometry"), false);
    // Zoom to limits before the last view; with neither the page shows the extents.
    if (o.flag(key("g_bZoomToLimits"), false))
        s.view = ViewChoice::Limits;
    else if (o.flag(key("g_bLastView"), false))
        s.view = ViewChoice::LastView;
    // An absent scale text counts as "1:1", which is a valid ratio, so the separate number matters
    // only when the text is there but is not a ratio.
    if (o.flag(key("g_bPDFplotinScale"), false))
        s.unitsPerMm = unitsPerMmOf(o.value(key("g_strPDFplotinScaleScale")).value_or(QStringLiteral("1:1")),
                                    o.number(key("g_dPDFplotinScale"), 1.0), o.integer(key("g_iPDFplotinScaleUnit"), 0));
    s.ctbPath = o.value(key("g_strCTBpath")).value_or(QString()).trimmed();

    // The size key has no brackets, unlike the elements. A negative count reads nothing.
    const int count = std::clamp(o.integer(QStringLiteral("g_PDF_ColorChangeOld-Size"), 0), 0, kMaxListElements);
    for (int i = 0; i < count; ++i) {
        const QString n = QString::number(i);
        // The three lists grow together, so one index describes one change. The defaults -9999 and
        // -1 lie outside the ranges plotStyleOf() accepts and so mean "no change".
        s.colorOld << o.integer(QStringLiteral("[g_PDF_ColorChangeOld%1]").arg(n), -9999);
        s.colorNew << o.integer(QStringLiteral("[g_PDF_ColorChangeNew%1]").arg(n), -9999);
        s.lineweightMm << o.number(QStringLiteral("[g_PDF_LineweightChangeNew%1]").arg(n), -1.0);
    }
    return s;
}

// No value when there is neither a usable plot-style file nor a valid colour change; the caller
// then passes no pen table to the renderer.
std::optional<kit::render::PlotStyleTable> plotStyleOf(const PdfSettings& s)
{
    std::optional<kit::render::PlotStyleTable> table;
    if (s.ctbPath.endsWith(QLatin1StringView(".ctb"), Qt::CaseInsensitive) && QFileInfo(s.ctbPath).isFile()) {
        try {
            const kit::PlotStyleTable ctb = kit::PlotStyleTable::load(s.ctbPath);
            // Only here does a style's position stand for a colour number; other tables are passed
            // over.
            if (ctb.isColorDependent()) {
                table.emplace();
                const QList<double> weights = ctb.lineweights();
                for (int i = 0; i < ctb.styleCount() && i < 255; ++i) {
                    const kit::PlotStyleData d = ctb.style(i);
                    // Styles count from 0 and pens by colour number, so style 0 sets pen 1 and
                    // style 254 sets pen 255.
                    auto& pen = table->pens[size_t(i + 1)];
                    // An object colour leaves the pen's colour unset.
                    if (!d.color.isObjectColor()) {
                        const int index = d.color.colorIndex();
                        if (d.color.isTrueColor())
                            pen.color = QColor(d.color.red(), d.color.green(), d.color.blue());
                        else if (index > 0 && index < 256)
                            pen.color = QColor(QRgb(kit::indexToRgb(index)));
                    }
                    // The number counts from 1 into the weight list, and 0 leaves the weight
                    // unset. Pens hold hundredths of a millimetre: 0.25 mm becomes 25.
                    if (d.lineweight > 0 && d.lineweight <= weights.size())
                        pen.lineWeight = int(std::lround(weights[d.lineweight - 1] * 100.0));
                }
            }
        } catch (const kit::Error&) {
            // A damaged plot-style file prints with the drawing's own colours.
        }
    }
    // Runs after the file's pens are in, so a change overrides them; of two changes for the same
    // colour, the later one holds.
    for (qsizetype i = 0; i < s.colorOld.size(); ++i) {
        const int from = s.colorOld[i], to = s.colorNew.value(i, -9999);
        if (from < 1 || from > 255)
            continue;
        // Created only for the first valid change, so a list of unusable entries still gives no
        // table.
        if (!table)
            table.emplace();
        auto& pen = table->pens[size_t(from)];
        // Colour and weight are checked separately: an entry may change just one and keep the
        // other from the plot-style file.
        if (to >= 1 && to <= 255)
            pen.color = QColor(QRgb(kit::indexToRgb(to)));
        const double mm = s.lineweightMm.value(i, -1.0);
        // Zero is a valid weight and is stored as 0; 0.35 mm becomes 35.
        if (mm >= 0 && mm <= 10)
            pen.lineWeight = int(std::lround(mm * 100.0));
    }
    return table;
}

}  // namespace pdfmodule
