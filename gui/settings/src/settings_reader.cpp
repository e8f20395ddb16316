// Reading option files, the configuration file and the default files into the settings.
#include "settings/settings_reader.h"

#include "platform/messages.h"
#include "platform/numbers.h"
#include "settings/key_tables.h"
#include "settings/settings_globals.h"
#include "settings/settings_lines.h"

namespace settings {
namespace {

const QString kCurrentHeader = QStringLiteral("TRMX2010");

bool isListKey(Family family, int index)
{
    const MemberKind kind = KeyTable(family)[index].kind;
    return kind == MemberKind::List22 || kind == MemberKind::Table71 || kind == MemberKind::Table72 ||
           kind == MemberKind::Table73;
}

void reportUnread(const QString& text)
{
    platform::showMessage(text, QString(), platform::MessageIcon::Information);
}

// The line after the first line equal to marker, or -1.
qsizetype lineAfter(const QStringList& lines, const QString& marker)
{
    const qsizetype at = lines.indexOf(marker);
    return at < 0 ? -1 : at + 1;
}

}  // namespace

RvPairLookup::RvPairLookup(const QStringList& lines) : lines_(lines)
{
    for (qsizetype i = 1; i < lines.size(); i += 2) {
        if (!values_.contains(lines[i]))
            values_.insert(lines[i], i + 1);
    }
}

const QString* RvPairLookup::find(const QString& key) const
{
    static const QString empty;
    const auto it = values_.constFind(key);
    if (it == values_.constEnd())
        return nullptr;
    return it.value() < lines_.size() ? &lines_[it.value()] : &empty;
}

bool ReadRvFlag(const RvPairLookup& lookup, const QString& key)
{
    const QString* value = lookup.find(key);
    return value && *value == u"1";
}

QString ReadRvText(const RvPairLookup& lookup, const QString& key)
{
    const QString* value = lookup.find(key);
    return value ? *value : QString();
}

void ReadRvColourTable(const QStringList& lines, ColourTable& table)
{
    table.fill(-1);
    qsizetype at = lineAfter(lines, QStringLiteral("[RV-COLORTABLE]"));
    if (at < 0 || at >= lines.size())
        return;
    const int count = platform::textToInt(lines[at++]);
    for (int i = 0; i < count && i < kColourTableSize && at < lines.size(); ++i, ++at) {
        const int value = platform::textToInt(lines[at]);
        if (value >= 0 && value <= 256)
            table[i] = value;
    }
}

void ReadRvLayerTable(const QStringList& lines, QStringList& table)
{
    table.clear();
    qsizetype at = lineAfter(lines, QStringLiteral("[RV-LAYERTABLE]"));
    if (at < 0 || at >= lines.size())
        return;
    // A file of n lines cannot describe more than n rows.
    const qsizetype count = std::min<qsizetype>(std::max(platform::textToInt(lines[at++]), 0), lines.size());
    table.reserve(count);
    for (qsizetype i = 0; i < count; ++i, ++at)
        table.append(at < lines.size() ? lines[at] : QString());
}

void ReadRvOptions(ProgramOptions& options, const QStringList& lines, SettingsOwner owner)
{
    const bool currentHeader = !lines.isEmpty() && lines.first().startsWith(kCurrentHeader);
    const RvPairLookup lookup(lines);
    for (const ProgramOptionEntry& entry : ProgramOptionTable()) {
        const QString key = QString::fromLatin1(entry.key);
        switch (entry.kind) {
        case OptionKind::Switch: options.*entry.flag = ReadRvFlag(lookup, key); break;
        case OptionKind::Int: options.*entry.integer = platform::textToInt(ReadRvText(lookup, key)); break;
        case OptionKind::Text: {
            QString text = ReadRvText(lookup, key);
            if (text.isEmpty() && entry.text == &ProgramOptions::m_strRV_DGN_STYLE)
                text = QString::fromUtf8(entry.startValue);
            options.*entry.text = text;
            break;
        }
        case OptionKind::Number: {
            const QString text = ReadRvText(lookup, key);
            if (!text.isEmpty())
                options.*entry.number = platform::textToDouble(text);
            break;
        }
        case OptionKind::Secret:
            // The translation-service key lives in the secret store only: a key in a file is
            // never taken over.
            break;
        }
    }
    if (owner == SettingsOwner::Wizard) {
        options.g_bDXFfehler = true;
        options.g_bDWGfehler = true;
    }
    ReadRvColourTable(lines, options.colourTable);
    ReadRvLayerTable(lines, options.layerTable);
    if (!currentHeader) {
        for (const ProgramOptionEntry& entry : ProgramOptionTable()) {
            if (entry.oldHeaderValue)
                SetProgramOption(options, entry, QString::fromUtf8(entry.oldHeaderValue));
        }
        options.m_iTranslationLimit = 1048576;
        options.m_iTranslatedCount = 0;
    }
    DisplayScaleX = 1.0;
    DisplayScaleY = 1.0;
}

bool ReadRvOptions(ProgramOptions& options, const QString& path, SettingsOwner owner)
{
    QStringList lines;
    if (path.size() > kMaxPathLength || !LoadSettingsLines(path, lines))
        return false;
    ReadRvOptions(options, lines, owner);
    return true;
}

OptionFileKind ExamineOptionFile(const QString& path)
{
    QStringList lines;
    if (path.size() > kMaxPathLength || !LoadSettingsLines(path, lines))
        return OptionFileKind::Unreadable;
    const QString line1 = lines.value(0);
    const bool written = line1.startsWith(kCurrentHeader);
    const bool known = written || line1.contains(QStringLiteral("DXF20041")) ||
                       line1.contains(QStringLiteral("DXF20040")) || line1.contains(QStringLiteral("DXFRV")) ||
                       lines.value(1).contains(QStringLiteral("[RV-62-01]"));
    if (!known)
        return OptionFileKind::NotAnOptionFile;
    // The writer puts the program-wide block (target format and version among it) before the
    // colour and layer tables: a file cut short before them lost part of that block.
    if (written) {
        const qsizetype layers = lineAfter(lines, QStringLiteral("[RV-LAYERTABLE]"));
        if (lineAfter(lines, QStringLiteral("[RV-COLORTABLE]")) < 0 || layers < 0 || layers >= lines.size())
            return OptionFileKind::Incomplete;
        const int rows = platform::textToInt(lines[layers]);
        if (rows < 0 || layers + rows >= lines.size())
            return OptionFileKind::Incomplete;
    }
    return OptionFileKind::OptionFile;
}

int ReadSettingsFile(const SettingsTarget& target, const QString& path, bool report, SettingsSource source)
{
    const bool documentReports = report && target.owner == SettingsOwner::Document;
    if (path.size() > kMaxPathLength) {
        if (documentReports)
            reportUnread(QStringLiteral("Der Pfad ist zu lang (höchstens %1 Zeichen): ").arg(kMaxPathLength) + path);
        return 0;
    }
    QStringList lines;
    if (!LoadSettingsLines(path, lines)) {
        if (documentReports)
            reportUnread(QStringLiteral("Datei ") + path + QStringLiteral(" nicht gefunden !"));
        return 0;
    }

    const bool optionFile = path.contains(QStringLiteral(".opt"));
    if (optionFile)
        ReadRvOptions(target.options, lines, target.owner);

    const QString line1 = lines.value(0);
    if (line1.size() >= 3 && line1[2] == u'2')
        g_bSettingsFormat2 = true;

    bool olderHeader = false;
    bool rvFormat = false;
    if (optionFile) {
        if (line1.contains(QStringLiteral("DXF20041")) || line1.contains(QStringLiteral("DXF20040")))
            olderHeader = true;
        else if (line1.contains(QStringLiteral("DXFRV")))
            rvFormat = true;
        if (lines.value(1).contains(QStringLiteral("[RV-62-01]"))) {
            rvFormat = true;
            olderHeader = false;
        }
    }

    KeyExchange exchange(target.record, target.owner);
    exchange.setCurrentLayoutFile(rvFormat && line1.startsWith(kCurrentHeader));

    LineCursor reader(lines, (olderHeader || rvFormat) ? 1 : 0);
    QString line;
    QString value;
    while (reader.ReadLine(line)) {
        const auto family = FindFamilyPrefix(line);
        if (!family)
            continue;
        if (!rvFormat && !IsSettingsKeyAllowed(line))
            continue;
        const auto index = FindKeyIndex(*family, line);
        if (!index)
            continue;
        if (isListKey(*family, *index)) {
            exchange.ExchangeKey(*family, *index, &reader, QString(), nullptr, kSetMode);
            continue;
        }
        reader.ReadLine(value);
        if (source == SettingsSource::OptionFile && IsProgramPathKey(*family, *index))
            continue;  // the value line goes with its key
        exchange.ExchangeKey(*family, *index, nullptr, value, nullptr, kSetMode);
    }
    return 1;
}

}  // namespace settings
