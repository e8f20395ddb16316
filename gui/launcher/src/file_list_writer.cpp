// Writes the file lists "dateien.xwi" / "dateien.xwo" of a pass from the conversion settings.
#include "launcher/file_list_writer.h"

#include "platform/paths.h"
#include "platform/textfile.h"
#include "settings/conversion_settings.h"
#include "startmodule/file_list.h"

#include <QFileInfo>

#include <algorithm>
#include <limits>

namespace launcher {

namespace {

// Writes one stretch of the chosen files as a UTF-16 text list. Headings and values stand on
// alternating lines, then come four lines per file and three tables of old and new values, each
// closed by "@". WriteFileList takes at most kFileListMaxEntries entries from its offset on, so a
// longer selection needs further calls with higher offsets. The settings are only read, and the
// result is that of the text write at the end.
const QString kUnknown = QStringLiteral("Unbekannt");

// Just one separator goes: "/data//" keeps one, and a folder that is the separator alone becomes
// empty text.
QString withoutOneTrailingSeparator(const QString& folder)
{
    return folder.endsWith(platform::kSeparator) ? folder.chopped(1) : folder;
}

// The size a 32-bit file status gives: 0 for a folder, a missing file, or a file too large for
// a signed 32-bit length.
qint64 entrySize(const QString& path)
{
    // The limit itself still counts: 2147483647 bytes are reported as they are, one byte more
    // gives 0.
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > std::numeric_limits<qint32>::max())
        return 0;
    return info.size();
}

// The rows of a table whose columns are parallel lists.
void appendTable(QStringList& lines, const QStringList& first, const QStringList& second,
                 const QStringList* third = nullptr)
{
    // The first list sets the number of rows. value(i) gives empty text where another list is
    // shorter, and surplus entries there are left out. "A", "B" and "2" make the row "A B*2".
    for (qsizetype i = 0; i < first.size(); ++i) {
        QString row = first[i] + u' ' + second.value(i);
        if (third)
            row += u'*' + third->value(i);
        lines.append(row);
    }
    // Written for an empty table too, so a reader meets three "@" whatever the settings hold.
    lines.append(QStringLiteral("@"));
}

}  // namespace

bool WriteFileList(const QString& path, const SConversionSettings& s,
                   const QString& folderOverride, const QString& targetFolder, int offset)
{
    const QStringList& chosen = s.m_arrLBK22_SSELECT;
    // A negative offset starts at 0, and one beyond the selection gives an empty stretch with a
    // file count of 0. With five entries and offset 3, entries 3 and 4 are written if the limit
    // allows two.
    const qsizetype first = std::clamp<qsizetype>(offset, 0, chosen.size());
    const qsizetype end = std::min<qsizetype>(first + kFileListMaxEntries, chosen.size());

    QStringList lines;
    lines.reserve(16 + 4 * (end - first) + s.m_arrLBK71_Old.size() + s.m_arrLBK72_Old.size() +
                  s.m_arrLBK73_OldFont.size());
    lines << QStringLiteral("; Quellprogramm:")
          << (s.m_bTGK20_SOURCE || s.m_strLB1K20_SOURCE.isEmpty() ? kUnknown : s.m_strLB1K20_SOURCE)
          << QStringLiteral("; Quellplattform")
          << QString::number(s.m_bTGK20_DESTIN ? 0 : s.m_nRDK20_S)
          << QStringLiteral("; Zielprogramm")
          << (s.m_strLB1K20_DESTIN.isEmpty() ? kUnknown : s.m_strLB1K20_DESTIN)
          << QStringLiteral("; Zielplattform") << QString::number(s.m_nRDK20_D)
          << QStringLiteral("; Zielverzeichnis") << withoutOneTrailingSeparator(targetFolder)
          << QStringLiteral("; Dateianzahl") << QString::number(end - first);
    for (qsizetype i = first; i < end; ++i) {
        const QString& entry = chosen[i];
        // The number counts through the whole selection, not this stretch: at offset 3 the first
        // entry is labelled 4. An override replaces just the folder line, and is written as
        // passed; the size is still taken from the entry's own path.
        lines << QString::fromUtf16(kFileListEntryTag) + QString::number(i + 1) + QStringLiteral(": ")
              << (folderOverride.isEmpty() ? withoutOneTrailingSeparator(platform::folderOf(entry))
                                           : folderOverride)
              << platform::fileNameOf(entry) << QString::number(entrySize(entry));
    }
    lines << QStringLiteral(";") << QStringLiteral(";");
    appendTable(lines, s.m_arrLBK71_Old, s.m_arrLBK71_New);
    appendTable(lines, s.m_arrLBK72_Old, s.m_arrLBK72_New);
    appendTable(lines, s.m_arrLBK73_OldFont, s.m_arrLBK73_NewFont, &s.m_arrLBK73_Scale);
    return platform::writeTextLines(path, lines, platform::TextWriteMode::Utf16LE, true);
}

}  // namespace launcher
