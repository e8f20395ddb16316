#pragma once
// Measuring the advance width of texts for extents and explode.
//
// TrueType styles (a .ttf/.ttc/.otf font file or a typeface in the style's extended data) are
// measured with Qt's font metrics when a QGuiApplication runs and the font database knows the
// family: the font is scaled so that its cap height equals the text height. Every other case
// (SHX fonts, missing fonts, no QGuiApplication) uses the width model: each character advances
// kModelAdvance x height x width factor, spaces included. Text boxes run from the baseline to
// the text height.
#include <QHash>
#include <QString>
#include <memory>

namespace kit {

class TextStyleTableRecord;

// Whether a font file is a TrueType or OpenType file (.ttf, .ttc, .otf).
bool isTrueTypeFontFile(const QString& fileName);
// The installed family for a typeface or a font file's base name, blanks and case ignored
// ("DejaVuSans" matches "DejaVu Sans", "arialbd" does not match "Arial"); empty when none is.
QString installedFontFamily(const QString& name);

class TextMeasurer {
public:
    static constexpr double kModelAdvance = 0.85;

    TextMeasurer();
    ~TextMeasurer();
    TextMeasurer(const TextMeasurer&) = delete;
    TextMeasurer& operator=(const TextMeasurer&) = delete;

    // The advance width of the visible characters of text (format codes already removed).
    // font overrides the style's font when not empty (MTEXT \f codes).
    double width(const QString& text, const TextStyleTableRecord* style, double height, double widthFactor,
                 const QString& font = QString());

private:
    struct Font;
    Font* fontFor(const TextStyleTableRecord* style, const QString& font);
    QHash<QString, std::shared_ptr<Font>> m_fonts;
};

}  // namespace kit
