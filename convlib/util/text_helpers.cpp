/*
 * Both functions trim, then delegate the parsing; only TextToDouble first turns every comma into a
 * point.
 */
#include "util/text_helpers.h"

#include "platform/numbers.h"

double TextToDouble(const QString& text)
{
    QString number = text.trimmed();
    number.replace(u',', u'.');
    return platform::textToDouble(number);
}

int TextToInt(const QString& text)
{
    return platform::textToInt(text.trimmed());
}
