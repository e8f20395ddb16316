// The GUI program's command line: slot A (batch input), slot B (target folder), slot C (settings
// file) and the flags D and R.
#include "app/command_line.h"

void TessarCommandLineInfo::ParseParam(const QString& param, bool isFlag, bool)
{
    if (isFlag) {
        // A switch that takes a value and is followed by another switch has none.
        if (m_cPendingSwitch != 0 && m_cMissingValue == 0)
            m_cMissingValue = m_cPendingSwitch;
        const QString upper = param.toUpper();
        if (upper == u"A" || upper == u"B" || upper == u"C") {
            m_cPendingSwitch = upper[0].unicode();
            return;
        }
        m_cPendingSwitch = 0;
        if (upper == u"D")
            m_bFlagD = true;
        else if (upper == u"R")
            m_bFlagR = true;
        return;
    }
    switch (m_cPendingSwitch) {
    case u'A': m_strSlotA = param; break;
    case u'B': m_strSlotB = param; break;
    case u'C': m_strSlotC = param; break;
    default:
        if (m_strSlotA.isEmpty())
            m_strSlotA = param;
        else if (m_strSlotC.isEmpty())
            m_strSlotC = param;
        break;
    }
    m_cPendingSwitch = 0;
}

void TessarCommandLineInfo::ParseArguments(const QStringList& arguments)
{
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        const bool last = i + 1 == arguments.size();
        // "-X..." is a switch with the text after the dash; "/X" only as a two-character token.
        // After -A, -B or -C an argument starting with "-" is that switch's value (a file
        // named "-plan.dxf").
        const bool dashSwitch = argument.size() >= 2 && argument[0] == u'-' && m_cPendingSwitch == 0;
        const bool slashSwitch = argument.size() == 2 && argument[0] == u'/';
        if (dashSwitch || slashSwitch)
            ParseParam(argument.mid(1), true, last);
        else
            ParseParam(argument, false, last);
    }
    if (m_cPendingSwitch != 0 && m_cMissingValue == 0)
        m_cMissingValue = m_cPendingSwitch;
}

QString CommandLineUsage()
{
    return QStringLiteral("Usage: Norvane -A INPUT -B OUTPUT-FOLDER -C OPTIONS.opt [-D|-R]");
}
