/*
 * Converts lineweight codes to table indexes by a linear search and copies the width texts into a
 * list.
 */
#include "analysis/lineweight_table.h"

#include "kit/color.h"
#include "rules/rule_vocabulary.h"

int LineweightToIndex(int code)
{
    // The special codes come first; in the search they would end as -1.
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
    for (std::u16string_view text : CdxlLineweightTexts())
        texts.append(QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())));
    return texts;
}
