/*
 * Moves the files a conversion leaves in a work folder into a drawing's record, and from the
 * records back into the work folder of the pass. A worker's files are collected into a
 * DrawingRecord, which encodeRecord and decodeRecord carry as bytes; mergePassFiles then joins the
 * records in their order. Lists are appended, the translation counter is summed, and of any other
 * file the last one wins.
 */
#include "pass_files.h"

#include "converted_list.h"
#include "drawing_conversion.h"
#include "worker_channel.h"

#include "platform/paths.h"
#include "platform/textfile.h"

#include <QDataStream>
#include <QDir>
#include <QIODevice>
#include <QFile>
#include <QHash>

namespace relay {

namespace {

// The pass files besides the converted-drawings list: the translation counter is summed, every
// other file is the last drawing's.
constexpr char16_t kTranslationCounterName[] = u"ZelTempTranslationCount.tmp";
constexpr const char16_t* kLastWriterFiles[] = {
    kCancelMarkerName,
    u"Layer-Conversion-report.txt",
    u"report.trmx",
};
// Files the library reads from its work folder when they are there.
constexpr const char16_t* kLibraryInputs[] = {u"ZelTempOpt.op4", u"ZelTempCTBfile.ctb"};

QString pathIn(const QString& folder, const char16_t* name)
{
    return platform::joinPath(folder, QString::fromUtf16(name));
}

// The files of a worker's folder that are not the drawing's: what the worker prints and the
// library's inputs it was given.
bool workerOwn(const QString& name)
{
    if (name == QStringView(kWorkerOutputName))
        return true;
    for (const char16_t* input : kLibraryInputs)
        if (name == QStringView(input))
            return true;
    return false;
}

// No value means the file could not be opened; an empty file gives an empty array.
std::optional<QByteArray> bytesOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // Access is narrowed to the owner while the file is still empty, before the bytes go in.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The flush is part of the test because a short disk may show only when the buffered bytes are
    // written out.
    return file.write(bytes) == bytes.size() && file.flush();
}

// The counter's value as the library reads it: the leading digits of its first line.
std::optional<qint64> readCounter(const QString& path)
{
    // No file gives no value, an empty file gives 0, "12abc" gives 12 and "abc" gives 0.
    platform::TextFileReader reader;
    QString line;
    if (!reader.open(path, platform::TextEncoding::Utf16LE))
        return std::nullopt;
    if (!reader.readLine(line))
        return 0;
    qsizetype digits = 0;
    // isDigit() also accepts the digits of other scripts; the upper bound leaves only 0 to 9.
    while (digits < line.size() && line[digits].isDigit() && line[digits].unicode() <= u'9')
        ++digits;
    return line.left(digits).toLongLong();
}

// The counter as the library writes it: the number and a line end.
bool writeCounter(const QString& path, qint64 value)
{
    platform::TextFileWriter writer;
    return writer.open(path) && writer.write(QString::number(value) + u'\n') && writer.close();
}

}  // namespace

// The fields must stand in the same order and types as in decodeRecord, and both sides set the
// same stream version. The optional count travels as a flag and a number, the number being 0 when
// there is none.
QByteArray encodeRecord(const DrawingRecord& r)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << r.index << r.saved << r.reason << r.cause << r.renamed << r.convertedLines << r.counted.has_value()
        << qint64(r.counted.value_or(0)) << r.files << r.output;
    return bytes;
}

std::optional<DrawingRecord> decodeRecord(const QByteArray& bytes)
{
    DrawingRecord r;
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_0);
    bool counted = false;
    qint64 count = 0;
    in >> r.index >> r.saved >> r.reason >> r.cause >> r.renamed >> r.convertedLines >> counted >> count >> r.files >> r.output;
    // Bytes left over are refused like missing ones, so a record of another shape is not taken for
    // a valid one.
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return std::nullopt;
    if (counted)
        r.counted = count;
    return r;
}

