/*
 * Answers questions about a conversion by looking in text files for a key line followed by a line
 * "1". Two lookups do the work: one accepts such a pair anywhere, the other lets the first line
 * equal to the key decide. The file is read anew for each call, and nothing is kept in between.
 */
#include "option_switches.h"

#include "platform/textfile.h"

#include <QStringList>

namespace relay {

namespace {

// A key line followed by the value line "1", anywhere in the lines.
bool anyKeyOn(const QStringList& lines, std::initializer_list<const char16_t*> keys)
{
    // Ends one line early so that lines[i + 1] exists; a key on the last line counts as off. A key
    // given twice, with 0 and then 1, is on here.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i + 1] != u"1")
            continue;
        for (const char16_t* key : keys)
            if (lines[i] == QStringView(key))
                return true;
    }
    return false;
}

bool anyKeyOn(const QString& path, std::initializer_list<const char16_t*> keys)
{
    return anyKeyOn(platform::readTextLines(path), keys);
}

// The library's lookup: the first line after the header that equals the key, followed by "1".
bool firstValueIsOne(const QStringList& lines, QStringView key)
{
    // Here the same key with 0 and then 1 is off, since the first match returns.
    for (qsizetype i = 1; i < lines.size(); ++i)
        if (lines[i] == key)
            return i + 1 < lines.size() && lines[i + 1] == u"1";
    return false;
}

}  // namespace

bool ScriptsRequested(const QString& configurationFile, const QString& optionFile)
{
    return anyKeyOn(configurationFile, {u"[IDC_RDK27_1]", u"[IDC_RDK27_2]", u"[IDC_RDK27_3]"}) ||
           anyKeyOn(optionFile, {u"[IDC_RDK27_4]"});
}

bool LayoutExtractionRequested(const QString& optionFile) { return anyKeyOn(optionFile, {u"[IDC_TGK57_6]"}); }

bool SimplifyingRequested(const QString& optionFile) { return anyKeyOn(optionFile, {u"[RV-SECURE-XY]"}); }

SimplifySwitches SimplifyingSwitches(const QString& optionFile)
{
    const QStringList lines = platform::readTextLines(optionFile);
    return {anyKeyOn(lines, {u"[RV-SECURE-XY-TEXT]"}), anyKeyOn(lines, {u"[RV-SECURE-XY-BOGEN]"}),
            anyKeyOn(lines, {u"[RV-SECURE-XY-LTYPE]"}), anyKeyOn(lines, {u"[RV-SECURE-XY-LAYER]"})};
}

QString SavedDrawingExtension(const QString& optionFile)
{
    return firstValueIsOne(platform::readTextLines(optionFile), u"[2010-g_bDWG]")
               ? QStringLiteral(".dwg")
               : QStringLiteral(".dxf");
}

}  // namespace relay
