#pragma once
// Reading option files, the configuration file and the default files into the settings: the
// program-wide block of an option file into the program-wide options, the family keys into the
// settings record of the document or of the wizard.
#include <QHash>
#include <QString>
#include <QStringList>

#include "settings/conversion_settings.h"
#include "settings/key_exchange.h"
#include "settings/program_options.h"

namespace settings {

// What a file is read into.
struct SettingsTarget {
    SConversionSettings& record;
    ProgramOptions& options;
    SettingsOwner owner = SettingsOwner::Document;
};

// Where a file comes from. Only the configuration file (and its defaults file config.def) sets
// the temp folder and the program paths; an option file loaded from anywhere else never does.
enum class SettingsSource { OptionFile, ConfigurationFile };

// Reads the file into the target: 1 when it was read, 0 when it cannot be opened (or its path is
// longer than kMaxPathLength), and then nothing has changed. A path containing ".opt" has its
// program-wide block read too. report: the document shows why a file was not read.
int ReadSettingsFile(const SettingsTarget& target, const QString& path, bool report = false,
                     SettingsSource source = SettingsSource::OptionFile);

// What a file is for the option-file readers, before anything is read from it.
enum class OptionFileKind {
    Unreadable,       // it cannot be opened
    NotAnOptionFile,  // it carries none of the option files' headers (plain text, other data, empty)
    Incomplete,       // the writer's header, but the file ends before the writer's tables
    OptionFile,
};
OptionFileKind ExamineOptionFile(const QString& path);

// Reads the program-wide block, the colour table and the layer table of an option file. False
// when the file cannot be opened; then nothing has changed.
bool ReadRvOptions(ProgramOptions& options, const QString& path,
                   SettingsOwner owner = SettingsOwner::Document);
// The same on the lines of a file already read.
void ReadRvOptions(ProgramOptions& options, const QStringList& lines, SettingsOwner owner);

// The program-wide lookups: the pairs of lines (key line, value line) from line 2 to the end of
// the file; the first pair whose key line equals the key counts.
class RvPairLookup {
public:
    explicit RvPairLookup(const QStringList& lines);
    // The value line, or none when no pair has the key.
    const QString* find(const QString& key) const;

private:
    const QStringList& lines_;
    QHash<QString, qsizetype> values_;
};
bool ReadRvFlag(const RvPairLookup& lookup, const QString& key);
QString ReadRvText(const RvPairLookup& lookup, const QString& key);

// "[RV-COLORTABLE]": all entries -1, then at most 257 entries from the file; an entry outside
// 0..256 stays -1.
void ReadRvColourTable(const QStringList& lines, ColourTable& table);
// "[RV-LAYERTABLE]": the count and that many rows; rows missing at the end of the file read as
// empty rows, and the count is bounded by the number of lines in the file.
void ReadRvLayerTable(const QStringList& lines, QStringList& table);

}  // namespace settings
