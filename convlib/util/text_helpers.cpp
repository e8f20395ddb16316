#include "util/text_helpers.h"

#include "platform/numbers.h"

double TextToDouble(const QString& text)
{
    return platform::textToDouble(text.trimmed());
}

int TextToInt(const QString& text)
{
    return platform::textToInt(text.trimmed());
}
