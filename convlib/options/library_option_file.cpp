/*
 * Reads and writes the library option file as pairs of lines, a key and then its value, driven by
 * the table of option entries. VersionOptionFile loads the pairs into a hash, Reader moves them
 * into the option store, and Writer turns a store back into lines; both take the entries in the
 * order of forEachFileEntry. Missing keys and short lists go into a report and do not stop the
 * reading, which fails only when the file cannot be opened. Integer and PDF lists are appended to,
 * so a store that is read into twice without a reset holds their elements twice.
 */
#include "options/library_option_file.h"

#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "util/text_helpers.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>

namespace {

using namespace libopt;
using K = LibraryOptionKind;

QString bracketed(const QString& name)
{
    return QLatin1Char('[') + name + QLatin1Char(']');
}

// Key forms of the lists.
QString countKey(const LibraryOptionEntry& e)
{
    // An entry called abc has its count under [strIx_abc] with CountedKeys and under abc-Size
    // without it.
    if (e.has(CountedKeys))
        return bracketed(QLatin1String("strIx_") + e.nameText());
    return e.nameText() + QLatin1String("-Size");
}

QString elementKey(const LibraryOptionEntry& e, qsizetype index)
{
    // Element 0 of abc is [abc0] with PdfKeys and abc-0 without it. Reader and Writer both build
    // their keys here, so a change affects the two alike.
    if (e.has(PdfKeys))
        return bracketed(e.nameText() + QString::number(index));
    return e.nameText() + QLatin1Char('-') + QString::number(index);
}

// The PDF lists share one count and are read index by index; they stand together in the table.
std::span<const LibraryOptionEntry> pdfGroupAt(std::span<const LibraryOptionEntry> entries,
                                               size_t first)
{
    // The group ends at the first entry without PdfKeys. An entry placed between the PDF lists
    // would split them into two groups, each with its own count key.
    size_t end = first;
    while (end < entries.size() && entries[end].has(PdfKeys))
        ++end;
    return entries.subspan(first, end - first);
}

// Walks the entries the file holds in table order: each single entry, and the PDF lists as one
// group (reading and writing go through the same order).
template <typename OnEntry, typename OnPdfGroup>
void forEachFileEntry(OnEntry onEntry, OnPdfGroup onPdfGroup)
{
    const auto entries = libraryOptionEntries();
    for (size_t i = 0; i < entries.size(); ++i) {
        const LibraryOptionEntry& e = entries[i];
        if (!e.inFile())
            continue;
        if (e.has(PdfKeys)) {
            const auto group = pdfGroupAt(entries, i);
            onPdfGroup(group);
            // The loop's own increment follows, so a group of 3 starting at index 10 leaves 12
            // here and the walk goes on at 13.
            i += group.size() - 1;
            continue;
        }
        onEntry(e);
    }
}

// T has to be the type the entry's field really holds; std::get throws bad_variant_access when an
// entry's kind and field disagree.
template <typename T>
T& fieldOf(LibraryOptions& store, const LibraryOptionEntry& e)
{
    return store.*std::get<T LibraryOptions::*>(e.field);
}

template <typename T>
const T& fieldOf(const LibraryOptions& store, const LibraryOptionEntry& e)
{
    return store.*std::get<T LibraryOptions::*>(e.field);
}

class Reader {
public:
    Reader(const VersionOptionFile& file, LibraryOptions& store, VersionOptionFileReport& report)
        : m_file(file), m_store(store), m_report(report)
    {
    }

    void readAll()
    {
        forEachFileEntry([this](const LibraryOptionEntry& e) { readEntry(e); },
                         [this](std::span<const LibraryOptionEntry> group) { readPdfLists(group); });
    }

private:
    // A missing required key is entered in both lists of the report, so missingRequiredKeys is a
    // subset of what this call adds to missingKeys.
    void noteIfMissing(const LibraryOptionEntry& e, const QString& key)
    {
        if (m_file.find(key))
            return;
        m_report.missingKeys.append(key);
        if (e.has(Required))
            m_report.missingRequiredKeys.append(key);
    }

    // A count no larger than the file could hold elements for.
    qsizetype boundedCount(const LibraryOptionEntry& e, qsizetype count)
    {
        // The file's size counts characters, and an element takes at least a few of them, so a
        // larger count must be wrong. With a size of 500, a count of 2000000000 is cut to 500,
        // which keeps a damaged file from filling memory with empty elements.
        if (count > m_file.size()) {
            m_report.listProblems.append(
                QStringLiteral("%1: count %2 exceeds the size of the file").arg(e.nameText()).arg(count));
            return m_file.size();
        }
        return count;
    }

