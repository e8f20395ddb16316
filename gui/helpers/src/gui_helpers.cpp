// Path, file and number helpers of the GUI program, over the platform's path functions.
#include "helpers/gui_helpers.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>
#include <cstdlib>

#include "platform/numbers.h"
#include "platform/paths.h"

// Takes paths apart, tests for and lists files, and converts numbers to and from text for the
// dialogs and the start-up code. Splitting a path is left to the platform layer, so the rules for
// separators and extensions stay in one place. The helpers keep no state of their own, but
// SetCurrentFolder changes the current folder of the whole process, and relative paths resolve
// differently after it.
PathParts SplitPath(const QString& path)
{
    PathParts parts;
    parts.folder = platform::folderOf(path);
    parts.name = platform::baseNameOf(path);
    parts.extension = platform::extensionOf(path);
    return parts;
}

QString GetFileExtension(const QString& path) { return platform::extensionOf(path); }

QString GetFileNameWithExtension(const QString& path) { return platform::fileNameOf(path); }

QString GetFileBaseName(const QString& path) { return platform::baseNameOf(path); }

QString GetDriveAndFolder(const QString& path) { return platform::folderOf(path); }

bool FileExists(const QString& path)
{
    // A path ending in the separator names a folder, so it is never reported as a file.
    if (path.isEmpty() || path.endsWith(platform::kSeparator))
        return false;
    const QString last = platform::fileNameOf(path);
    // Wildcards count only in the last part of the path; a path without them needs no folder
    // listing.
    if (!last.contains(u'*') && !last.contains(u'?'))
        return QFileInfo::exists(path);
    const QString parent = platform::folderOf(path);
    // A bare pattern such as "*.dxf" has no folder part and is looked up in the current folder.
    const QDir folder(parent.isEmpty() ? QStringLiteral(".") : parent);
    return !folder.entryList({last}, QDir::AllEntries | QDir::Hidden | QDir::System |
                                         QDir::NoDotAndDotDot).isEmpty();
}

bool PathExists(const QString& path) { return !path.isEmpty() && QFileInfo::exists(path); }

int SetCurrentFolder(const QString& folder)
{
    return !folder.isEmpty() && QDir::setCurrent(folder) ? 0 : -1;
}

QString GetProgramFolder() { return platform::programFolder(); }

QString GetTempFolder() { return platform::withTrailingSeparator(platform::tempFolder()); }

int ListFilesWithExtension(const QString& folder, QStringList& list, const QString& extension)
{
    list.clear();
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("*.") + extension},
                                             QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort))
        list.append(platform::joinPath(folder, name));
    return int(list.size());
}

float CStringConverter::StringToFloat(const QString& text) const
{
    static const QString kNumberCharacters = QStringLiteral("0123456789.-+");
    qsizetype n = 0;
    // Reading stops at the first character outside the set or after 99: "3,5" gives 3 and "1e5"
    // gives 1, as neither comma nor exponent is accepted.
    while (n < text.size() && n < 99 && kNumberCharacters.contains(text[n]))
        ++n;
    return float(platform::textToDouble(text.left(n)));
}

QString CStringConverter::FloatToString(float value) const
{
    // Fixed point with eight decimals; a number below 1 and at least 0.1 has no zero before the
    // point, a smaller one is written "0.0...".
    const double wide = value;
    // The sign is left out here so that the "0." test below also works for negatives: -0.25
    // becomes "0.25000000", then ".25000000", then "-.25000000".
    QString digits = platform::formatDouble("%.8f", std::fabs(wide));
    const QString sign = wide < 0 ? QStringLiteral("-") : QString();
    if (digits.startsWith(QStringLiteral("0.")) && std::fabs(wide) >= 0.1)
        digits.remove(0, 1);
    return sign + digits;
}

int CStringConverter::StringToInt(const QString& text) const { return platform::textToInt(text.left(99)); }

QString CStringConverter::IntToString(long value) const { return QString::number(value); }