// Files left by an earlier drawing would otherwise be collected for the next one, and its count
// added twice.
void clearPassFiles(const QString& workFolder)
{
    QFile::remove(pathIn(workFolder, kConvertedListName));
    QFile::remove(pathIn(workFolder, kTranslationCounterName));
    for (const char16_t* name : kLastWriterFiles)
        QFile::remove(pathIn(workFolder, name));
}

void collectPassFiles(const QString& workFolder, DrawingRecord& record)
{
    bool listed = false;
    const QStringList lines = platform::readTextLines(pathIn(workFolder, kConvertedListName), &listed);
    if (listed)
        record.convertedLines = lines;
    record.counted = readCounter(pathIn(workFolder, kTranslationCounterName));
    for (const char16_t* name : kLastWriterFiles)
        if (std::optional<QByteArray> bytes = bytesOf(pathIn(workFolder, name)))
            record.files.append({QString::fromUtf16(name), std::move(*bytes)});
}

QStringList workerFiles(const QString& workerFolder)
{
    // Hidden files are asked for explicitly, since entryList leaves them out by default.
    QStringList names = QDir(workerFolder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    names.removeIf(workerOwn);
    return names;
}

void collectFiles(const QString& workerFolder, const QStringList& names, DrawingRecord& record)
{
    for (const QString& name : names)
        if (std::optional<QByteArray> bytes = bytesOf(platform::joinPath(workerFolder, name)))
            record.files.append({name, std::move(*bytes)});
}

// Tries each file even after one has failed and returns false if any failed; that is why "&& ok"
// stands after the calls and not before them.
bool mergePassFiles(const QString& workFolder, const std::vector<DrawingRecord>& records, bool keepMarker)
{
    bool ok = true;

    // The converted-drawings list, with the names the module gave the saved drawings.
    QStringList lines;
    QHash<QString, QString> renamed;
    for (const DrawingRecord& r : records) {
        lines += r.convertedLines;
        for (const auto& [from, to] : r.renamed)
            renamed.insert(from, to);
    }
    for (qsizetype i = 0; i < lines.size(); i += 3)
        if (const auto it = renamed.constFind(lines[i]); it != renamed.cend())
            lines[i] = *it;
    if (!lines.isEmpty())
        ok = platform::writeTextLines(pathIn(workFolder, kConvertedListName), lines,
                                      platform::TextWriteMode::Utf16LE, true) && ok;

    // The translation counter: what was there before the pass and what each drawing added.
    std::optional<qint64> added;
    // With 5 in the file and drawings that counted 2 and 3, 10 is written. If no drawing has a
    // count, the file is left untouched.
    for (const DrawingRecord& r : records)
        if (r.counted)
            added = added.value_or(0) + *r.counted;
    if (added) {
        const QString counter = pathIn(workFolder, kTranslationCounterName);
        ok = writeCounter(counter, readCounter(counter).value_or(0) + *added) && ok;
    }

    // Every other file: the last drawing's.
    QHash<QString, const QByteArray*> last;
    for (const DrawingRecord& r : records)
        for (const auto& [name, bytes] : r.files)
            last.insert(name, &bytes);
    for (auto it = last.cbegin(); it != last.cend(); ++it) {
        // With keepMarker set, a cancel marker from the records is not written, and the one in the
        // folder stays as it is.
        if (keepMarker && it.key() == QStringView(kCancelMarkerName))
            continue;
        ok = writeBytes(platform::joinPath(workFolder, it.key()), *it.value()) && ok;
    }
    return ok;
}

void copyLibraryInputs(const QString& workFolder, const QString& workerFolder)
{
    // An input that is not in the work folder is skipped, and the worker's folder then has none
    // either.
    for (const char16_t* name : kLibraryInputs)
        if (std::optional<QByteArray> bytes = bytesOf(pathIn(workFolder, name)))
            writeBytes(pathIn(workerFolder, name), *bytes);
}

}  // namespace relay
