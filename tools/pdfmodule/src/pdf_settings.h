#pragma once
// The PDF settings a run hands to the module through the library option file: paper, margins,
// the spaces to print, document properties, colours and lineweights.
#include <QHash>
#include <QSizeF>
#include <QString>
#include <optional>

#include "kit/render/render.h"

namespace pdfmodule {

// The line pairs of a library option file (UTF-16 text, a key line then a value line).
class OptionPairs {
public:
    // False when the file cannot be read; the pairs are then empty.
    bool read(const QString& path);
    // The value of the first pair with the key (exact, case-sensitive), or nothing.
    std::optional<QString> value(const QString& key) const;
    bool flag(const QString& key, bool missing) const;    // on only for "1"
    double number(const QString& key, double missing) const;  // atof, C locale
    int integer(const QString& key, int missing) const;       // atoi

private:
    QHash<QString, QString> m_values;
};

enum class SpaceChoice { ModelSpace, CurrentLayout, AllLayouts, AllLayoutsAndModel };

// What part of a space a page shows.
enum class ViewChoice { Extents, Limits, LastView };

struct PdfSettings {
    kit::render::PdfPage page;
    SpaceChoice spaces = SpaceChoice::AllLayoutsAndModel;
    kit::render::ColorMode colorMode = kit::render::ColorMode::Color;
    bool lineWeights = true;
    bool offLayers = false;
    bool shxAsGeometry = false;
    bool ttfAsGeometry = false;
    ViewChoice view = ViewChoice::Extents;
    // Drawing units per paper millimetre when the drawing is plotted to scale.
    std::optional<double> unitsPerMm;
    QString ctbPath;
    // Colour index changes and their lineweights (hundredths of mm; < 0: unchanged).
    QList<int> colorOld, colorNew;
    QList<double> lineweightMm;
};

// The paper size in millimetres (portrait) of a paper name ("ISO A3", "Letter", ...), or nothing
// for a name the table lacks ("User defined").
std::optional<QSizeF> paperOfName(const QString& name);

// The PDF version of a version text: "1.4" (and older) gives 1.4, "PDF/A" or "A-1b" gives PDF/A-1b,
// anything else 1.6, the newest version the writer makes.
kit::render::PdfVersion pdfVersionOf(const QString& text);

// Drawing units per paper millimetre of a plot scale "paper:drawing" ("1:100" gives 100),
// with the paper unit 0 millimetres or 1 inches; the factor is used when the text is no
// scale. Nothing when neither gives a positive finite value.
std::optional<double> unitsPerMmOf(const QString& scale, double factor, int paperUnit);

// The settings of the pairs; a missing key keeps the library's default for it.
PdfSettings readSettings(const OptionPairs& pairs);

// The pens of the settings: the CTB file (when it names one that can be read) and then the
// colour and lineweight changes. Nothing when there is neither.
std::optional<kit::render::PlotStyleTable> plotStyleOf(const PdfSettings& settings);

}  // namespace pdfmodule
