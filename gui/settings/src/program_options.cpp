// The program-wide options: the values of the "[RV-", "[LO-", "[2008-", "[g_bk27", "[2010-" and
// "[2012-" keys, the colour table and the layer table.
#include "settings/program_options.h"

#include "platform/numbers.h"

namespace settings {
namespace {

using P = ProgramOptions;

#define NORVANE_OPTION_ROW(kind, key, member, start, old) NORVANE_OPTION_ROW_##kind(key, member, start, old)
#define NORVANE_OPTION_ROW_Switch(k, member, start, old) \
    ProgramOptionEntry{OptionKind::Switch, k, &P::member, nullptr, nullptr, nullptr, start, old},
#define NORVANE_OPTION_ROW_Text(k, member, start, old) \
    ProgramOptionEntry{OptionKind::Text, k, nullptr, &P::member, nullptr, nullptr, start, old},
#define NORVANE_OPTION_ROW_Int(k, member, start, old) \
    ProgramOptionEntry{OptionKind::Int, k, nullptr, nullptr, &P::member, nullptr, start, old},
#define NORVANE_OPTION_ROW_Number(k, member, start, old) \
    ProgramOptionEntry{OptionKind::Number, k, nullptr, nullptr, nullptr, &P::member, start, old},
#define NORVANE_OPTION_ROW_SECRET(k) \
    ProgramOptionEntry{OptionKind::Secret, k, nullptr, nullptr, nullptr, nullptr, "", nullptr},

const ProgramOptionEntry kOptions[] = {
    NORVANE_PROGRAM_OPTIONS(NORVANE_OPTION_ROW, NORVANE_OPTION_ROW_SECRET)};

}  // namespace

ProgramOptions::ProgramOptions()
{
    for (const ProgramOptionEntry& entry : kOptions)
        SetProgramOption(*this, entry, QString::fromUtf8(entry.startValue));
    colourTable.fill(-1);
}

std::span<const ProgramOptionEntry> ProgramOptionTable() { return kOptions; }

void SetProgramOption(ProgramOptions& options, const ProgramOptionEntry& entry, const QString& text)
{
    switch (entry.kind) {
    case OptionKind::Switch: options.*entry.flag = (text == u"1"); break;
    case OptionKind::Text: options.*entry.text = text; break;
    case OptionKind::Int: options.*entry.integer = platform::textToInt(text); break;
    case OptionKind::Number: options.*entry.number = platform::textToDouble(text); break;
    case OptionKind::Secret: break;
    }
}

QString ProgramOptionText(const ProgramOptions& options, const ProgramOptionEntry& entry)
{
    switch (entry.kind) {
    case OptionKind::Switch: return options.*entry.flag ? QStringLiteral("1") : QStringLiteral("0");
    case OptionKind::Text: return options.*entry.text;
    case OptionKind::Int: return platform::formatInt("%d", options.*entry.integer);
    case OptionKind::Number: return platform::formatDouble("%f", options.*entry.number);
    case OptionKind::Secret: return QString();
    }
    return QString();
}

ProgramOptions& programOptions()
{
    static ProgramOptions options;
    return options;
}

}  // namespace settings
