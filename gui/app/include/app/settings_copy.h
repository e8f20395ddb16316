#pragma once
// Copying named settings between two settings records. A key list is a text of tokens separated
// by blanks, each naming keys without "[IDC_" and "]": "TGK33_1" one key, "TGK31_1-9" the keys
// TGK31_1 to TGK31_9, "TGK32_*" every key whose name begins with "TGK32_". A radio key (or one of
// the pair "[IDC_TGK28_DWG]"/"[IDC_TGK28_USER]") stands for its whole group.
#include <QString>
#include <QStringList>

#include <vector>

#include "settings/conversion_settings.h"
#include "settings/key_tables.h"

namespace appsettings {

struct KeyRef {
    settings::Family family;
    int index;
    const settings::KeyEntry* entry;
};

// The keys a key list names, each once, in the order of the list; unknown names are left out.
std::vector<KeyRef> KeysOf(const char* keyList);

// How a table comes back: whole, or without the rows whose first column is empty.
enum class Rows { All, DropEmptyOld };

// Copies each key's value from one record to the other.
void CopyKey(const KeyRef& key, const SConversionSettings& from, SConversionSettings& to, Rows rows = Rows::All);
void CopyKeys(const std::vector<KeyRef>& keys, const SConversionSettings& from, SConversionSettings& to,
              Rows rows = Rows::All);
void CopyKeys(const char* keyList, const SConversionSettings& from, SConversionSettings& to, Rows rows = Rows::All);
// Switches off (and empties) the keys of the list.
void ClearKeys(const char* keyList, SConversionSettings& record);

// The entries of first, then those of second that equal no entry of first (case ignored).
QStringList MergeNamesCaseInsensitive(const QStringList& first, const QStringList& second);

// Every key of every family, each once.
std::vector<KeyRef> AllKeys();

}  // namespace appsettings
