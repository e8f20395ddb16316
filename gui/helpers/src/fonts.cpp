// The TrueType fonts the font pickers offer, and the font dialogs build in their initialisation.
#include "helpers/fonts.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Finds the installed TrueType fonts and reads their family names straight from the file bytes,
// and separately builds fonts for dialogs. The listing walks the font folders and has each file
// parsed: header, table directory, name table, then the name text. Each read checks that all
// requested bytes arrived, so a truncated file yields an empty name.
bool readBytes(QFile& file, qint64 offset, int count, QByteArray& out)
{
    if (!file.seek(offset))
        return false;
    out = file.read(count);
    return out.size() == count;
}

// Big-endian: bytes 0x01 0x2C give 1 * 256 + 44 = 300. The quint8 cast keeps bytes above 127 from
// being sign-extended. The caller ensures that at + size stays inside the array.
quint32 be(const QByteArray& bytes, int at, int size)
{
    quint32 value = 0;
    for (int i = 0; i < size; ++i)
        value = (value << 8) | quint8(bytes[at + i]);
    return value;
}

}  // namespace

QString ReadTrueTypeFamilyName(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QByteArray bytes;
    if (!readBytes(file, 0, 12, bytes) || be(bytes, 0, 2) != 1 || be(bytes, 2, 2) != 0)
        return QString();
    const int tables = int(be(bytes, 4, 2));
    qint64 tableOffset = -1;
    for (int i = 0; i < tables; ++i) {
        if (!readBytes(file, 12 + 16 * qint64(i), 16, bytes))
            return QString();
        if (bytes.left(4).toLower() == "name") {
            tableOffset = be(bytes, 8, 4);
            break;
        }
    }
    if (tableOffset < 0 || !readBytes(file, tableOffset, 6, bytes))
        return QString();
    const int records = int(be(bytes, 2, 2));
    // Text offsets count from this storage area, not from the file start: a table at 1000 with
    // storage offset 78 and a record offset of 20 puts the text at 1098.
    const qint64 storage = tableOffset + be(bytes, 4, 2);
    for (int i = 0; i < records; ++i) {
        if (!readBytes(file, tableOffset + 6 + 12 * qint64(i), 12, bytes))
            return QString();
        if (be(bytes, 6, 2) != 1)
            continue;
        const int length = int(be(bytes, 8, 2));
        QByteArray text;
        // An unreadable text skips just this record, while an unreadable record above ends the
        // search.
        if (length == 0 || !readBytes(file, storage + be(bytes, 10, 2), length, text))
            continue;
        // A record whose first byte is 0 is a 16-bit big-endian name: it counts as empty.
        if (text[0] != '\0')
            return QString::fromLatin1(text).trimmed();
    }
    return QString();
}

QStringList TrueTypeFontFolders()
{
    QStringList folders = QStandardPaths::standardLocations(QStandardPaths::FontsLocation);
    folders << QStringLiteral("/usr/share/fonts");
    // The standard locations may already contain /usr/share/fonts, whose files would otherwise be
    // listed twice.
    folders.removeDuplicates();
    return folders;
}

void ListTrueTypeFonts(QStringList& fileNames, QStringList& familyNames)
{
    fileNames = {QString(), QString()};
    familyNames = {QString(), QString()};
    for (const QString& folder : TrueTypeFontFolders()) {
        QDirIterator it(folder, {QStringLiteral("*.ttf"), QStringLiteral("*.TTF")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            fileNames << QFileInfo(path).fileName();
            // An empty name is appended too, which keeps both lists aligned row for row.
            familyNames << ReadTrueTypeFamilyName(path);
        }
    }
}

bool CreateDialogFont(QFont& font, int height, int width, int weight, int, const QString& face)
{
    font = QFont(face);
    font.setPixelSize(qMax(1, height));
    // A width of half the height counts as normal: 10 at height 20 gives 10 * 200 / 20 = 100
    // percent. A width of 0 leaves the face's own proportions.
    if (width > 0 && height > 0)
        font.setStretch(qBound(1, width * 200 / height, 4000));
    font.setWeight(QFont::Weight(qBound(1, weight, 1000)));
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return true;
}
