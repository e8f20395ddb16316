/*
 * Translates colour numbers into kit colours and into the values used by inline text codes, and
 * scales lineweights along the standard list. Numbers of 0 and below go through one decimal split,
 * shared by the colour lookup and the text codes. No state is kept between calls, and only the
 * text rewrite changes an object.
 */
#include "steps/colour_helpers.h"

#include <cmath>

#include "kit/entities.h"

namespace {

struct Rgb {
    int r, g, b;
};

// Reads the negated number as three groups of three decimal digits: -255128000 gives 255, 128, 0.
// A group can reach 999, so a caller that needs a real colour must check for values above 255.
Rgb rgbOfNumber(int number)
{
    const long long v = -static_cast<long long>(number);
    return {int(v / 1000000 % 1000), int(v / 1000 % 1000), int(v % 1000)};
}

// The value an inline colour code carries for a colour number.
long long codeValue(int number)
{
    if (number == kColourNumberByBlock)
        return 0;
    if (number >= 1)
        return number;
    const Rgb c = rgbOfNumber(number);
    return c.r + 256LL * c.g + 65536LL * c.b;
}

}  // namespace

std::optional<kit::Color> ColourFromNumber(int number)
{
    if (number == kColourNumberByLayer)
        return kit::Color::byLayer();
    if (number == kColourNumberByBlock)
        return kit::Color::byBlock();
    if (number >= 1 && number <= 255)
        return kit::Color::fromIndex(number);
    if (number <= 0) {
        const Rgb c = rgbOfNumber(number);
        if (c.r > 255 || c.g > 255 || c.b > 255)
            return std::nullopt;
        return kit::Color::fromRgb(uint8_t(c.r), uint8_t(c.g), uint8_t(c.b));
    }
    return std::nullopt;
}

int TrueColourNumber(int red, int green, int blue)
{
    return -(red * 1000000 + green * 1000 + blue);
}

int ScaleLineweight(int lineweight, double factor)
{
    if (lineweight == kit::ByLayerWeight || lineweight == kit::ByBlockWeight)
        return kit::ByLayerWeight;
    bool standard = false;
    for (int w : kit::kStandardLineWeights)
        standard = standard || w == lineweight;
    if (!standard)
        return 0;
    // Compared in hundredths with a little slack, so that a factor of 1 keeps every code.
    const double scaled = lineweight * std::fabs(factor);
    // Runs from the top entry down, so the first hit is the largest that fits; this relies on the
    // list being in ascending order.
    for (int i = 23; i >= 0; --i)
        if (kit::kStandardLineWeights[i] <= scaled + 1e-9)
            return kit::kStandardLineWeights[i];
    return 0;
}

void ConvertMTextColorCodes(kit::MText* mtext, int oldNumber, int newNumber, bool keep)
{
    if (keep)
        return;
    const QString contents = mtext->contents();
    // The closing semicolon belongs to the search text, so an old value of 1 does not match the
    // start of "\C10;".
    const QString oldValue = QString::number(codeValue(oldNumber)) + u';';
    const QString newCode = QStringLiteral("\\C") + QString::number(codeValue(newNumber)) + u';';
    QString changed = contents;
    changed.replace(QStringLiteral("\\c") + oldValue, newCode);
    changed.replace(QStringLiteral("\\C") + oldValue, newCode);
    if (changed != contents)
        mtext->setContents(changed);
}
