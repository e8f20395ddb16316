#include "kit/ops/textmetrics.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>

#include "kit/symboltables.h"

namespace kit {

struct TextMeasurer::Font {
    std::unique_ptr<QFontMetricsF> metrics;  // null: the width model
    double capHeight = 1.0;
};

TextMeasurer::TextMeasurer() = default;
TextMeasurer::~TextMeasurer() = default;

bool isTrueTypeFontFile(const QString& f)
{
    return f.endsWith(QLatin1StringView(".ttf"), Qt::CaseInsensitive) || f.endsWith(QLatin1StringView(".ttc"), Qt::CaseInsensitive)
        || f.endsWith(QLatin1StringView(".otf"), Qt::CaseInsensitive);
}

QString installedFontFamily(const QString& name)
{
    if (name.isEmpty())
        return QString();
    if (QFontDatabase::hasFamily(name))
        return name;
    auto squeeze = [](const QString& s) {
        QString out;
        for (QChar c : s)
            if (!c.isSpace())
                out += c.toLower();
        return out;
    };
    const QString want = squeeze(name);
    for (const QString& f : QFontDatabase::families())
        if (squeeze(f) == want)
            return f;
    return QString();
}

TextMeasurer::Font* TextMeasurer::fontFor(const TextStyleTableRecord* style, const QString& font)
{
    QString family;
    if (!font.isEmpty()) {
        family = isTrueTypeFontFile(font) || !font.contains(u'.') ? QFileInfo(font).completeBaseName() : QString();
    } else if (style) {
        const QString tf = style->typeface();
        if (!tf.isEmpty())
            family = tf;
        else if (isTrueTypeFontFile(style->fileName()))
            family = QFileInfo(style->fileName()).completeBaseName();
    }
    auto it = m_fonts.find(family);
    if (it != m_fonts.end())
        return it->get();
    auto f = std::make_shared<Font>();
    const QString known = family.isEmpty() || !qobject_cast<QGuiApplication*>(QCoreApplication::instance())
        ? QString()
        : installedFontFamily(family);
    if (!known.isEmpty()) {
        QFont qf(known);
        qf.setPointSizeF(100.0);
        f->metrics = std::make_unique<QFontMetricsF>(qf);
        f->capHeight = f->metrics->capHeight() > 0 ? f->metrics->capHeight() : f->metrics->ascent();
    }
    Font* raw = f.get();
    m_fonts.insert(family, std::move(f));
    return raw;
}

double TextMeasurer::width(const QString& text, const TextStyleTableRecord* style, double height, double widthFactor,
                           const QString& font)
{
    if (text.isEmpty())
        return 0.0;
    Font* f = fontFor(style, font);
    if (!f->metrics)
        return double(text.size()) * kModelAdvance * height * widthFactor;
    return f->metrics->horizontalAdvance(text) * (height / f->capHeight) * widthFactor;
}

}  // namespace kit
