#pragma once
// The GUI program's command line: slot A (batch input), slot B (target folder), slot C (settings
// file) and the flags D and R. Switches are "-X" or "/X" with exactly one letter; "/X" counts only
// as a whole two-character argument, so an absolute path is never taken for a switch. The
// argument after -A, -B or -C is that switch's value, also when it starts with "-".
#include <QString>
#include <QStringList>

class TessarCommandLineInfo {
public:
    // One argument; isFlag: a switch whose "-" or "/" has been removed.
    void ParseParam(const QString& param, bool isFlag, bool isLast);
    // Every argument after the program name.
    void ParseArguments(const QStringList& arguments);

    QString m_strSlotA;
    QString m_strSlotB;
    QString m_strSlotC;
    char16_t m_cPendingSwitch = 0;
    bool m_bFlagD = false;
    bool m_bFlagR = false;
    // The first of A, B and C given without a value (at the end, or before a "/X" switch); 0
    // when every one has its value.
    char16_t m_cMissingValue = 0;
};

// The line that shows how the batch run is called.
QString CommandLineUsage();
