#include "operations/umlaut_rebuilding.h"

#include <iterator>

namespace {

struct Replacement {
    const char16_t* from;
    const char16_t* to;
};

// The words whose letter pairs stay, each with its guarded form, in the order they are
// protected; the first six belong to the short list. The guard, a character of the private use
// area, splits the pair that would become an umlaut, so nothing a user wrote is mistaken for it.
constexpr Replacement kProtectedWords[] = {
    {u"aero", u"a\uE000ero"}, {u"auer", u"au\uE000er"}, {u"euer", u"eu\uE000er"},
    {u"AERO", u"A\uE000ERO"}, {u"AUER", u"AU\uE000ER"}, {u"EUER", u"EU\uE000ER"},
    {u"Aero", u"A\uE000ero"}, {u"Auer", u"Au\uE000er"}, {u"Euer", u"Eu\uE000er"},
};

// The pairs and their letters, in the order they are replaced; the first six belong to the
// short list.
constexpr Replacement kUmlauts[] = {
    {u"ae", u"\u00E4"}, {u"AE", u"\u00C4"}, {u"oe", u"\u00F6"}, {u"OE", u"\u00D6"}, {u"ue", u"\u00FC"},
    {u"UE", u"\u00DC"}, {u"Ae", u"\u00C4"}, {u"Oe", u"\u00D6"}, {u"Ue", u"\u00DC"},
};

constexpr int kShortCount = 6;

void replaceAll(QString& text, const Replacement* table, int count, bool back)
{
    for (int i = 0; i < count; ++i) {
        const QString from = QString::fromUtf16(back ? table[i].to : table[i].from);
        const QString to = QString::fromUtf16(back ? table[i].from : table[i].to);
        text.replace(from, to);
    }
}

}  // namespace

bool RebuildUmlauts(QString& text, UmlautForms forms)
{
    const int count = forms == UmlautForms::Full ? int(std::size(kUmlauts)) : kShortCount;
    bool any = false;
    for (int i = 0; i < count && !any; ++i)
        any = text.contains(QStringView(kUmlauts[i].from));
    if (!any)
        return false;

    const QString before = text;
    replaceAll(text, kProtectedWords, count, false);
    replaceAll(text, kUmlauts, count, false);
    replaceAll(text, kProtectedWords, count, true);
    return text != before;
}
