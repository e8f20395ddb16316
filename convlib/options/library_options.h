#pragma once
// LibraryOptions: the conversion library's module-wide option store. The setter functions store
// folders, entity-conversion and translation settings in it, the version conversion fills it
// from the library option file ZelTempOpt.op4, the analysis preparation adds its lists, the run
// functions copy from it into the job, and the job dialog resets it at the start of every job.
//
// Every entry is described once, in library_option_entries.def: its name (which is also its key
// in the option file), its kind, its reset value, the job member it feeds and its flags. The
// struct below, the entry table, the reset and the file's reader and writer are all made from
// that one list.
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <span>
#include <variant>

struct LibraryOptions {
#define LIBOPT_TEXT(name, reset, member, flags) QString name;
#define LIBOPT_SWITCH(name, reset, member, flags) bool name = false;
#define LIBOPT_INT(name, reset, member, flags) int name = 0;
#define LIBOPT_NUMBER(name, reset, member, flags) double name = 0.0;
#define LIBOPT_TEXT_LIST(name, member, flags) QStringList name;
#define LIBOPT_INT_LIST(name, member, flags) QList<int> name;
#define LIBOPT_NUMBER_LIST(name, member, flags) QList<double> name;
#define LIBOPT_DROPPED(name)
#include "options/library_option_entries.def"
#undef LIBOPT_TEXT
#undef LIBOPT_SWITCH
#undef LIBOPT_INT
#undef LIBOPT_NUMBER
#undef LIBOPT_TEXT_LIST
#undef LIBOPT_INT_LIST
#undef LIBOPT_NUMBER_LIST
#undef LIBOPT_DROPPED
};

// The kind of an entry's value.
enum class LibraryOptionKind { Text, Switch, Integer, Number, TextList, IntegerList, NumberList };

// Flags of an entry (bits of LibraryOptionEntry::flags).
namespace libopt {
enum Flag : unsigned {
    File = 1u << 0,          // read from the library option file
    Setter = 1u << 1,        // stored by the setter and run functions
    Analysis = 1u << 2,      // filled by the analysis preparation
    ResetOnly = 1u << 3,     // given its value by the reset only
    NotReset = 1u << 4,      // the reset leaves it as it is
    Required = 1u << 5,      // a run cannot do its work when the file lacks it
    Secret = 1u << 6,        // a password: never logged or shown
    ReadAsSwitch = 1u << 7,  // an integer read like a switch ("1" gives 1, anything else 0)
    // List key forms in the file:
    CountedKeys = 1u << 8,   // "[strIx_NAME]" holds the count, elements "NAME-0", "NAME-1", ...
    SizedKeys = 1u << 9,     // "NAME-Size" holds the count, elements "NAME-0", "NAME-1", ...
    PdfKeys = 1u << 10,      // the PDF lists: one count "g_PDF_ColorChangeOld-Size" for all of
                             // them, elements "[NAME0]", "[NAME1]", ... read index by index
    // A file that lacks the key gives the entry its reset value instead of the missing value
    // of its type (the language: a missing key must not leave the interface without texts).
    ResetWhenMissing = 1u << 11,
};
}  // namespace libopt

// Where an entry lives in LibraryOptions (monostate: a file key without an entry).
using LibraryOptionField =
    std::variant<std::monostate, QString LibraryOptions::*, bool LibraryOptions::*,
                 int LibraryOptions::*, double LibraryOptions::*, QStringList LibraryOptions::*,
                 QList<int> LibraryOptions::*, QList<double> LibraryOptions::*>;

struct LibraryOptionEntry {
    const char* name;             // the entry's name, e.g. "g_b01_AuditFile"
    LibraryOptionKind kind;
    unsigned flags;               // libopt::Flag bits
    double resetNumber;           // reset value of a switch (0/1), integer or number
    const char16_t* resetText;    // reset value of a text
    const char* jobMember;        // the job member the run functions copy it into ("" = none)
    LibraryOptionField field;

    bool has(libopt::Flag flag) const { return (flags & flag) != 0; }
    bool inFile() const { return has(libopt::File); }
    // A key of the file that is read and dropped (no store entry).
    bool dropped() const { return std::holds_alternative<std::monostate>(field); }
    QString nameText() const { return QString::fromLatin1(name); }
};

// Every entry (and the file keys without an entry), the file's entries in its reading order.
std::span<const LibraryOptionEntry> libraryOptionEntries();
// The entry of that name, or nullptr.
const LibraryOptionEntry* findLibraryOption(QStringView name);

// The store of the library: constructed empty (texts empty, lists empty, switches off, numbers
// 0) when the library is loaded; the reset values apply from the first job on.
LibraryOptions& libraryOptions();

// Gives every entry of the store its reset value, except the entries flagged NotReset
// (g_strProtoName, g_bProtoName, g_i17_format). Called by the job dialog at the start of a job.
void ResetOptionGlobals(LibraryOptions& store);
// Gives one entry its reset value (whatever its flags say).
void ResetOptionEntry(LibraryOptions& store, const LibraryOptionEntry& entry);
void ResetOptionGlobals();  // the library's store

// The path setters: the program and work folders get a trailing separator when they are not
// empty and lack one; the protocol folder is trimmed of white space and, when that leaves it
// empty, becomes the (completed) work folder, else it gets a trailing separator too.
void SetLibraryPaths(LibraryOptions& store, const QString& programFolder,
                     const QString& workFolder, const QString& protocolFolder);
