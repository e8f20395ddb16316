// The seven key tables of the settings record and the lookups over them.
#include "settings/key_tables.h"

#include <QHash>
#include <QStringList>

namespace settings {
namespace {

using S = SConversionSettings;

#define NORVANE_KEY(name) "[IDC_" #name "]"
#define ROW_SWITCH(name) KeyEntry{.key = NORVANE_KEY(name), .kind = MemberKind::Switch, .flag = &S::m_b##name},
#define ROW_TEXT(name) KeyEntry{.key = NORVANE_KEY(name), .kind = MemberKind::Text, .text = &S::m_str##name},
#define ROW_INT32(name) KeyEntry{.key = NORVANE_KEY(name), .kind = MemberKind::Int32, .int32 = &S::m_i##name},
#define ROW_DOUBLE(name) KeyEntry{.key = NORVANE_KEY(name), .kind = MemberKind::Double, .number = &S::m_d##name},
#define ROW_CHOICE(name, group, val) \
    KeyEntry{.key = NORVANE_KEY(name), .kind = MemberKind::Choice, .choice = &S::m_n##group, .value = val},
#define ROW_NOMEMBER(name) KeyEntry{.key = NORVANE_KEY(name), .kind = MemberKind::None},
#define ROW_LIST(name, listKind) KeyEntry{.key = NORVANE_KEY(name), .kind = MemberKind::listKind},

const KeyEntry kTG[] = {NORVANE_TG_KEYS(ROW_SWITCH, ROW_CHOICE, ROW_TEXT, ROW_INT32)};
const KeyEntry kRD[] = {NORVANE_RD_KEYS(ROW_CHOICE, ROW_NOMEMBER)};
const KeyEntry kEB[] = {NORVANE_EB_KEYS(ROW_TEXT, ROW_NOMEMBER, ROW_DOUBLE)};
const KeyEntry kCL[] = {NORVANE_CL_KEYS(ROW_TEXT)};
const KeyEntry kTX[] = {NORVANE_TX_KEYS(ROW_TEXT)};
const KeyEntry kLB[] = {NORVANE_LB_KEYS(ROW_TEXT, ROW_LIST)};
const KeyEntry kPC[] = {NORVANE_PC_KEYS(ROW_TEXT)};

// Index ranges (first, last) of the configuration keys and of the program-path keys.
struct Range {
    Family family;
    int first;
    int last;
};
constexpr Range kConfigurationRanges[] = {
    {Family::TG, 12, 16}, {Family::TG, 146, 149}, {Family::TG, 159, 159}, {Family::RD, 8, 22},
    {Family::EB, 7, 21},  {Family::TX, 1, 1},     {Family::LB, 2, 2},
};

const char* const kProgramPathKeys[] = {"[IDC_EBK25_3]", "[IDC_EBK25_4]", "[IDC_EBK25_5]",
                                        "[IDC_EBK27_1]"};

// A family's keys as texts, with an index from whole key to position.
struct KeyLookup {
    QStringList keys;
    QHash<QString, int> exact;
};

const KeyLookup& lookup(Family family)
{
    static const std::array<KeyLookup, 7> lookups = [] {
        std::array<KeyLookup, 7> all;
        for (Family f : kFamilies) {
            KeyLookup& l = all[static_cast<int>(f)];
            for (const KeyEntry& e : KeyTable(f)) {
                const QString key = QString::fromLatin1(e.key);
                l.exact.insert(key, l.keys.size());
                l.keys.append(key);
            }
        }
        return all;
    }();
    return lookups[static_cast<int>(family)];
}

}  // namespace

const std::array<const char*, 20> kExcludedKeys = {
    "[IDC_TGK95_11]", "[IDC_TGK95_12]", "[IDC_TGK95_21]", "[IDC_TGK97]",
    "[IDC_MULTI]",    "[IDC_TGK56_11]", "[IDC_TGK32_CHANGE_DBLOCK_NAMES]",
    "[IDC_TGK33_6]",  "[IDC_TGK35_12]", "[IDC_TGK31_9]",  "[IDC_TGK44_31]", "[IDC_TGK51_4]",
    "[IDC_TGK53_13]", "[IDC_TGK56_3]",  "[IDC_TGK57_6]",  "[IDC_TGK57_1]",  "[IDC_TGK61_2]",
    "[IDC_TGK62_22]", "[IDC_TGK64_2]",  "[IDC_TGK64_1]",
};

std::span<const KeyEntry> KeyTable(Family family)
{
    switch (family) {
    case Family::CL: return kCL;
    case Family::TG: return kTG;
    case Family::RD: return kRD;
    case Family::EB: return kEB;
    case Family::TX: return kTX;
    case Family::LB: return kLB;
    case Family::PC: return kPC;
    }
    return {};
}

constexpr QLatin1StringView kPrefixes[] = {
    QLatin1StringView("[IDC_CL"), QLatin1StringView("[IDC_TG"), QLatin1StringView("[IDC_RD"),
    QLatin1StringView("[IDC_EB"), QLatin1StringView("[IDC_TX"), QLatin1StringView("[IDC_LB"),
    QLatin1StringView("[IDC_PC")};

QString FamilyPrefix(Family family) { return kPrefixes[static_cast<int>(family)]; }

std::optional<Family> FindFamilyPrefix(const QString& line)
{
    if (!line.contains(QLatin1StringView("[IDC_")))
        return std::nullopt;
    for (Family f : kFamilies) {
        if (line.contains(kPrefixes[static_cast<int>(f)]))
            return f;
    }
    return std::nullopt;
}

std::optional<int> FindKeyIndex(Family family, const QString& line)
{
    const KeyLookup& l = lookup(family);
    // A whole key is its own first match: no key begins with another key.
    if (auto it = l.exact.constFind(line); it != l.exact.constEnd())
        return it.value();
    for (int i = 0; i < l.keys.size(); ++i) {
        if (l.keys[i].startsWith(line))
            return i;
    }
    return std::nullopt;
}

bool IsSettingsKeyAllowed(const QString& keyLine)
{
    if (keyLine.isEmpty())
        return true;
    for (const char* excluded : kExcludedKeys) {
        if (keyLine.compare(QLatin1String(excluded), Qt::CaseInsensitive) == 0)
            return false;
    }
    return true;
}

bool IsConfigurationKey(Family family, int index)
{
    for (const Range& r : kConfigurationRanges) {
        if (r.family == family && index >= r.first && index <= r.last)
            return true;
    }
    return false;
}

bool IsProgramPathKey(Family family, int index)
{
    if (family != Family::EB || index < 0 || index >= static_cast<int>(KeyTable(family).size()))
        return false;
    const char* key = KeyTable(family)[index].key;
    for (const char* pathKey : kProgramPathKeys) {
        if (qstrcmp(key, pathKey) == 0)
            return true;
    }
    return false;
}

}  // namespace settings
