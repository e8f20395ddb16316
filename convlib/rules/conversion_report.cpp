// The layer-conversion report: every rule of the list as a block "if{ ... }then{ ... }" in a
// UTF-16 text file with CR LF line ends.
#include "rules/filter.h"

#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/textfile.h"

#include <stdexcept>

namespace {

// Separator line written after each rule block: a semicolon and 67 asterisks, 68 characters in
// all.
const QString kStars = QStringLiteral(";") + QString(67, u'*');

// Equality has no case here, so it falls to the default and prints nothing: a term without a sign
// in front of its value reads as "equals". An operator unknown to the switch looks the same.
QString Sign(int op)
{
    switch (op) {
    case OpAny: return QStringLiteral("*");
    case OpLess: return QStringLiteral("<");
    case OpLessEqual: return QStringLiteral("<=");
    case OpGreater: return QStringLiteral(">");
    case OpGreaterEqual: return QStringLiteral(">=");
    case OpNotEqual: return QStringLiteral("~");
    default: return QString();
    }
}

// An empty result tells ReportTermText to print the colour number instead, so 1 to 255 stay plain
// numbers.
QString ColorName(int color)
{
    switch (color) {
    case 0: return QStringLiteral("ByBlock");
    case 256: return QStringLiteral("ByLayer");
    case 257: return QStringLiteral("LikeLayer");
    case 258: return QStringLiteral("LikeInsert");
    case 259: return QStringLiteral("OnLayer");
    default: return QString();
    }
}

// Only the three negative special indexes have names; for a table index the empty result makes the
// caller print the numeric value.
QString WeightName(int index)
{
    switch (index) {
    case -1: return QStringLiteral("ByLayer");
    case -2: return QStringLiteral("ByBlock");
    case -3: return QStringLiteral("Default");
    default: return QString();
    }
}

}  // namespace

// The operator sign is written for if-terms only. An if-term of isColor with OpNotEqual and the
// value 256 ends in "(~ByLayer)", a setColor term with 256 in "(ByLayer)".
QString CdxlFilter::ReportTermText(const _CDXLRULE& term, bool condition) const
{
    QString s = QStringLiteral("[x].") + term.m_strEnglish + u'(';
    if (condition)
        s += Sign(term.m_iOperator);
    switch (term.m_iValueKind) {
    case ValueText: {
        QString value = term.m_strValue;
        // The German placeholders are translated in a copy, so the rule keeps its text. If-terms
        // are written as they stand, including the special layer name "[neu]".
        if (!condition && term.m_iCommand == setLayerName)
            value.replace(QStringLiteral("[Farbe]"), QStringLiteral("[Color]"))
                .replace(QStringLiteral("[Linientyp]"), QStringLiteral("[Linietype]"))
                .replace(QStringLiteral("[Blockname]"), QStringLiteral("[Block Name]"));
        return s + u'"' + value + QStringLiteral("\")");
    }
    case ValueNumber: {
        // Weights share this value kind with other numbers, so the command decides. A setWeight
        // term with index -1 gives -1 "ByLayer"; without a name the line prints m_dValue rather
        // than the index.
        const bool weight = term.m_iCommand == (condition ? isWeight : setWeight);
        const QString name = weight ? WeightName(term.m_iValue) : QString();
        if (!name.isEmpty())
            return s + QString::number(term.m_iValue) + QStringLiteral(" \"") + name + QStringLiteral("\")");
        return s + platform::formatDouble(condition ? "%.6f" : "%f", term.m_dValue) + u')';
    }
    case ValueColor: {
        const bool named = term.m_iCommand == (condition ? isColor : setColor);
        const QString name = named ? ColorName(term.m_iValue) : QString();
        return s + (name.isEmpty() ? QString::number(term.m_iValue) : name) + u')';
    }
    case ValueSwitch: return s + (term.m_bValue ? QStringLiteral("TRUE)") : QStringLiteral("FALSE)"));
    case ValueKind:
        if (!condition) {
            platform::showMessage(QStringLiteral("Error: \"isA\" is in \"then\" therm not allowed!"));
            return s;
        }
        // m_iKind is used as a position in the kind table. The exception passes through
        // WriteLayerConversionReport to its caller, so the report then ends at this rule.
        if (term.m_iKind < 0 || term.m_iKind >= m_arrKinds.size())
            throw std::invalid_argument("entity kind outside the entity-kind table");
        return s + u'"' + m_arrKinds.at(term.m_iKind).m_strEnglish + QStringLiteral("\")");
    default:
        platform::showMessage(condition ? QStringLiteral("Error: Filter kindValue not defined!")
                                        : QStringLiteral("Error: New kindValue not defined!"));
        return s;
    }
}

// Each term gets its own line, and " and" follows all but the last; an empty list leaves nothing
// between the braces. The result is true in every case, and write errors are left to close() in
// the caller.
bool CdxlFilter::WriteReportRule(platform::TextFileWriter& file, const RULE_INFO& rule) const
{
    auto terms = [&](const QList<_CDXLRULE>& list, bool condition) {
        for (qsizetype i = 0; i < list.size(); ++i) {
            QString line = u'\t' + ReportTermText(list[i], condition);
            if (i + 1 < list.size())
                line += QStringLiteral(" and");
            file.writeLine(line);
        }
    };
    file.writeLine(QStringLiteral("if{"));
    terms(rule.m_arrIf, true);
    file.writeLine(QStringLiteral("}then{"));
    terms(rule.m_arrThen, false);
    file.writeLine(QStringLiteral("}"));
    file.writeLine(kStars);
    return true;
}

// False means that the file could not be opened or that close() reported a failure. An empty rule
// list still creates the file.
bool CdxlFilter::WriteLayerConversionReport(const QString& path) const
{
    platform::TextFileWriter file;
    if (!file.open(path, platform::TextWriteMode::Utf16LE, false, true))
        return false;
    for (const RULE_INFO& rule : m_arrRules)
        WriteReportRule(file, rule);
    return file.close();
}
