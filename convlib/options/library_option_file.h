#pragma once
// The library option file ZelTempOpt.op4 in the work folder: UTF-16 text of line pairs from its
// very first line, a key line and a value line. Single values use the key "[" + name + "]"; the
// lists use the key forms of their entries (library_options.h). Keys are compared exactly and
// case-sensitively with the whole key line; a key that stands twice counts with its first
// occurrence; a last key line without a value line has an empty value.
//
// The file carries the PDF and signature passwords as plain lines (the PDF module reads the same
// file), so it is created owner-only and deleted when the run that read it ends.
#include "options/library_options.h"

#include <QHash>
#include <QString>
#include <QStringList>

inline constexpr char16_t kLibraryOptionFileName[] = u"ZelTempOpt.op4";
// What a lookup of a missing integer key gives.
inline constexpr int kMissingOptionInteger = -9999;

// The library option file of a work folder: work folder + "ZelTempOpt.op4".
QString VersionOptionFilePath(const QString& workFolder);

// An opened library option file: its line pairs, indexed once so that a lookup does not rescan
// the file.
class VersionOptionFile {
public:
    // Reads the file (UTF-16LE unless a byte-order mark says otherwise); false when it cannot be
    // opened.
    bool open(const QString& path);
    // The value line of the key, or nullptr when no key line equals the key.
    const QString* find(const QString& key) const;
    // The number of characters read: no list of the file can hold more elements than this.
    qsizetype size() const { return m_size; }

private:
    QHash<QString, QString> m_values;
    qsizetype m_size = 0;
};

// Typed lookups. A missing key gives false, 0.0, -9999 and an empty text. A switch is on only
// when its value line is exactly "1"; numbers are read like atoi/atof in the C locale (leading
// blanks skipped, the leading number taken, 0 when there is none); texts are taken untrimmed.
bool ReadOptionBool(const VersionOptionFile& file, const QString& key);
double ReadOptionDouble(const VersionOptionFile& file, const QString& key);
int ReadOptionInt(const VersionOptionFile& file, const QString& key);
QString ReadOptionString(const VersionOptionFile& file, const QString& key);

// What the reader found wanting. A missing key still gives the value of its type above; a run
// should refuse to go on when missingRequiredKeys is not empty (without "[g_iOutputFormat]" the
// job mode would be -9999, a run that does nothing).
struct VersionOptionFileReport {
    QStringList missingKeys;          // keys of single values and list counts, in reading order
    QStringList missingRequiredKeys;  // those of them flagged Required
    QStringList listProblems;         // lists whose elements were missing or whose count was cut
};

// Opens the file and reads every key of the entry table into the store: single values by their
// typed lookup; the text lists emptied and rebuilt from their count (a text, trimmed, read like
// atoi) and element keys; the integer and number lists appended to (when the count is above 0;
// a missing element appends -9999 or 0.0). Counts are bounded by the size of the file. False
// when the file cannot be opened; the store is then unchanged.
bool ReadVersionOptionFile(const QString& path, LibraryOptions& store,
                           VersionOptionFileReport* report = nullptr);
bool ReadVersionOptionFile(const QString& path);  // into the library's store

// The three keys at the top of the file that the library reads and drops.
struct VersionOptionFileHead {
    QString outputVersion;    // "[g_strOutputVersion]"
    QString outputKind;       // "[g_strOutputKind]"
    QString targetDirectory;  // "[g_strTargetDirectiory]"
};

// Writes the store as a library option file (UTF-16 with byte-order mark), every file entry in
// reading order, created owner-only. Refuses (false, with a reason) a text that holds a line
// break, since it would shift the pairing of every later line.
bool WriteVersionOptionFile(const QString& path, const LibraryOptions& store,
                            const VersionOptionFileHead& head = {}, QString* error = nullptr);

// Deletes the file (called when the run that read it ends). True when it is gone.
bool DeleteVersionOptionFile(const QString& path);
