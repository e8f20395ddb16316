// The target values the map file carries: kind and version of a target text, and the script CAD version.
#include "startmodule/target_values.h"

#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/textfile.h"

namespace launcher {

int LookupTargetVersion(const QString& targetText, const QString& lookupFile)
{
    platform::TextFileReader reader;
    if (!reader.open(lookupFile))  // 8-bit text unless it carries a byte-order mark
        return 12;
    QString description, number;
    // Lines are taken two at a time, so a number line is never compared with the target text.
    while (reader.readLine(description)) {
        if (!reader.readLine(number))
            return 12;
        // The match is exact, including case and blanks.
        if (description == targetText)
            return platform::textToInt(number);
    }
    return 12;
}

TargetValues TargetValuesOf(const QString& targetText, const QString& programFolder)
{
    TargetValues t;
    t.text = targetText;
    // The order decides: a text with both "DWG" and "Binary" gets kind 0.
    if (targetText.contains(u"DWG") || targetText.contains(u"AutoCAD"))
        t.kind = 0;
    else if (targetText.contains(u"Binär") || targetText.contains(u"Binary"))
        t.kind = 2;
    else
        t.kind = 1;

    // The first of these numbers the text contains, in this order.
    static constexpr int kVersions[] = {12,   14,   2000, 2002, 2004, 2005,
                                        2006, 2007, 2008, 2009, 2010};
    // "DWG 2010" contains none of the ten earlier numbers and gives 2010. "DXF 204" contains none
    // at all and goes on to the lookup file.
    for (int version : kVersions) {
        if (targetText.contains(QString::number(version))) {
            t.version = version;
            return t;
        }
    }
    t.version = LookupTargetVersion(
        targetText, platform::joinPath(programFolder, QString::fromUtf16(kTargetLookupFile)));
    // This also covers the fallback 12 and overrides kinds 0 and 2. A 12 found in the text itself
    // returned above, so "DWG 12" keeps kind 0.
    if (t.version == 12)
        t.kind = 1;
    return t;
}

int ScriptCadVersion(const QString& configurationFile)
{
    static const struct {
        const char16_t* key;
        int version;
    } kKeys[] = {{u"[IDC_RDK27_2]", 14},
                 {u"[IDC_TGK27_2]", 2000},
                 {u"[IDC_TGK27_5]", 2002},
                 {u"[IDC_TGK27_1]", 2006},
                 {u"[IDC_TGK27_3]", 2007}};
    platform::TextFileReader reader;
    if (!reader.open(configurationFile, platform::TextEncoding::Utf16LE))
        return 14;
    QString key, value;
    // The order of the pairs in the file decides, not that of kKeys. A pair with value "1" but an
    // unknown key is passed over.
    while (reader.readLine(key) && reader.readLine(value)) {
        if (value != u"1")
            continue;
        for (const auto& k : kKeys)
            if (key == QStringView(k.key))
                return k.version;
    }
    return 14;
}

}  // namespace launcher