    void noteMissingElements(const LibraryOptionEntry& e, qsizetype missing, qsizetype count)
    {
        if (missing > 0)
            m_report.listProblems.append(QStringLiteral("%1: %2 of %3 elements missing")
                                             .arg(e.nameText())
                                             .arg(missing)
                                             .arg(count));
    }

    void readEntry(const LibraryOptionEntry& e)
    {
        // Lists leave first because their keys have another form than the bracketed name used
        // below.
        if (e.kind == K::TextList || e.kind == K::IntegerList) {
            readList(e);
            return;
        }
        const QString key = bracketed(e.nameText());
        noteIfMissing(e, key);
        // Without this flag a missing key still overwrites the member, with the fallback of the
        // ReadOption function: an empty text, false, 0.0 or kMissingOptionInteger.
        if (e.has(ResetWhenMissing) && !m_file.find(key)) {
            ResetOptionEntry(m_store, e);
            return;
        }
        switch (e.kind) {
        case K::Text:
            if (!e.dropped())  // a dropped key's value is not used
                fieldOf<QString>(m_store, e) = ReadOptionString(m_file, key);
            break;
        case K::Switch:
            fieldOf<bool>(m_store, e) = ReadOptionBool(m_file, key);
            break;
        case K::Integer:
            // With ReadAsSwitch only the exact text "1" gives 1. A value of "2" gives 0, and so
            // does a missing key, instead of kMissingOptionInteger.
            fieldOf<int>(m_store, e) =
                e.has(ReadAsSwitch) ? (ReadOptionBool(m_file, key) ? 1 : 0) : ReadOptionInt(m_file, key);
            break;
        case K::Number:
            fieldOf<double>(m_store, e) = ReadOptionDouble(m_file, key);
            break;
        default:
            break;
        }
    }

    void readList(const LibraryOptionEntry& e)
    {
        const QString key = countKey(e);
        noteIfMissing(e, key);
        qsizetype missing = 0;
        if (e.kind == K::TextList) {
            // The text lists are rebuilt; their count is a text read like atoi.
            QStringList& list = fieldOf<QStringList>(m_store, e);
            list.clear();
            // A negative count passes the bound unchanged and the loop below then runs zero times,
            // leaving the list empty.
            const qsizetype count =
                boundedCount(e, platform::textToInt(ReadOptionString(m_file, key).trimmed()));
            for (qsizetype i = 0; i < count; ++i) {
                // A missing element is stored as an empty text, so the elements after it keep
                // their index.
                const QString* value = m_file.find(elementKey(e, i));
                missing += value ? 0 : 1;
                list.append(value ? *value : QString());
            }
            noteMissingElements(e, missing, count);
            return;
        }
        // The integer lists are appended to (the reset at the start of a job empties them).
        QList<int>& list = fieldOf<QList<int>>(m_store, e);
        // Negative counts are raised to 0 before the bound is applied. A list that already holds 2
        // elements and reads a count of 3 ends with 5.
        const qsizetype count = boundedCount(e, std::max(0, ReadOptionInt(m_file, key)));
        for (qsizetype i = 0; i < count; ++i) {
            const QString elemKey = elementKey(e, i);
            // The gap is counted here because the appended kMissingOptionInteger alone would not
            // tell a missing element from a stored one of the same value.
            missing += m_file.find(elemKey) ? 0 : 1;
            list.append(ReadOptionInt(m_file, elemKey));
        }
        noteMissingElements(e, missing, count);
    }

    // The count comes from the key of the group's first entry and holds for all its lists. Every
    // list gets one element per index, even where its key is missing, so the lists grow by the
    // same number and their indices stay matched.
    void readPdfLists(std::span<const LibraryOptionEntry> group)
    {
        const LibraryOptionEntry& first = group.front();
        const QString key = countKey(first);
        noteIfMissing(first, key);
        const qsizetype count = boundedCount(first, std::max(0, ReadOptionInt(m_file, key)));
        // One counter per list, so the report can name the list that has the gaps.
        QList<qsizetype> missing(group.size(), 0);
        for (qsizetype i = 0; i < count; ++i) {
            for (size_t g = 0; g < group.size(); ++g) {
                const LibraryOptionEntry& e = group[g];
                const QString elemKey = elementKey(e, i);
                missing[g] += m_file.find(elemKey) ? 0 : 1;
                // A missing number is appended as 0.0, a missing integer as kMissingOptionInteger.
                if (e.kind == K::NumberList)
                    fieldOf<QList<double>>(m_store, e).append(ReadOptionDouble(m_file, elemKey));
                else
                    fieldOf<QList<int>>(m_store, e).append(ReadOptionInt(m_file, elemKey));
            }
        }
        for (size_t g = 0; g < group.size(); ++g)
            noteMissingElements(group[g], missing[g], count);
    }

