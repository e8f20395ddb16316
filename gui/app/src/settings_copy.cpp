// Copying named settings between two settings records.
#include "app/settings_copy.h"

#include <QSet>

#include <functional>

namespace appsettings {
namespace {

using settings::Family;
using settings::KeyEntry;
using settings::MemberKind;

QString nameOf(const KeyEntry& entry)
{
    // "[IDC_TGK33_1]" -> "TGK33_1"
    const QString key = QLatin1String(entry.key);
    // The 5 skips "[IDC_" and the 6 also counts the closing bracket: 13 characters leave 7. The
    // form is not checked, so every key in the tables must have it.
    return key.mid(5, key.size() - 6);
}

// Appends the matching entries in family and table order. Entries without a key or a member are
// passed over, yet still count in the index, so it stays the position in the table. The address of
// an entry identifies it in seen and is kept in the KeyRef, so the tables must outlive the
// references.
void addMatching(std::vector<KeyRef>& keys, QSet<const KeyEntry*>& seen, const std::function<bool(const QString&)>& match)
{
    for (Family family : settings::kFamilies) {
        const auto table = settings::KeyTable(family);
        for (int i = 0; i < int(table.size()); ++i) {
            const KeyEntry& entry = table[i];
            if (!entry.key || entry.kind == MemberKind::None || seen.contains(&entry) || !match(nameOf(entry)))
                continue;
            seen.insert(&entry);
            keys.push_back(KeyRef{family, i, &entry});
        }
    }
}

// Copies a table's parallel columns, leaving out the rows whose first column is empty.
void copyRows(const std::vector<const QStringList*>& from, const std::vector<QStringList*>& to, Rows rows)
{
    // The targets are emptied before the sources are read, so both sides must be different lists;
    // copying a record onto itself would lose its rows.
    for (QStringList* column : to)
        column->clear();
    // The first column sets the number of rows. A shorter column is filled up with empty texts by
    // value(), and surplus entries of a longer one are left out.
    const QStringList& first = *from.front();
    for (qsizetype row = 0; row < first.size(); ++row) {
        if (rows == Rows::DropEmptyOld && first[row].isEmpty())
            continue;
        for (std::size_t c = 0; c < from.size(); ++c)
            to[c]->append(from[c]->value(row));
    }
}

}  // namespace

// Turns a list parted by blanks into key references, in the order of its tokens. A token is a
// name, a stem with a star or a number range. The shared set keeps a key from appearing twice when
// tokens overlap, and a token that matches nothing is passed over silently.
std::vector<KeyRef> KeysOf(const char* keyList)
{
    std::vector<KeyRef> keys;
    QSet<const KeyEntry*> seen;
    for (const QString& token : QString::fromLatin1(keyList).split(u' ', Qt::SkipEmptyParts)) {
        if (token.endsWith(u'*')) {
            const QString stem = token.chopped(1);
            addMatching(keys, seen, [&](const QString& name) { return name.startsWith(stem); });
            continue;
        }
        const qsizetype dash = token.lastIndexOf(u'-');
        const qsizetype underscore = token.lastIndexOf(u'_');
        // The dash must follow the underscore for a range. "TGK31_1-9" gives the stem "TGK31_" and
        // the numbers 1 to 9. Each name is compared in full, so "TGK31_1" does not also take
        // "TGK31_10".
        if (dash > underscore && underscore > 0) {
            const QString stem = token.left(underscore + 1);
            const int low = token.mid(underscore + 1, dash - underscore - 1).toInt();
            const int high = token.mid(dash + 1).toInt();
            for (int n = low; n <= high; ++n) {
                const QString name = stem + QString::number(n);
                addMatching(keys, seen, [&](const QString& candidate) { return candidate == name; });
            }
            continue;
        }
        addMatching(keys, seen, [&](const QString& name) { return name == token; });
    }
    return keys;
}

void CopyKey(const KeyRef& key, const SConversionSettings& from, SConversionSettings& to, Rows rows)
{
    const KeyEntry& e = *key.entry;
    // The kind decides which member pointer of the entry is used. The file list and the three
    // tables are reached by their fixed members instead, and rows matters only for the tables.
    switch (e.kind) {
    case MemberKind::None: break;
    case MemberKind::Switch: to.*e.flag = from.*e.flag; break;
    case MemberKind::Choice: to.*e.choice = from.*e.choice; break;
    case MemberKind::Text: to.*e.text = from.*e.text; break;
    case MemberKind::Int32: to.*e.int32 = from.*e.int32; break;
    case MemberKind::Double: to.*e.number = from.*e.number; break;
    case MemberKind::List22: to.m_arrLBK22_SSELECT = from.m_arrLBK22_SSELECT; break;
    case MemberKind::Table71:
        copyRows({&from.m_arrLBK71_Old, &from.m_arrLBK71_New}, {&to.m_arrLBK71_Old, &to.m_arrLBK71_New}, rows);
        break;
    case MemberKind::Table72:
        copyRows({&from.m_arrLBK72_Old, &from.m_arrLBK72_New}, {&to.m_arrLBK72_Old, &to.m_arrLBK72_New}, rows);
        break;
    case MemberKind::Table73:
        copyRows({&from.m_arrLBK73_OldFont, &from.m_arrLBK73_NewFont, &from.m_arrLBK73_Scale},
                 {&to.m_arrLBK73_OldFont, &to.m_arrLBK73_NewFont, &to.m_arrLBK73_Scale}, rows);
        break;
    }
}

void CopyKeys(const std::vector<KeyRef>& keys, const SConversionSettings& from, SConversionSettings& to, Rows rows)
{
    for (const KeyRef& key : keys)
        CopyKey(key, from, to, rows);
}

void CopyKeys(const char* keyList, const SConversionSettings& from, SConversionSettings& to, Rows rows)
{
    CopyKeys(KeysOf(keyList), from, to, rows);
}

void ClearKeys(const char* keyList, SConversionSettings& record)
{
    // Clearing means copying from a default-constructed record, so each named key gets the value a
    // new record has.
    static const SConversionSettings empty;
    CopyKeys(keyList, empty, record);
}

QStringList MergeNamesCaseInsensitive(const QStringList& first, const QStringList& second)
{
    // Names of the first list keep their order and spelling. "Arial" merged with "ARIAL" and
    // "Romans" gives "Arial", "Romans".
    QStringList merged = first;
    QSet<QString> known;
    for (const QString& name : first)
        known.insert(name.toCaseFolded());
    for (const QString& name : second)
        if (!known.contains(name.toCaseFolded()))
            merged << name;
    return merged;
}

std::vector<KeyRef> AllKeys()
{
    std::vector<KeyRef> keys;
    QSet<const KeyEntry*> seen;
    addMatching(keys, seen, [](const QString&) { return true; });
    return keys;
}

}  // namespace appsettings
