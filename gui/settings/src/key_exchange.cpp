// The key accessors: per key family, setting a member of the settings record from a value text
// or writing its key and value lines to a file.
#include "settings/key_exchange.h"

#include <QLocale>

#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "settings/settings_globals.h"
#include "settings/settings_lines.h"

namespace settings {
namespace {

using S = SConversionSettings;

const QString kOn = QStringLiteral("1");

bool isClosingBracket(QChar c) { return c == u')' || c == u']' || c == u'}'; }

QString leftTrimmed(const QString& text)
{
    int i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    return text.mid(i);
}

}  // namespace

Row71 ParseRow71(const QString& line)
{
    if (line.isEmpty())
        return {};
    qsizetype cut = line.indexOf(QStringLiteral(" &"));
    if (cut < 0 || cut > line.size() - 1)
        cut = line.size() - 1;
    return {line.left(cut).trimmed(), line.mid(cut).trimmed()};
}

Row72 ParseRow72(const QString& line)
{
    const QString trimmed = line.trimmed();
    QString remainder = trimmed;
    for (;;) {
        qsizetype bracket = -1;
        for (qsizetype i = 0; i < remainder.size(); ++i) {
            if (isClosingBracket(remainder[i])) {
                bracket = i;
                break;
            }
        }
        if (bracket < 0)
            break;
        remainder = leftTrimmed(remainder.mid(bracket + 1));
        if (remainder.startsWith(u'('))
            break;
    }
    return {trimmed.left(trimmed.size() - remainder.size()).trimmed(), remainder.trimmed()};
}

Row73 ParseRow73(const QString& line)
{
    Row73 row;
    const qsizetype blank = line.indexOf(u' ');
    if (blank < 0) {
        row.oldFont = line.trimmed();
        return row;
    }
    row.oldFont = line.left(blank).trimmed();
    qsizetype start = blank;
    while (start < line.size() && line[start] == u' ')
        ++start;
    qsizetype end = start;
    while (end < line.size() && line[end] != u' ' && line[end] != u'*')
        ++end;
    row.newFont = line.mid(start, end - start).trimmed();
    const qsizetype star = line.indexOf(u'*', end);
    if (star >= 0)
        row.scale = line.mid(star + 1).trimmed();
    return row;
}

QString FormatEditNumber(double value)
{
    const QString fixed = platform::formatDouble("%.4f", value);
    if (platform::textToDouble(fixed) == value)
        return fixed;
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

void KeyExchange::ExchangeKeyCL(int index, const QString& value, platform::TextFileWriter* file, int mode)
{
    ExchangeKey(Family::CL, index, nullptr, value, file, mode);
}
void KeyExchange::ExchangeKeyTG(int index, const QString& value, platform::TextFileWriter* file, int mode)
{
    ExchangeKey(Family::TG, index, nullptr, value, file, mode);
}
void KeyExchange::ExchangeKeyRD(int index, const QString& value, platform::TextFileWriter* file, int mode)
{
    ExchangeKey(Family::RD, index, nullptr, value, file, mode);
}
void KeyExchange::ExchangeKeyEB(int index, const QString& value, platform::TextFileWriter* file, int mode)
{
    ExchangeKey(Family::EB, index, nullptr, value, file, mode);
}
void KeyExchange::ExchangeKeyTX(int index, const QString& value, platform::TextFileWriter* file, int mode)
{
    ExchangeKey(Family::TX, index, nullptr, value, file, mode);
}
void KeyExchange::ExchangeKeyPC(int index, const QString& value, platform::TextFileWriter* file, int mode)
{
    ExchangeKey(Family::PC, index, nullptr, value, file, mode);
}
void KeyExchange::ExchangeKeyLB(int index, LineCursor* reader, const QString& value,
                                platform::TextFileWriter* file, int mode)
{
    ExchangeKey(Family::LB, index, reader, value, file, mode);
}

void KeyExchange::ExchangeKey(Family family, int index, LineCursor* reader, const QString& value,
                              platform::TextFileWriter* file, int mode)
{
    const auto table = KeyTable(family);
    if (index < 0 || index >= static_cast<int>(table.size()))
        return;
    const KeyEntry& entry = table[index];
    if (entry.kind == MemberKind::None)
        return;
    if (mode == kSetMode)
        set(entry, reader, value);
    else if (mode == kWriteMode && file)
        write(entry, *file);
}

void KeyExchange::set(const KeyEntry& entry, LineCursor* reader, const QString& value)
{
    switch (entry.kind) {
    case MemberKind::None: break;
    case MemberKind::Switch: setSwitch(entry, value); break;
    case MemberKind::Choice:
        if (value == kOn)
            record_.*entry.choice = entry.value;
        break;
    case MemberKind::Text:
        record_.*entry.text = value;
        if (entry.text == &S::m_strEBK25_3)
            applyTempFolderRule();
        break;
    case MemberKind::Int32: record_.*entry.int32 = (value == kOn) ? 1 : 0; break;
    case MemberKind::Double: record_.*entry.number = platform::textToDouble(value); break;
    case MemberKind::List22:
    case MemberKind::Table71:
    case MemberKind::Table72:
    case MemberKind::Table73: readList(entry.kind, reader); break;
    }
}

void KeyExchange::setSwitch(const KeyEntry& entry, const QString& value)
{
    const bool on = (value == kOn);
    const bool mapped = owner_ == SettingsOwner::Document;
    // In the older layout "[IDC_TGK44_31]" stood for what "[IDC_TGK51_4]" is now.
    const bool currentLayout = g_bSettingsFormat2 || currentLayoutFile_;
    if (mapped && entry.flag == &S::m_bTGK44_31) {
        if (on && !currentLayout) {
            record_.m_bTGK51_4 = true;
            record_.m_bTGK44_31 = false;
        } else {
            record_.m_bTGK44_31 = on;
        }
        return;
    }
    if (mapped && entry.flag == &S::m_bTGK51_4) {
        if (on || currentLayout)
            record_.m_bTGK51_4 = on;
        return;
    }
    record_.*entry.flag = on;
}

void KeyExchange::readList(MemberKind kind, LineCursor* reader)
{
    S& r = record_;
    switch (kind) {
    case MemberKind::List22: r.m_arrLBK22_SSELECT.clear(); break;
    case MemberKind::Table71:
        r.m_arrLBK71_Old.clear();
        r.m_arrLBK71_New.clear();
        break;
    case MemberKind::Table72:
        r.m_arrLBK72_Old.clear();
        r.m_arrLBK72_New.clear();
        break;
    case MemberKind::Table73:
        r.m_arrLBK73_OldFont.clear();
        r.m_arrLBK73_NewFont.clear();
        r.m_arrLBK73_Scale.clear();
        break;
    default: return;
    }
    if (!reader)
        return;
    QString line;
    while (reader->ReadLine(line)) {
        if (line.startsWith(u'@'))
            break;
        if (kind == MemberKind::List22) {
            r.m_arrLBK22_SSELECT.append(line);
            continue;
        }
        if (line.startsWith(u';'))
            continue;
        line.replace(u'\t', u' ');
        if (kind == MemberKind::Table71) {
            Row71 row = ParseRow71(line);
            r.m_arrLBK71_Old.append(row.oldValue);
            r.m_arrLBK71_New.append(row.newValue);
        } else if (kind == MemberKind::Table72) {
            Row72 row = ParseRow72(line);
            r.m_arrLBK72_Old.append(row.oldText);
            r.m_arrLBK72_New.append(row.newText);
        } else {
            Row73 row = ParseRow73(line);
            r.m_arrLBK73_OldFont.append(row.oldFont);
            r.m_arrLBK73_NewFont.append(row.newFont);
            r.m_arrLBK73_Scale.append(row.scale);
        }
    }
}

void KeyExchange::write(const KeyEntry& entry, platform::TextFileWriter& file)
{
    QString out = QLatin1String(entry.key) + u'\n';
    switch (entry.kind) {
    case MemberKind::None: return;
    case MemberKind::Switch: out += (record_.*entry.flag ? u"1\n" : u"0\n"); break;
    case MemberKind::Choice: out += (record_.*entry.choice == entry.value ? u"1\n" : u"0\n"); break;
    case MemberKind::Text: out += record_.*entry.text + u'\n'; break;
    case MemberKind::Int32: out += (record_.*entry.int32 != 0 ? u"1\n" : u"0\n"); break;
    case MemberKind::Double: out += FormatEditNumber(record_.*entry.number) + u'\n'; break;
    case MemberKind::List22:
    case MemberKind::Table71:
    case MemberKind::Table72:
    case MemberKind::Table73: writeList(entry.kind, out); break;
    }
    file.write(out);
    if (entry.kind == MemberKind::Text && entry.text == &S::m_strEBK25_3)
        applyTempFolderRule();
}

void KeyExchange::writeList(MemberKind kind, QString& out) const
{
    const S& r = record_;
    auto rows = [](const QStringList& a, const QStringList& b) { return std::min(a.size(), b.size()); };
    switch (kind) {
    case MemberKind::List22:
        for (const QString& entry : r.m_arrLBK22_SSELECT)
            out += entry + u'\n';
        break;
    case MemberKind::Table71:
        for (qsizetype i = 0, n = rows(r.m_arrLBK71_Old, r.m_arrLBK71_New); i < n; ++i)
            out += r.m_arrLBK71_Old[i] + u'\t' + r.m_arrLBK71_New[i] + u'\n';
        break;
    case MemberKind::Table72:
        for (qsizetype i = 0, n = rows(r.m_arrLBK72_Old, r.m_arrLBK72_New); i < n; ++i)
            out += r.m_arrLBK72_Old[i] + u' ' + r.m_arrLBK72_New[i] + u'\n';
        break;
    case MemberKind::Table73: {
        const qsizetype n = std::min(rows(r.m_arrLBK73_OldFont, r.m_arrLBK73_NewFont), r.m_arrLBK73_Scale.size());
        for (qsizetype i = 0; i < n; ++i)
            out += r.m_arrLBK73_OldFont[i] + u' ' + r.m_arrLBK73_NewFont[i] + u'*' + r.m_arrLBK73_Scale[i] + u'\n';
        if (r.m_bTGK73_DIFFERENT && !r.m_strEBK73_DIFFONT.isEmpty() && !r.m_strEBK73_DIFSCALA.isEmpty())
            out += QStringLiteral("* ") + r.m_strEBK73_DIFFONT + u'*' + r.m_strEBK73_DIFSCALA + u'\n';
        break;
    }
    default: return;
    }
    // "@" always ends its line, so the line after a list is never glued to it.
    out += u"@\n";
}

void KeyExchange::applyTempFolderRule()
{
    QString& member = record_.m_strEBK25_3;
    if (member.isEmpty())
        member = GetTempFolder();
    g_strTempFolder = member;
    if (g_strTempFolder.isEmpty())
        g_strTempFolder = g_szProgramFolder;
    g_strTempFolder = platform::withTrailingSeparator(g_strTempFolder);
}

}  // namespace settings
