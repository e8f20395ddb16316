// The language table of the translation settings: the English name of each language and its code at
// the translation service, in the order the two language lists show them.
#include "pages/language_table.h"

#include <array>
#include <utility>

namespace pages {

namespace {

constexpr std::array<std::pair<const char*, const char*>, 54> kLanguages = {{
    {"English", "en"}, {"German", "de"}, {"Afrikaans", "af"}, {"Albanian", "sq"},
    {"Arabic", "ar"}, {"Belarusian", "be"}, {"Bulgarian", "bg"}, {"Catalan", "ca"},
    {"Chinese Simplified", "zh-CN"}, {"Chinese Traditional", "zh-TW"}, {"Croatian", "hr"},
    {"Czech", "cs"}, {"Danish", "da"}, {"Dutch", "nl"}, {"English", "en"}, {"Estonian", "et"},
    {"Filipino", "tl"}, {"Finnish", "fi"}, {"French", "fr"}, {"Galician", "gl"}, {"German", "de"},
    {"Greek", "el"}, {"Hebrew", "iw"}, {"Hindi", "hi"}, {"Hungarian", "hu"}, {"Icelandic", "is"},
    {"Indonesian", "id"}, {"Irish", "ga"}, {"Italian", "it"}, {"Japanese", "ja"}, {"Korean", "ko"},
    {"Latvian", "lv"}, {"Lithuanian", "lt"}, {"Macedonian", "mk"}, {"Malay", "ms"},
    {"Maltese", "mt"}, {"Norwegian", "no"}, {"Persian", "fa"}, {"Polish", "pl"},
    {"Portuguese", "pt"}, {"Romanian", "ro"}, {"Russian", "ru"}, {"Serbian", "sr"},
    {"Slovak", "sk"}, {"Slovenian", "sl"}, {"Spanish", "es"}, {"Swahili", "sw"}, {"Swedish", "sv"},
    {"Thai", "th"}, {"Turkish", "tr"}, {"Ukrainian", "uk"}, {"Vietnamese", "vi"}, {"Welsh", "cy"},
    {"Yiddish", "yi"},
}};

}  // namespace

QList<LANGTRAN> BuildLanguageTable()
{
    QList<LANGTRAN> table;
    table.reserve(int(kLanguages.size()));
    int index = 0;
    for (const auto& [name, code] : kLanguages)
        table.append({QString::fromLatin1(name), QString::fromLatin1(code), index++});
    return table;
}

QString LanguageCodeForName(const QList<LANGTRAN>& table, const QString& name, const QString& fallback)
{
    for (const LANGTRAN& row : table)
        if (row.name == name)
            return row.code;
    return fallback;
}

int FirstRowWithCode(const QList<LANGTRAN>& table, const QString& code)
{
    for (const LANGTRAN& row : table)
        if (row.code == code)
            return row.index;
    return -1;
}

}  // namespace pages
