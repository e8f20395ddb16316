/*
 * Turns a plot-style table into text, and a text change list into a changed table. Reading loads
 * the input CTB file and writes the style count, then ten lines per style, to a text file in the
 * work folder. Writing loads a template, has the change list applied to it in memory and saves the
 * result only after that has succeeded. m_strCtbText changes its role between the two: reading
 * stores the text file's path in it, writing takes the target path from it. Errors inside a
 * guarded step do not reach the return values, so a caller also has to look at the job's failure
 * flag.
 */
#include "operations/ctb_jobs.h"

#include <QFile>

#include "job/job.h"
#include "kit/color.h"
#include "kit/plotstyle.h"
#include "options/library_options.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/textfile.h"

namespace {

// Change-list colour codes besides the indexes 0..255.
constexpr int kObjectColorCode = 256;
constexpr int kGreyScaleCode = 257;
// Bits of a style's colorPolicy. They are set and cleared by mask, so the other bits of the policy
// keep the values they had in the table.
constexpr int kPolicyGreyScale = 2;
constexpr int kPolicyOwnColor = 4;
// A change list names at most one change per style; more lines than a table has styles are
// never needed.
constexpr int kMaxChanges = 4096;

QString folderPath(const QString& folder, const QString& name)
{
    return platform::joinPath(folder, name);
}

void failWithMessage(ZelTheigaConversion& job, const QString& german, const QString& english)
{
    // The flag is set in silent mode too; silence suppresses the message, not the failure.
    job.m_bFailed = true;
    if (!job.m_bSilent)
        job.ShowJobMessage(job.IsGerman() ? german : english);
}

// The ten lines of a style in the text form.
void writeStyle(platform::TextFileWriter& out, const kit::PlotStyleData& s, const QList<double>& lineweights)
{
    const bool trueColor = s.color.isTrueColor();
    // A style's lineweight is a position counted from 1 in the table's lineweight list, and 0
    // means no entry. So 0 gives position -1 and the text "-1.00", while 1 gives the first value
    // of the list.
    const int position = s.lineweight - 1;
    QString lineweight;
    if (position < 0)
        lineweight = QStringLiteral("-1.00");
    else if (position >= lineweights.size())
        lineweight = QStringLiteral("0.00");
    else
        lineweight = platform::formatDouble("%.2f", lineweights.at(position));
    // The order is fixed, since the lines carry no labels. The three channel lines are written as
    // 0 for a colour that is not a true colour, which keeps the number of lines per style
    // constant.
    const QStringList lines = {
        QString::number(s.color.colorIndex()),
        trueColor ? QStringLiteral("1") : QStringLiteral("0"),
        (s.colorPolicy & kPolicyGreyScale) ? QStringLiteral("1") : QStringLiteral("0"),
        QString::number(trueColor ? s.color.red() : 0),
        QString::number(trueColor ? s.color.green() : 0),
        QString::number(trueColor ? s.color.blue() : 0),
        QString::number(s.physicalPen),
        lineweight,
        QString::number(s.virtualPen),
        QString::number(s.colorPolicy),
    };
    for (const QString& line : lines)
        out.write(line + u'\n');
}

// The colour a change code stands for.
kit::PlotStyleColor changedColor(int code)
{
    // A negative code packs red, green and blue as three decimal digits each: -255128000 gives
    // 255, 128, 0. Channels above 255 are cut to 255. The sign is turned in long long because the
    // smallest int has no positive counterpart in int.
    if (code < 0) {
        const long long v = -static_cast<long long>(code);
        auto channel = [](long long c) { return int(std::min<long long>(c, 255)); };
        return kit::PlotStyleColor::fromRgb(channel(v / 1000000), channel(v / 1000 % 1000), channel(v % 1000));
    }
    // 256 (the object's colour), 257 (grey scale) and codes beyond the colour table print white.
    const uint32_t rgb = kit::indexToRgb(code <= 255 ? code : 7);
    return kit::PlotStyleColor::fromRgb(int(rgb >> 16) & 0xFF, int(rgb >> 8) & 0xFF, int(rgb) & 0xFF);
}

}  // namespace

int ZelReadCTB(ZelTheigaConversion& job)
{
    job.ResetOptions();
    const QString textPath = folderPath(job.m_strWorkFolder, QString::fromUtf16(kCtbTextFileName));
    QFile input(job.m_strInputFile);
    // The file is opened here just to find out whether it can be read, so that this case gets its
    // own message and the return value 0. The table is loaded by path afterwards.
    if (job.m_strInputFile.isEmpty() || !input.open(QIODevice::ReadOnly)) {
        failWithMessage(job, QStringLiteral("Die CTB-Datei kann nicht geöffnet werden: ") + job.m_strInputFile,
                        QStringLiteral("The CTB file cannot be opened: ") + job.m_strInputFile);
        return 0;
    }
    input.close();
    job.GuardStep([&] {
        // Stored before the table is loaded, so the path is set even when the step ends early.
        job.m_strCtbText = textPath;
        const kit::PlotStyleTable table = kit::PlotStyleTable::load(job.m_strInputFile);
        const QList<double> lineweights = table.lineweights();
        platform::TextFileWriter out;
        if (!out.open(textPath, platform::TextWriteMode::Utf16LE))
            return;
        // The count comes first so that a reader knows how many groups of ten lines follow.
        out.write(QString::number(table.styleCount()) + u'\n');
        for (int i = 0; i < table.styleCount(); ++i)
            writeStyle(out, table.style(i), lineweights);
        if (!out.close())
            failWithMessage(job, QStringLiteral("Die Datei %1 wurde nicht vollständig geschrieben.").arg(textPath),
                            QStringLiteral("The file %1 was not written completely.").arg(textPath));
    });
    return 1;
}

