#include "analysis/lineweight_table.h"

#include "kit/color.h"

#include <stdexcept>

int LineweightToIndex(int code)
{
    if (code == kit::DefaultWeight)
        return 0;
    if (code == kit::ByBlockWeight)
        return -2;
    for (int i = 0; i < kLineweightCount; ++i) {
        if (kit::kStandardLineWeights[i] == code)
            return i;
    }
    return -1;
}

QStringList LineweightTexts()
{
    QStringList texts;
    texts.reserve(kLineweightCount);
    for (int code : kit::kStandardLineWeights)
        texts.append(QString::asprintf("%d.%02d", code / 100, code % 100));
    return texts;
}

double LineweightMillimetres(int index)
{
    if (index == -1 || index == -2 || index == -3)
        return index;
    if (index < 0 || index >= kLineweightCount)
        throw std::invalid_argument("lineweight index outside the table");
    return kit::kStandardLineWeights[index] / 100.0;
}
