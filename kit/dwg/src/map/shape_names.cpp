#include "shape_names.h"

#include <QFile>

#include "kit/database.h"
#include "kit/entity.h"
#include "kit/services.h"
#include "kit/symboltables.h"

namespace kit::dwg::detail {

namespace {
constexpr char kSignature[] = "AutoCAD-86 shapes 1.";
constexpr qsizetype kMaxFileSize = 64 * 1024 * 1024;

int u16(const QByteArray& b, qsizetype at)
{
    return int(uint8_t(b[at])) | int(uint8_t(b[at + 1])) << 8;
}
}  // namespace

// The file: its signature line ending in Ctrl-Z, the first and last shape number and the count,
// a table of (number, length) pairs, then the definitions in that order, each starting with
// its name and a zero byte.
QHash<int, QByteArray> shapeNames(const QByteArray& shx)
{
    QHash<int, QByteArray> names;
    if (!shx.startsWith(kSignature))
        return names;
    const qsizetype eof = shx.indexOf('\x1a');
    if (eof < 0)
        return names;
    qsizetype at = eof + 1;
    if (at + 6 > shx.size())
        return names;
    const int count = u16(shx, at + 4);
    at += 6;
    const qsizetype table = at;
    qsizetype body = table + qsizetype(count) * 4;
    if (body > shx.size())
        return names;
    names.reserve(count);
    for (int k = 0; k < count; ++k) {
        const int number = u16(shx, table + k * 4);
        const int length = u16(shx, table + k * 4 + 2);
        if (body + length > shx.size())
            break;
        const QByteArray def = QByteArray::fromRawData(shx.constData() + body, length);
        const qsizetype end = def.indexOf('\0');
        if (end > 0)
            names.insert(number, QByteArray(def.constData(), end));
        body += length;
    }
    return names;
}

void nameShapes(Database& db, const std::vector<ShapeReference>& shapes, HostServices& services)
{
    QHash<uint64_t, QHash<int, QByteArray>> byStyle;  // one read of each style's file
    for (const ShapeReference& s : shapes) {
        auto it = byStyle.find(s.style);
        if (it == byStyle.end()) {
            QHash<int, QByteArray> names;
            if (const auto* style = cast<TextStyleTableRecord>(db.object(s.style))) {
                const QString path = services.findFile(style->fileName(), &db, FindFileHint::CompiledShapeFile);
                QFile f(path);
                if (!path.isEmpty() && f.size() <= kMaxFileSize && f.open(QIODevice::ReadOnly))
                    names = shapeNames(f.readAll());
            }
            it = byStyle.insert(s.style, names);
        }
        const auto name = it->constFind(s.number);
        if (name == it->constEnd())
            continue;
        if (auto* e = cast<Entity>(db.object(s.entity)))
            e->setString(2, QString::fromLatin1(*name), "AcDbShape");
    }
}

}  // namespace kit::dwg::detail
