// The shapes SHAPE entities name: DXF names a shape, DWG stores its number in the shape file of a
// style (a STYLE record of flag 1). The names come from the shape files, found through the host.
#include <QFile>

#include "../map/shape_names.h"
#include "kit/database.h"
#include "kit/services.h"
#include "writer.h"

namespace kit::dwg::detail {

namespace {

constexpr qint64 kMaxShapeFileSize = 64 * 1024 * 1024;

}  // namespace

ShapeNumber Writer::shapeNumber(const QByteArray& name) const
{
    if (!m_shapes) {
        m_shapes.emplace();
        // Styles of shape files; the ones linetypes draw their shapes from come last for shapes
        // known by number only.
        QHash<uint64_t, bool> ofLinetypes;
        if (const Table* t = table("LTYPE"))
            for (const DxfObject* r : t->records) {
                const GroupView g(m_in, *r);
                for (int k : g.all(340))
                    ofLinetypes.insert(g.at(k).h(), true);
            }
        uint64_t anyShapeStyle = 0;
        if (const Table* t = table("STYLE"))
            for (const DxfObject* r : t->records) {
                const GroupView g(m_in, *r);
                if (!(g.integer(70) & 1))
                    continue;
                if (!anyShapeStyle || (ofLinetypes.contains(anyShapeStyle) && !ofLinetypes.contains(r->handle)))
                    anyShapeStyle = r->handle;
                kit::HostServices* services = m_db ? m_db->hostServices() : nullptr;
                if (!services)
                    continue;
                const QString path = services->findFile(QString::fromUtf8(g.text(3)), m_db,
                                                          FindFileHint::CompiledShapeFile);
                QFile f(path);
                if (path.isEmpty() || f.size() > kMaxShapeFileSize || !f.open(QIODevice::ReadOnly))
                    continue;
                const QHash<int, QByteArray> names = shapeNames(f.readAll());
                for (auto it = names.cbegin(); it != names.cend(); ++it)
                    if (!m_shapes->contains(it->toUpper()))
                        m_shapes->insert(it->toUpper(), ShapeNumber{r->handle, it.key()});
            }
        m_numberedShapeStyle = anyShapeStyle;
    }
    if (const auto it = m_shapes->constFind(name.toUpper()); it != m_shapes->cend())
        return *it;
    // A name that is a number: the shape the reader could not name (its file was not found).
    bool ok = false;
    const int number = name.toInt(&ok);
    if (ok && number > 0 && number < 32768)
        return ShapeNumber{m_numberedShapeStyle, number};
    return {};
}

}  // namespace kit::dwg::detail
