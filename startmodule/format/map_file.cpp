// Reads and writes the map file of a start-module call.
#include "startmodule/map_file.h"

#include "platform/paths.h"
#include "platform/textfile.h"

#include <charconv>

namespace launcher {

namespace {

QString switchText(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

// A count or number line: an optional minus sign and decimal digits, nothing else.
std::optional<int> parseNumber(const QString& line)
{
    // The characters must outlive the parse, because std::from_chars works on pointers into this
    // array.
    const QByteArray bytes = line.toLatin1();
    int value = 0;
    const char* end = bytes.constData() + bytes.size();
    const auto [ptr, ec] = std::from_chars(bytes.constData(), end, value);
    // std::from_chars skips no blanks, takes no plus sign and reports a value too large for int
    // through ec. Comparing ptr with end refuses trailing text: "12a" parses as 12 but stops at
    // the "a", so it is no number.
    if (bytes.isEmpty() || ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

// Hands out the lines of a read map file in order, naming the field that is read.
class LineCursor {
public:
    explicit LineCursor(const QStringList& lines) : m_lines(lines) {}

    bool next(QString& line, int field, QString& error)
    {
        if (m_pos >= m_lines.size()) {
            error = QStringLiteral("the file ends before field %1").arg(field);
            return false;
        }
        // After the increment m_pos is also the 1-based number of the line just handed out, which
        // is what the messages of number() and switchValue() print.
        line = m_lines[m_pos++];
        return true;
    }
    bool number(int& value, int field, QString& error)
    {
        QString line;
        if (!next(line, field, error))
            return false;
        // value is assigned only after a good parse, so on failure the caller keeps what it had.
        const std::optional<int> parsed = parseNumber(line);
        if (!parsed) {
            error = QStringLiteral("field %1 (line %2) is not a number: \"%3\"")
                        .arg(field).arg(m_pos).arg(line.left(40));
            return false;
        }
        value = *parsed;
        return true;
    }
    bool switchValue(bool& value, int field, QString& error)
    {
        QString line;
        if (!next(line, field, error))
            return false;
        // The comparison is exact, with no trimming: "1 " and an empty line are refused too.
        if (line != u"1" && line != u"0") {
            error = QStringLiteral("field %1 (line %2) is not \"1\" or \"0\"").arg(field).arg(m_pos);
            return false;
        }
        value = line == u"1";
        return true;
    }
    // A count line and that many lines; the count is checked against the lines left.
    bool list(QStringList& values, int field, QString& error)
    {
        int count = 0;
        if (!number(count, field, error))
            return false;
        if (count < 0 || count > m_lines.size() - m_pos) {
            error = QStringLiteral("field %1 announces %2 lines, the file holds %3 more")
                        .arg(field).arg(count).arg(m_lines.size() - m_pos);
            return false;
        }
        values = m_lines.mid(m_pos, count);
        m_pos += count;
        return true;
    }

private:
    // Held by reference: the list must outlive the cursor and stay unchanged while it is read.
    const QStringList& m_lines;
    qsizetype m_pos = 0;
};

}  // namespace

QString MapFilePath(const QString& tempFolder)
{
    return platform::joinPath(tempFolder, QString::fromUtf16(kMapFileName));
}

MapFile ConversionMap(const QString& fileList, const QString& optionFile, int targetKind,
                      int targetVersion, int scriptCadVersion, const QString& outputFolder,
                      const QString& tempFolder, const QString& heldTempFolder,
                      const QString& programFolder, bool suppressMessages, bool batchFlag,
                      QStringList inputs, QStringList outputs)
{
    // The simplifier paths below are made by plain appending, so the separator has to be there
    // first.
    const QString temp = platform::withTrailingSeparator(tempFolder);
    MapFile map;
    map.fileList = fileList;
    map.optionFile = optionFile;
    map.targetKind = targetKind;
    map.targetVersion = targetVersion;
    map.scriptCadVersion = scriptCadVersion;
    map.outputFolder = platform::withTrailingSeparator(outputFolder);
    map.tempFolder = temp;
    map.programFolder = programFolder;
    map.suppressMessages = suppressMessages;
    map.batchFlag = batchFlag;
    map.simplifierList = temp + QString::fromUtf16(kSimplifierListName);
    map.simplifierMap = temp + QString::fromUtf16(kSimplifierMapName);
    map.heldTempFolder = heldTempFolder;
    // Inputs and outputs belong together by position and must be equally long. That is not checked
    // here, but ReadMapFile refuses a conversion whose lists differ in length.
    map.inputs = std::move(inputs);
    map.outputs = std::move(outputs);
    map.form = MapForm::Conversion;
    return map;
}

MapFile AnalysisMap(const QString& tempFolder, const QString& programFolder,
                    bool suppressMessages, std::optional<bool> batchFlag, QStringList entries)
{
    const QString temp = platform::withTrailingSeparator(tempFolder);
    MapFile map;
    map.tempFolder = temp;
    map.programFolder = programFolder;
    map.suppressMessages = suppressMessages;
    map.batchFlag = batchFlag;
    // Field 14 repeats field 7 here, separator included, while the other two forms store the held
    // folder exactly as passed.
    map.heldTempFolder = temp;
    map.inputs = std::move(entries);
    map.form = MapForm::Analysis;
    return map;
}

MapFile PrototypeAnalysisMap(const QString& heldTempFolder, const QString& programFolder,
                             bool suppressMessages, const QString& prototypeDrawing)
{
    // What is not set keeps its default: batchFlag stays unset and is written as an empty line,
    // and both lists are written as a count of 0.
    MapFile map;
    map.tempFolder = heldTempFolder;
    map.programFolder = programFolder;
    map.suppressMessages = suppressMessages;
    map.heldTempFolder = heldTempFolder;
    map.form = MapForm::PrototypeAnalysis;
    map.prototypeDrawing = prototypeDrawing;
    return map;
}

bool WriteMapFile(const QString& path, const MapFile& map, QString* error)
{
    // The lines are collected and checked before the file is opened, so a refused value leaves an
    // existing map file untouched.
    QStringList lines;
    lines.reserve(21 + map.inputs.size() + map.outputs.size());
    // The order is the format, since ReadMapFile knows a field only by its position. A new or
    // moved value has to change in both functions.
    lines << map.fileList << map.optionFile << QString::number(map.targetKind)
          << QString::number(map.targetVersion) << QString::number(map.scriptCadVersion)
          << map.outputFolder << map.tempFolder << map.programFolder
          << switchText(map.suppressMessages) << QStringLiteral("0")
          << (map.batchFlag ? switchText(*map.batchFlag) : QString()) << map.simplifierList
          << map.simplifierMap << map.heldTempFolder;
    // The counts come from the lists themselves, so they match the lines that follow. With 2
    // inputs and 2 outputs the file has 19 + 4 = 23 lines.
    lines << QString::number(map.inputs.size()) << map.inputs;
    lines << QString::number(map.outputs.size()) << map.outputs;
    // At most one of the two is "1"; a conversion writes "0" twice.
    lines << switchText(map.form == MapForm::Analysis)
          << switchText(map.form == MapForm::PrototypeAnalysis);
    lines << (map.form == MapForm::PrototypeAnalysis ? map.prototypeDrawing : QStringLiteral(" "));

    // A line break inside a value would move every later field.
    for (const QString& line : std::as_const(lines)) {
        if (line.contains(u'\n') || line.contains(u'\r')) {
            // simplified() turns the line break into a blank, which keeps the message on one line.
            if (error)
                *error = QStringLiteral("a value holds a line break: ") + line.left(80).simplified();
            return false;
        }
    }
    platform::TextFileWriter file;
    if (!file.open(path, platform::TextWriteMode::Utf16LE, false, true)) {
        if (error)
            *error = QStringLiteral("cannot create ") + path;
        return false;
    }
    for (const QString& line : std::as_const(lines))
        file.writeLine(line);
    // The single writes are not checked; success is judged by what close() returns.
    if (!file.close()) {
        if (error)
            *error = QStringLiteral("cannot write ") + path;
        return false;
    }
    return true;
}

std::optional<MapFile> ReadMapFile(const QString& path, QString* error)
{
    QString reason;
    // Both texts go into one arg() call, so a "%2" inside the path is not taken for a placeholder.
    const auto fail = [&](const QString& why) -> std::optional<MapFile> {
        if (error)
            *error = QStringLiteral("map file %1: %2").arg(path, why);
        return std::nullopt;
    };

    platform::TextFileReader reader;
    if (!reader.open(path, platform::TextEncoding::Utf16LE))
        return fail(QStringLiteral("cannot be opened"));
    // The whole file is read first because the list counts are checked against the number of lines
    // left.
    QStringList lines;
    QString line;
    while (reader.readLine(line))
        lines.append(line);

    LineCursor in(lines);
    MapFile map;
    bool field17 = false, field18 = false;
    QString field10;
    // The || chain runs left to right and stops at the first failure, so the calls must stay in
    // field order and reason names the first bad field. Field 10 is read only to move past its
    // line; its value is not checked.
    if (!in.next(map.fileList, 1, reason) || !in.next(map.optionFile, 2, reason) ||
        !in.number(map.targetKind, 3, reason) || !in.number(map.targetVersion, 4, reason) ||
        !in.number(map.scriptCadVersion, 5, reason) || !in.next(map.outputFolder, 6, reason) ||
        !in.next(map.tempFolder, 7, reason) || !in.next(map.programFolder, 8, reason) ||
        !in.switchValue(map.suppressMessages, 9, reason) || !in.next(field10, 10, reason))
        return fail(reason);
    QString batch;
    if (!in.next(batch, 11, reason))
        return fail(reason);
    // switchValue() does not fit here, as it would refuse the empty line that stands for an unset
    // flag.
    if (batch == u"1" || batch == u"0")
        map.batchFlag = batch == u"1";
    else if (!batch.isEmpty())
        return fail(QStringLiteral("field 11 is not \"1\", \"0\" or empty"));
    if (!in.next(map.simplifierList, 12, reason) || !in.next(map.simplifierMap, 13, reason) ||
        !in.next(map.heldTempFolder, 14, reason) || !in.list(map.inputs, 15, reason) ||
        !in.list(map.outputs, 16, reason) || !in.switchValue(field17, 17, reason) ||
        !in.switchValue(field18, 18, reason) || !in.next(map.prototypeDrawing, 19, reason))
        return fail(reason);

    if (field17 && field18)
        return fail(QStringLiteral("fields 17 and 18 are both set"));
    map.form = field17 ? MapForm::Analysis
                       : (field18 ? MapForm::PrototypeAnalysis : MapForm::Conversion);
    // Only a conversion pairs the lists, so 3 inputs with 2 outputs fail here, while an analysis
    // passes without outputs.
    if (map.form == MapForm::Conversion && map.outputs.size() != map.inputs.size())
        return fail(QStringLiteral("%1 inputs but %2 outputs").arg(map.inputs.size()).arg(map.outputs.size()));
    // Drops the blank that WriteMapFile puts in field 19, so the field is empty again, as
    // ConversionMap and AnalysisMap leave it.
    if (map.form != MapForm::PrototypeAnalysis)
        map.prototypeDrawing.clear();
    return map;
}

}  // namespace launcher
