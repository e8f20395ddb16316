/*
 * Expands the shared entry list into a constant table and uses it to find and reset entries of an
 * option store. A row pairs a name, kind, flags and reset value with a pointer to the struct
 * member, so one visitor can reset a field of whatever type. The full resets and the single-entry
 * reset meet in that visitor; the reset without arguments works on the one process-wide store. The
 * folder setter bypasses the table and writes its three members directly.
 */
#include "options/library_options.h"

#include "platform/paths.h"

#include <type_traits>

namespace {

// The producer text of PDF documents after a reset: it names the maker of the library.
constexpr char16_t kProducerText[] = u"Marquell Technology";

using namespace libopt;
using K = LibraryOptionKind;

// Switches, integers and numbers share the resetNumber column: a switch that resets to true is
// held as 1.0, and a 32-bit integer fits a double exactly. The name is made from the member's own
// identifier, so key and field cannot drift apart.
const LibraryOptionEntry kEntries[] = {
#define LIBOPT_TEXT(n, reset, member, fl) {#n, K::Text, unsigned(fl), 0.0, reset, member, &LibraryOptions::n},
#define LIBOPT_SWITCH(n, reset, member, fl) {#n, K::Switch, unsigned(fl), (reset) ? 1.0 : 0.0, u"", member, &LibraryOptions::n},
#define LIBOPT_INT(n, reset, member, fl) {#n, K::Integer, unsigned(fl), double(reset), u"", member, &LibraryOptions::n},
#define LIBOPT_NUMBER(n, reset, member, fl) {#n, K::Number, unsigned(fl), reset, u"", member, &LibraryOptions::n},
#define LIBOPT_TEXT_LIST(n, member, fl) {#n, K::TextList, unsigned(fl), 0.0, u"", member, &LibraryOptions::n},
#define LIBOPT_INT_LIST(n, member, fl) {#n, K::IntegerList, unsigned(fl), 0.0, u"", member, &LibraryOptions::n},
#define LIBOPT_NUMBER_LIST(n, member, fl) {#n, K::NumberList, unsigned(fl), 0.0, u"", member, &LibraryOptions::n},
#define LIBOPT_DROPPED(n) {#n, K::Text, unsigned(File), 0.0, u"", "", std::monostate{}},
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

void resetEntry(LibraryOptions& store, const LibraryOptionEntry& e)
{
    // The branch is chosen by the type of the member pointer, not by e.kind. The three list types
    // share the last branch, since their reset value is the empty list.
    std::visit(
        [&](auto member) {
            using M = decltype(member);
            if constexpr (std::is_same_v<M, std::monostate>) {
                return;
            } else {
                auto& value = store.*member;
                using V = std::remove_reference_t<decltype(value)>;
                if constexpr (std::is_same_v<V, QString>)
                    value = QString::fromUtf16(e.resetText);
                else if constexpr (std::is_same_v<V, bool>)
                    value = e.resetNumber != 0.0;
                else if constexpr (std::is_same_v<V, int>)
                    value = static_cast<int>(e.resetNumber);
                else if constexpr (std::is_same_v<V, double>)
                    value = e.resetNumber;
                else
                    value.clear();
            }
        },
        e.field);
}

}  // namespace

std::span<const LibraryOptionEntry> libraryOptionEntries()
{
    return kEntries;
}

const LibraryOptionEntry* findLibraryOption(QStringView name)
{
    // The comparison is case-sensitive, as the keys of the option file are.
    for (const LibraryOptionEntry& e : kEntries) {
        if (name == QLatin1StringView(e.name))
            return &e;
    }
    return nullptr;
}

LibraryOptions& libraryOptions()
{
    static LibraryOptions store;
    return store;
}

void ResetOptionGlobals(LibraryOptions& store)
{
    for (const LibraryOptionEntry& e : kEntries) {
        if (!e.has(NotReset))
            resetEntry(store, e);
    }
}

void ResetOptionEntry(LibraryOptions& store, const LibraryOptionEntry& entry)
{
    resetEntry(store, entry);
}

void ResetOptionGlobals()
{
    ResetOptionGlobals(libraryOptions());
}

void SetLibraryPaths(LibraryOptions& store, const QString& programFolder,
                     const QString& workFolder, const QString& protocolFolder)
{
    store.g_strProgramFolder = platform::withTrailingSeparator(programFolder);
    store.g_strWorkFolder = platform::withTrailingSeparator(workFolder);
    const QString protocol = protocolFolder.trimmed();
    // The work folder has to be completed first, because an empty protocol folder copies the
    // finished value with its separator.
    store.g_strProtocolFolder =
        protocol.isEmpty() ? store.g_strWorkFolder : platform::withTrailingSeparator(protocol);
}