    // References only: the file, the store and the report must outlive the reader.
    const VersionOptionFile& m_file;
    LibraryOptions& m_store;
    VersionOptionFileReport& m_report;
};

QString numberText(double value)
{
    // The shortest digits that read back as the same double, with a point as decimal sign: 0.1 is
    // written as 0.1, without a tail of rounding digits.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// Keys and values are told apart by line position alone, so a break inside a value would shift the
// pairs after it by a line.
bool holdsLineBreak(const QString& text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

class Writer {
public:
    Writer(const LibraryOptions& store, const VersionOptionFileHead& head)
        : m_store(store), m_head(head)
    {
    }

    // The file's lines, or false with the key whose text would break the pairing.
    bool build(QStringList& lines, QString& badKey)
    {
        forEachFileEntry([this](const LibraryOptionEntry& e) { writeEntry(e); },
                         [this](std::span<const LibraryOptionEntry> group) { writePdfLists(group); });
        // Values stand at the odd indices, with their key just before: a break found at index 5
        // reports the key at index 4. Nothing is handed to the caller in that case.
        for (qsizetype i = 1; i < m_lines.size(); i += 2) {
            if (holdsLineBreak(m_lines[i])) {
                badKey = m_lines[i - 1];
                return false;
            }
        }
        // The collected lines are moved out, so build is meant for one call per Writer.
        lines = std::move(m_lines);
        return true;
    }

private:
    void pair(const QString& key, const QString& value)
    {
        m_lines.append(key);
        m_lines.append(value);
    }

    // Values for dropped texts, which the reader does not put into the store. Three names are
    // filled from the head the caller passes; another dropped text is written with an empty value,
    // so its key is still present in the file.
    QString headValue(const LibraryOptionEntry& e) const
    {
        const QLatin1StringView name(e.name);
        if (name == QLatin1StringView("g_strOutputVersion"))
            return m_head.outputVersion;
        if (name == QLatin1StringView("g_strOutputKind"))
            return m_head.outputKind;
        if (name == QLatin1StringView("g_strTargetDirectiory"))
            return m_head.targetDirectory;
        return {};
    }

    void writeEntry(const LibraryOptionEntry& e)
    {
        const QString key = bracketed(e.nameText());
        switch (e.kind) {
        case K::Text:
            pair(key, e.dropped() ? headValue(e) : fieldOf<QString>(m_store, e));
            break;
        case K::Switch:
            pair(key, fieldOf<bool>(m_store, e) ? QStringLiteral("1") : QStringLiteral("0"));
            break;
        case K::Integer:
            pair(key, QString::number(fieldOf<int>(m_store, e)));
            break;
        case K::Number:
            pair(key, numberText(fieldOf<double>(m_store, e)));
            break;
        case K::TextList: {
            const QStringList& list = fieldOf<QStringList>(m_store, e);
            // The count goes ahead of the elements: a list of two gives the pairs for the count 2,
            // element 0 and element 1, which is what readList looks up.
            pair(countKey(e), QString::number(list.size()));
            for (qsizetype i = 0; i < list.size(); ++i)
                pair(elementKey(e, i), list[i]);
            break;
        }
        case K::IntegerList: {
            const QList<int>& list = fieldOf<QList<int>>(m_store, e);
            pair(countKey(e), QString::number(list.size()));
            for (qsizetype i = 0; i < list.size(); ++i)
                pair(elementKey(e, i), QString::number(list[i]));
            break;
        }
        case K::NumberList:
            break;  // only the PDF lists hold numbers
        }
    }

    qsizetype sizeOf(const LibraryOptionEntry& e) const
    {
        return e.kind == K::NumberList ? fieldOf<QList<double>>(m_store, e).size()
                                       : fieldOf<QList<int>>(m_store, e).size();
    }

    // One count for the group; a list shorter than the longest gets 0 for the missing indices.
    void writePdfLists(std::span<const LibraryOptionEntry> group)
    {
        // The longest list sets the count. With lists of 3 and 1 elements the count is 3 and the
        // short one is written as its value, 0, 0, so it has 3 elements when read back.
        qsizetype count = 0;
        for (const LibraryOptionEntry& e : group)
            count = std::max(count, sizeOf(e));
        pair(countKey(group.front()), QString::number(count));
        for (qsizetype i = 0; i < count; ++i) {
            for (const LibraryOptionEntry& e : group) {
                QString value = QStringLiteral("0");
                if (i < sizeOf(e)) {
                    value = e.kind == K::NumberList
                                ? numberText(fieldOf<QList<double>>(m_store, e)[i])
                                : QString::number(fieldOf<QList<int>>(m_store, e)[i]);
                }
                pair(elementKey(e, i), value);
            }
        }
    }

    const LibraryOptions& m_store;
    const VersionOptionFileHead& m_head;
    QStringList m_lines;
};

}  // namespace

QString VersionOptionFilePath(const QString& workFolder)
{
    return platform::joinPath(workFolder, QString::fromUtf16(kLibraryOptionFileName));
}

bool VersionOptionFile::open(const QString& path)
{
    // Read like the C runtime's "ccs=UNICODE" mode: a file without a byte-order mark is UTF-16LE.
    platform::TextFileReader reader;
    if (!reader.open(path, platform::TextEncoding::Utf16LE))
        return false;
    // Cleared only after the file has opened; a failed open keeps the pairs of an earlier one.
    m_values.clear();
    m_size = 0;
    QString key;
    QString value;
    // Two lines are taken per turn from the first line on, so a value that looks like a key is not
    // mistaken for one.
    while (reader.readLine(key)) {
        if (!reader.readLine(value))
            value.clear();  // a last key line without its value line
        // The 2 stands for the two line ends. A key of 6 characters with a value of 1 adds 9, and
        // repeated keys are added too; boundedCount uses the sum as its upper limit.
        m_size += key.size() + value.size() + 2;
        // A key that stands twice counts with its first occurrence.
        if (!m_values.contains(key))
            m_values.insert(key, value);
    }
    reader.close();
    return true;
}

// Null means the key is missing; a key with an empty value gives a pointer to an empty text. The
// pointer leads into the hash and must not be kept across another open.
const QString* VersionOptionFile::find(const QString& key) const
{
    const auto it = m_values.constFind(key);
    return it == m_values.constEnd() ? nullptr : &it.value();
}

bool ReadOptionBool(const VersionOptionFile& file, const QString& key)
{
    // The comparison is exact, so "true" or a "1" with a space beside it counts as off.
    const QString* value = file.find(key);
    return value && *value == QLatin1String("1");
}

double ReadOptionDouble(const VersionOptionFile& file, const QString& key)
{
    const QString* value = file.find(key);
    return value ? TextToDouble(*value) : 0.0;  // a decimal comma counts as the point
}

int ReadOptionInt(const VersionOptionFile& file, const QString& key)
{
    const QString* value = file.find(key);
    // A missing key gives kMissingOptionInteger, so callers that need a count clamp it at 0 first.
    return value ? platform::textToInt(*value) : kMissingOptionInteger;
}

QString ReadOptionString(const VersionOptionFile& file, const QString& key)
{
    const QString* value = file.find(key);
    return value ? *value : QString();
}

// When the file cannot be opened, the store and the report are left untouched. A report passed in
// is added to, not emptied, so one used for several files collects the entries of all of them.
bool ReadVersionOptionFile(const QString& path, LibraryOptions& store,
                           VersionOptionFileReport* report)
{
    VersionOptionFile file;
    if (!file.open(path))
        return false;
    VersionOptionFileReport localReport;
    Reader(file, store, report ? *report : localReport).readAll();
    return true;
}

// Reads into the store that libraryOptions() returns, and drops the report.
bool ReadVersionOptionFile(const QString& path)
{
    return ReadVersionOptionFile(path, libraryOptions());
}

bool WriteVersionOptionFile(const QString& path, const LibraryOptions& store,
                            const VersionOptionFileHead& head, QString* error)
{
    auto fail = [&](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    QStringList lines;
    QString badKey;
    // All lines are built before the disk is touched, so a value with a line break leaves an
    // existing file as it was.
    if (!Writer(store, head).build(lines, badKey))
        return fail(QStringLiteral("The value of %1 holds a line break.").arg(badKey));
    QString reason;
    // This has to come before the writer opens the path, so that the file already exists with its
    // owner-only access when the option values are written.
    if (!platform::createOwnerOnlyFile(path, &reason))
        return fail(reason);
    platform::TextFileWriter writer;
    if (!writer.open(path, platform::TextWriteMode::Utf16LE, false, true))
        return fail(QStringLiteral("%1 cannot be written.").arg(path));
    for (const QString& line : lines)
        writer.writeLine(line);
    // The results of the single writeLine calls are not looked at, so a failed write can turn into
    // false only here.
    if (!writer.close())
        return fail(QStringLiteral("%1 cannot be written.").arg(path));
    return true;
}

bool DeleteVersionOptionFile(const QString& path)
{
    const QFileInfo info(path);
    // exists() follows a link and is false when its target is gone; the second test catches such a
    // link so that it is removed as well. A path with nothing there counts as deleted.
    if (!info.exists() && !info.isSymLink())
        return true;
    return QFile::remove(path);
}
