/*
 * Carries option values from the store into the job by matching member names as text.
 * CopyStoredFileOptions walks the library option entries, looks up the job member an entry names
 * in a table built from job_settings.def, and lets two nested visits settle the source and target
 * types so that assign can convert between them. A name that matches no job member is passed over
 * without an error.
 */
#include "options/job_store_copy.h"

#include "job/job.h"
#include "options/library_options.h"

#include <QHash>
#include <QLatin1StringView>

#include <type_traits>
#include <variant>

namespace {

using Z = ZelTheigaConversion;
using JobField = std::variant<bool Z::*, int Z::*, double Z::*, QString Z::*, QList<int> Z::*,
                              QList<double> Z::*, QStringList Z::*>;

struct JobFieldEntry {
    const char* name;
    JobField field;
};

// The macros turn one name into both the text and the member pointer, so the two cannot drift
// apart; reset and how are ignored here.
const JobFieldEntry kJobFields[] = {
#define JOB_SWITCH(name, reset, how) {#name, &Z::name},
#define JOB_INT(name, reset, how) {#name, &Z::name},
#define JOB_NUMBER(name, reset, how) {#name, &Z::name},
#define JOB_TEXT(name, reset, how) {#name, &Z::name},
#define JOB_INT_LIST(name) {#name, &Z::name},
#define JOB_NUMBER_LIST(name) {#name, &Z::name},
#define JOB_TEXT_LIST(name) {#name, &Z::name},
#include "job/job_settings.def"
#undef JOB_SWITCH
#undef JOB_INT
#undef JOB_NUMBER
#undef JOB_TEXT
#undef JOB_INT_LIST
#undef JOB_NUMBER_LIST
#undef JOB_TEXT_LIST
};

const JobField* findJobField(const char* name)
{
    // Built on the first call. The keys view string literals and the values point into kJobFields,
    // so both stay valid afterwards.
    static const QHash<QLatin1StringView, const JobField*> index = [] {
        QHash<QLatin1StringView, const JobField*> h;
        for (const JobFieldEntry& e : kJobFields)
            h.insert(QLatin1StringView(e.name), &e.field);
        return h;
    }();
    return index.value(QLatin1StringView(name), nullptr);
}

template <class T>
constexpr bool isScalar = std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, double>;

// Scalars convert as C++ converts them (a number list truncates towards zero into an integer
// list); values of unrelated kinds are not copied.
template <class To, class From>
void assign(To& to, const From& from)
{
    // The branch is chosen at compile time: 2.9 into an int gives 2, 2 into a bool gives true, and
    // a text into a number matches no branch and leaves the target as it was.
    if constexpr (std::is_same_v<To, From>) {
        to = from;
    } else if constexpr (isScalar<To> && isScalar<From>) {
        to = static_cast<To>(from);
    } else if constexpr (std::is_same_v<To, QList<int>> && std::is_same_v<From, QList<double>>) {
        to.clear();
        to.reserve(from.size());
        for (double v : from)
            to.append(static_cast<int>(v));
    } else if constexpr (std::is_same_v<To, QList<double>> && std::is_same_v<From, QList<int>>) {
        to = QList<double>(from.begin(), from.end());
    }
}

}  // namespace

void CopyStoredFileOptions(const LibraryOptions& store, ZelTheigaConversion& job)
{
    for (const LibraryOptionEntry& entry : libraryOptionEntries()) {
        if (!entry.inFile() || entry.dropped() || entry.jobMember[0] == '\0')
            continue;
        const JobField* target = findJobField(entry.jobMember);
        if (!target)
            continue;
        std::visit(
            [&](auto source) {
                // An entry without a field holds monostate, for which store.*source would not
                // compile.
                if constexpr (!std::is_same_v<decltype(source), std::monostate>) {
                    const auto& from = store.*source;
                    std::visit([&](auto member) { assign(job.*member, from); }, *target);
                }
            },
            entry.field);
    }
}
