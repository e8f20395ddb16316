// The font table rows: "old new*width/height" gives five rules, four for the kinds that carry
// text (height and width) and one for the text-style table (font, height and width).
#include "rules/filter.h"

#include "util/text_helpers.h"

#include <cmath>
#include <stdexcept>

QString CdxlFilter::FontRowOldFont(const QString& row)
{
    // As the row is split below: the last "*" first stands for the separator, then the first
    // blank ends the old font.
    QString text = row;
    if (const qsizetype star = row.lastIndexOf(u'*'); star >= 0)
        text[star] = u'&';
    const qsizetype blank = text.indexOf(u' ');
    return blank < 0 ? QString() : text.left(blank);
}

void CdxlFilter::ParseFontRow(const QString& row, const QStringList& otherFonts)
{
    const qsizetype star = row.lastIndexOf(u'*');
    if (star < 0)
        throw std::invalid_argument("font row without \"*\"");
    QString text = row;
    text[star] = u'&';

    const qsizetype blank = text.indexOf(u' ');
    const QString oldFont = blank < 0 ? QString() : text.left(blank);
    const QString rest = blank < 0 ? text : text.mid(blank + 1);
    const qsizetype amp = rest.indexOf(u'&');
    const QString newFont = rest.left(amp);
    // TextToDouble takes a decimal comma typed into the scale ("2,5/1") as the point.
    const QString scale = rest.mid(amp + 1);

    const qsizetype slash = scale.indexOf(u'/');
    const QString widthPart = slash < 0 ? QString() : scale.left(slash);
    const QString heightPart = slash < 0 ? scale : scale.mid(slash + 1);

    double height = 1.0;
    if (!heightPart.isEmpty() && heightPart != u"-") {
        height = std::fabs(TextToDouble(heightPart));
        if (height == 0.0)
            height = 1.0;
    }
    bool absolute = false;
    double width = 1.0;
    if (widthPart == u"-") {
        absolute = true;
    } else if (!widthPart.isEmpty()) {
        const double w = TextToDouble(widthPart);
        absolute = w < 0;
        width = w == 0.0 ? 1.0 : std::fabs(w);
    }
    if (absolute && heightPart.isEmpty())
        height = 0.0;

    // The default row of a font table ("&" as the old font) stands for every font the other
    // rows do not name.
    const bool defaultRow = oldFont == u"&";
    const QString matched = defaultRow ? QStringLiteral("*") : oldFont;
    const QStringList& excluded = defaultRow ? otherFonts : QStringList();
    for (const int kind : {KindText, KindMText, KindAttribute, KindAttributeDefinition})
        AddFontRule(isA, kind, matched, QString(), absolute, height, width, excluded);
    AddFontRule(isTextStyleTable, KindTextStyle, matched, newFont, absolute, height, width, excluded);
}

void CdxlFilter::AddFontRule(int command, int kind, const QString& oldFont, const QString& newFont, bool absolute,
                             double height, double width, const QStringList& excludedFonts)
{
    RULE_INFO rule;
    _CDXLRULE first = MakeTerm(command, OpEqual);
    if (command == isA)
        LookupObjectKind(m_arrKinds.at(kind).m_strEnglish, first);
    else
        first.m_bValue = true;
    rule.m_arrIf.append(first);
    _CDXLRULE font = MakeTerm(isTextFont, OpEqual);
    font.m_strValue = oldFont;
    rule.m_arrIf.append(font);
    for (const QString& other : excludedFonts) {
        _CDXLRULE not_ = MakeTerm(isTextFont, OpNotEqual);
        not_.m_strValue = other;
        rule.m_arrIf.append(not_);
    }
    if (!newFont.isEmpty()) {
        _CDXLRULE set = MakeTerm(setTextFont, OpEqual);
        set.m_strValue = newFont;
        rule.m_arrThen.append(set);
    }
    _CDXLRULE h = MakeTerm(absolute ? setTextHight : scaleTextHigh, OpEqual);
    h.m_dValue = height;
    _CDXLRULE w = MakeTerm(absolute ? setTextWidth : scaleTextWidth, OpEqual);
    w.m_dValue = width;
    rule.m_arrThen.append(h);
    rule.m_arrThen.append(w);
    m_arrRules.append(rule);
}
