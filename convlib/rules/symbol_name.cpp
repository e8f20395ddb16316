/*
 * Adapts a name step by step to older target versions; a name of blanks alone ends as "0" up to
 * release 14 and empty from 2000 on.
 */
#include "rules/symbol_name.h"

QString NormalizeSymbolName(const QString& name, int version)
{
    if (name.isEmpty())
        return QStringLiteral("0");
    QString s = name.trimmed();
    if (version < 14) {
        s.replace(u' ', u'_');
        static const std::pair<const char16_t*, const char16_t*> umlauts[] = {
            {u"ä", u"ae"}, {u"ü", u"ue"}, {u"ö", u"oe"}, {u"ß", u"ss"},
            {u"Ä", u"Ae"}, {u"Ü", u"Ue"}, {u"Ö", u"Oe"},
        };
        for (const auto& [from, to] : umlauts)
            s.replace(QString::fromUtf16(from), QString::fromUtf16(to));
    }
    // Follows the umlaut step, because "ü" to "ue" lengthens the name.
    if (version < 2000 && s.size() > 31)
        s.truncate(31);
    if (version < 14)
        s = s.toUpper();
    if (version > 14 || !s.isEmpty())
        return s;
    return QStringLiteral("0");
}
