// The analysis lists of the GUI program and their loader.
#include "launcher/analysis_lists.h"

#include <QFile>

#include "platform/paths.h"
#include "platform/textfile.h"

QStringList g_arrAnaLayerDef;
QStringList g_arrAnaLayerUsed;
std::array<quint8, kAnaColorFlags> g_bAnaColorUsed{};

namespace launcher {

namespace {

// One result list, read as UTF-16 text (a file without a byte-order mark is UTF-16LE).
class ResultList {
public:
    explicit ResultList(const QString& path) { open_ = file_.open(path, platform::TextEncoding::Utf16LE); }
    bool isOpen() const { return open_; }
    bool next(QString& line) { return open_ && file_.readLine(line); }
    // A line inside a record: a line beyond the end reads as the empty text.
    QString inside()
    {
        QString line;
        if (!next(line))
            line.clear();
        return line;
    }

private:
    platform::TextFileReader file_;
    bool open_ = false;
};

QString keepOnly(const QString& line, bool points)
{
    QString out;
    out.reserve(line.size());
    for (QChar c : line)
        if ((c >= u'0' && c <= u'9') || (points && c == u'.'))
            out += c;
    return out;
}

}  // namespace

QString AnalysisDigits(const QString& line) { return keepOnly(line, false); }
QString AnalysisDigitsAndPoints(const QString& line) { return keepOnly(line, true); }

QString AnalysisWeightEntry(const QString& line)
{
    static const struct {
        const char* value;
        const char* entry;
    } kLabels[] = {{"-1.00", "-1.00 (VONLAYER)"}, {"-2.00", "-2.00 (VONBLOCK)"}, {"-3.00", "-3.00 (DEFAULT)"}};
    for (const auto& label : kLabels)
        if (line == QLatin1String(label.value))
            return QLatin1String(label.entry);
    return AnalysisDigitsAndPoints(line);
}

bool LoadNewAnalysisLists(const QString& tempFolder, AnalysisListSet& lists)
{
    const QString base = platform::withTrailingSeparator(tempFolder) + QStringLiteral("mar");
    const QString marker = base + QString::fromUtf16(kAnalysisMarkerSuffix);
    if (tempFolder.isEmpty() || !QFile::exists(marker))
        return false;
    // Deleted first, so an interrupted loading is not repeated.
    QFile::remove(marker);

    auto open = [&](const char* suffix) { return ResultList(base + QLatin1String(suffix)); };
    QString line;
    // A list filled with one entry per line, each line passed through form.
    auto linesInto = [&](const char* suffix, AnalysisList list, QString (*form)(const QString&)) {
        lists[list].clear();
        ResultList file = open(suffix);
        while (file.next(line))
            lists[list].append(form ? form(line) : line);
    };

    // 1. Defined layers, records of five lines.
    lists[m_arrAnaLayerDef].clear();
    lists[m_arrAnaLayerDefRecords].clear();
    {
        ResultList file = open(".1");
        if (file.isOpen())
            g_arrAnaLayerDef.clear();
        while (file.next(line)) {
            g_arrAnaLayerDef.append(line);
            lists[m_arrAnaLayerDef].append(line);
            lists[m_arrAnaLayerDefRecords].append(line);
            for (int i = 2; i <= 5; ++i)
                lists[m_arrAnaLayerDefRecords].append(file.inside());
        }
    }
    linesInto(".8", m_arrAnaLtypeUsed, nullptr);
    // 3. Used layers, also into the program-wide table.
    lists[m_arrAnaLayerUsed].clear();
    {
        ResultList file = open(".7");
        if (file.isOpen())
            g_arrAnaLayerUsed.clear();
        while (file.next(line)) {
            lists[m_arrAnaLayerUsed].append(line);
            g_arrAnaLayerUsed.append(line);
        }
    }
    linesInto(".2", m_arrAnaLtypeDef, nullptr);
    // 5. Used colours: their digits, and the flag of every colour number 0..256.
    lists[m_arrAnaColorUsed].clear();
    {
        ResultList file = open(".6");
        if (file.isOpen())
            g_bAnaColorUsed.fill(0);
        while (file.next(line)) {
            const QString digits = AnalysisDigits(line);
            if (!digits.isEmpty()) {
                bool ok = false;
                const qlonglong n = digits.toLongLong(&ok);
                if (ok && n >= 0 && n <= 256)
                    g_bAnaColorUsed[size_t(n)] = 1;
            }
            lists[m_arrAnaColorUsed].append(digits);
        }
    }
    linesInto(".20", m_arrAnaWeightUsed, AnalysisWeightEntry);
    // 7. Defined text styles, records of three lines (name, font, empty line).
    lists[m_arrAnaStyleDef].clear();
    {
        ResultList file = open(".3");
        while (file.next(line)) {
            lists[m_arrAnaStyleDef].append(line);
            file.inside();
            file.inside();
        }
    }
    linesInto(".12", m_arrAnaStyleUsed, nullptr);
    linesInto(".31", m_arrAnaTxhUsed, AnalysisDigitsAndPoints);
    linesInto(".33", m_arrAnaFontUsed, nullptr);
    linesInto(".9", m_arrAnaObjhUsed, AnalysisDigitsAndPoints);
    lists[m_arrAnaEntityCounter].clear();
    linesInto(".30", m_arrAnaEntityUsed, nullptr);
    linesInto(".5", m_arrAnaBlocksDef, nullptr);
    linesInto(".10", m_arrAnaBlocksUsed, nullptr);
    linesInto(".32", m_arrAnaPolyWeightUsed, AnalysisDigitsAndPoints);
    linesInto(".36", m_arrAnaLayerOff, nullptr);
    linesInto(".34", m_arrAnaLayerFrozen, nullptr);
    linesInto(".35", m_arrAnaLayerLocked, nullptr);
    // 20. Special characters, records of four lines: plain characters and "($code)" of those
    // above 127 (the code's first three digits).
    lists[m_arrAnaCharUsed].clear();
    lists[m_arrAnaCharCodes].clear();
    {
        ResultList file = open(".14");
        while (file.next(line)) {
            const int code = line.isEmpty() ? 0 : line.at(0).unicode();
            if (code > 127)
                lists[m_arrAnaCharCodes].append(QStringLiteral("($") + QString::number(code).left(3) + u')');
            else
                lists[m_arrAnaCharUsed].append(line);
            for (int i = 2; i <= 4; ++i)
                file.inside();
        }
    }
    // 21 and 23. Control codes of "mar.16", then the "%%" codes of "mar.15" (one trailing blank
    // removed), records of four lines, each in parentheses.
    lists[m_arrAnaAcadUsed].clear();
    auto acadCodes = [&](const char* suffix, bool dropBlank) {
        ResultList file = open(suffix);
        while (file.next(line)) {
            if (dropBlank && line.endsWith(u' '))
                line.chop(1);
            lists[m_arrAnaAcadUsed].append(u'(' + line + u')');
            for (int i = 2; i <= 4; ++i)
                file.inside();
        }
    };
    acadCodes(".16", false);
    linesInto(".40", m_arrAnaLtypeDashes, nullptr);
    acadCodes(".15", true);
    linesInto(".4", m_arrAnaMar4, nullptr);
    return true;
}

}  // namespace launcher