bool ZelWriteCTB(ZelTheigaConversion& job)
{
    job.ResetOptions();
    const QString templatePath = folderPath(job.m_strProgramPath, QStringLiteral("ctb/acad.ctb"));
    if (!QFile::exists(templatePath)) {
        failWithMessage(job, QStringLiteral("Die CTB-Vorlage fehlt: ") + templatePath,
                        QStringLiteral("The CTB template is missing: ") + templatePath);
        return false;
    }
    job.GuardStep([&] {
        kit::PlotStyleTable table = kit::PlotStyleTable::load(templatePath);
        const QList<double> lineweights = table.lineweights();
        // A result of 0 is possible only when the list is to be read from a file; with the option
        // store's lists the call gives 1. The return leaves just the guarded step, so the function
        // still gives true and the failure shows in the job's flag.
        if (ApplyCtbChanges(job, job.m_strInputFile, table, lineweights) == 0) {
            // Saving the template unchanged would pass for the changes asked for.
            failWithMessage(job, QStringLiteral("Die Änderungsliste kann nicht geöffnet werden: ") + job.m_strInputFile,
                            QStringLiteral("The change list cannot be opened: ") + job.m_strInputFile);
            return;
        }
        if (job.m_strCtbText.isEmpty()) {
            failWithMessage(job, QStringLiteral("Es ist keine CTB-Ausgabedatei angegeben."),
                            QStringLiteral("No output CTB file was given."));
            return;
        }
        table.save(job.m_strCtbText);
    });
    return true;
}

int ApplyCtbChanges(ZelTheigaConversion& job, const QString& changeList, kit::PlotStyleTable& table,
                    const QList<double>& lineweights)
{
    LibraryOptions& store = job.options();
    // Set to 0 inside the guarded step, whose own return cannot leave this function.
    int result = 1;
    job.GuardStep([&] {
        if (job.m_bCtbWriteOption) {
            bool ok = false;
            const QStringList lines = platform::readTextLines(changeList, &ok);
            if (!ok) {
                result = 0;
                return;
            }
            // Lines past the end read as empty text, so a list that breaks off inside its last
            // group of three is still walked without an index out of range.
            auto value = [&lines](int k) { return k < lines.size() ? lines.at(k).trimmed() : QString(); };
            store.g_PDF_ColorChangeOld.clear();
            store.g_PDF_ColorChangeNew.clear();
            store.g_PDF_LineweightChangeNew.clear();
            const int count = std::clamp(platform::textToInt(value(0)), 0, kMaxChanges);
            for (int k = 0; k < count && 1 + 3 * k < lines.size(); ++k) {
                store.g_PDF_ColorChangeOld.append(platform::textToInt(value(1 + 3 * k)));
                store.g_PDF_ColorChangeNew.append(platform::textToInt(value(2 + 3 * k)));
                store.g_PDF_LineweightChangeNew.append(platform::textToDouble(value(3 + 3 * k)));
            }
        }
        // The store's lists may have been filled elsewhere with different lengths. Entries beyond
        // the shortest list are left out, which keeps the lookups by c within all three.
        const qsizetype changes = std::min({store.g_PDF_ColorChangeOld.size(), store.g_PDF_ColorChangeNew.size(),
                                            store.g_PDF_LineweightChangeNew.size()});
        for (int i = 0; i < table.styleCount(); ++i) {
            // Style i belongs to colour i + 1. When a colour is listed twice, the first entry
            // counts.
            const qsizetype c = store.g_PDF_ColorChangeOld.indexOf(i + 1);
            if (c < 0 || c >= changes)
                continue;
            const int code = store.g_PDF_ColorChangeNew.at(c);
            const double lineweight = store.g_PDF_LineweightChangeNew.at(c);
            kit::PlotStyleData s = table.style(i);
            s.color = changedColor(code);
            // Grey scale and a colour of its own exclude each other here, so setting one bit
            // clears the other.
            if (code == kGreyScaleCode) {
                s.colorPolicy = (s.colorPolicy | kPolicyGreyScale) & ~kPolicyOwnColor;
            } else {
                s.colorPolicy &= ~kPolicyGreyScale;
                // White stands for the object's colour.
                const bool white = s.color.red() == 255 && s.color.green() == 255 && s.color.blue() == 255;
                // The test looks at the resulting colour, not at the code: -255255255 clears the
                // own-colour bit just as 256 does.
                s.colorPolicy = white ? (s.colorPolicy & ~kPolicyOwnColor) : (s.colorPolicy | kPolicyOwnColor);
            }
            // Back to the position counted from 1: a value found at index 3 is stored as 4. The
            // value must equal a list entry exactly; one that is not found gives -1 + 1 = 0, the
            // same as a negative lineweight.
            s.lineweight = lineweight < 0 ? 0 : int(lineweights.indexOf(lineweight)) + 1;
            table.setStyle(i, s);
        }
    });
    return result;
}
