#include "kit/ops/services.h"

#include <algorithm>
#include <unordered_map>

#include "kit/ops/extents.h"

namespace kit {

namespace {

const QString kGroupDict = QStringLiteral("ACAD_GROUP");
const QString kSortents = QStringLiteral("ACAD_SORTENTS");

Dictionary* newDictionary(Database* db)
{
    auto* d = db->create<Dictionary>();
    db->addToDatabase(d);
    db->appendObject(d);
    return d;
}

Dictionary* requireNod(Database* db)
{
    Dictionary* nod = db->namedObjectsDictionary();
    if (!nod)
        throw Error(ErrorCode::NotImplemented, QStringLiteral("the drawing has no objects section (R12)"));
    return nod;
}

// Gives an object an extension dictionary ("102 {ACAD_XDICTIONARY" in its head).
Dictionary* ensureExtensionDictionary(Object* o)
{
    if (auto* d = o->extensionDictionary().as<Dictionary>())
        return d;
    Database* db = o->database();
    Dictionary* d = newDictionary(db);
    d->setOwnerId(o->objectId());
    TagList& t = o->groups();
    int at = 0;
    if (t.size() > 0 && t.code(0) == 102 && t.toUtf8(0) == "{ACAD_REACTORS") {
        while (at < t.size() && !(t.code(at) == 102 && t.toUtf8(at) == "}"))
            ++at;
        ++at;
    }
    TagList add;
    add.appendString(102, std::string_view("{ACAD_XDICTIONARY"));
    add.appendHandle(360, d->handle());
    add.appendString(102, std::string_view("}"));
    t.insert(std::min(at, t.size()), add);
    return d;
}

}  // namespace

Dictionary* groupDictionary(Database* db, bool create)
{
    Dictionary* nod = db->namedObjectsDictionary();
    if (!nod)
        return create ? requireNod(db), nullptr : nullptr;
    if (auto* d = nod->getAt(kGroupDict).as<Dictionary>())
        return d;
    if (!create)
        return nullptr;
    Dictionary* d = newDictionary(db);
    nod->setAt(kGroupDict, d->objectId());
    return d;
}

Group* createGroup(Database* db, const QString& name, const std::vector<Entity*>& members, const QString& description)
{
    Dictionary* dict = groupDictionary(db, true);
    if (dict->has(name))
        throw Error(ErrorCode::InvalidArgument, QStringLiteral("a group named \"%1\" exists already").arg(name));
    auto* g = db->create<Group>();
    g->setString(300, description, "AcDbGroup");
    g->setInt(70, name.startsWith(u'*') ? 1 : 0, "AcDbGroup");
    g->setInt(71, 1, "AcDbGroup");
    db->addToDatabase(g);
    db->appendObject(g);
    dict->setAt(name, g->objectId());
    for (Entity* e : members) {
        g->append(e->objectId());
        e->addReactor(g->objectId());
    }
    return g;
}

int eraseGroupDictionary(Database* db)
{
    Dictionary* nod = db->namedObjectsDictionary();
    Dictionary* dict = groupDictionary(db, true);
    int count = 0;
    for (const auto& [key, id] : dict->entries()) {
        auto* g = id.as<Group>();
        if (!g || g->isErased())
            continue;
        for (ObjectId member : g->entityIds())
            if (member)
                member.object()->removeReactor(g->objectId());
        g->erase();
        ++count;
    }
    dict->erase();
    nod->remove(kGroupDict);
    return count;
}

SortentsTable* sortentsTable(BlockTableRecord* r, bool create)
{
    Dictionary* x = r->extensionDictionary().as<Dictionary>();
    if (x) {
        if (auto* s = x->getAt(kSortents).as<SortentsTable>(); s && !s->isErased())
            return s;
    }
    if (!create)
        return nullptr;
    Database* db = r->database();
    requireNod(db);
    x = ensureExtensionDictionary(r);
    auto* s = db->create<SortentsTable>();
    db->addToDatabase(s);
    db->appendObject(s);
    x->setAt(kSortents, s->objectId());
    s->setHandle(330, r->handle(), "AcDbSortentsTable");
    return s;
}

namespace {
uint64_t handleOf(const TagList& t, int i)
{
    // Sort handles are read as handles; files that wrote them as text still parse as hex.
    if (t.type(i) == ValueType::Handle)
        return t.toHandle(i);
    return t.toString(i).toULongLong(nullptr, 16);
}

std::unordered_map<uint64_t, uint64_t> sortHandlesAnyType(const SortentsTable* s)
{
    std::unordered_map<uint64_t, uint64_t> out;
    if (!s)
        return out;
    int b, e;
    s->segment("AcDbSortentsTable", b, e);
    const TagList& t = s->groups();
    for (int i = b; i + 1 < e; ++i)
        if (t.code(i) == 331 && t.code(i + 1) == 5)
            out[handleOf(t, i)] = handleOf(t, i + 1);
    return out;
}
}  // namespace

std::vector<Entity*> drawOrder(const BlockTableRecord* r)
{
    const auto keys = sortHandlesAnyType(sortentsTable(const_cast<BlockTableRecord*>(r), false));
    std::vector<std::pair<uint64_t, Entity*>> order;
    order.reserve(r->entities().size());
    for (Entity* e : r->entities()) {
        if (e->isErased())
            continue;
        const auto it = keys.find(e->handle());
        order.emplace_back(it == keys.end() ? e->handle() : it->second, e);
    }
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Entity*> out;
    out.reserve(order.size());
    for (const auto& [k, e] : order)
        out.push_back(e);
    return out;
}

namespace {
// Writes the table so that `full` is the draw order.
void writeOrder(BlockTableRecord* r, const std::vector<Entity*>& full)
{
    std::vector<uint64_t> handles;
    handles.reserve(full.size());
    for (const Entity* e : full)
        handles.push_back(e->handle());
    std::sort(handles.begin(), handles.end());
    SortentsTable* s = sortentsTable(r, true);
    int b, e;
    s->segment("AcDbSortentsTable", b, e);
    TagList& t = s->groups();
    for (int i = e - 1; i >= b; --i)
        if (t.code(i) == 331 || (t.code(i) == 5 && i > b && t.code(i - 1) == 331))
            t.remove(i, i + 1);
    s->segment("AcDbSortentsTable", b, e);
    TagList add;
    for (size_t p = 0; p < full.size(); ++p) {
        if (full[p]->handle() == handles[p])
            continue;
        add.appendHandle(331, full[p]->handle());
        add.appendHandle(5, handles[p]);
    }
    t.insert(e, add);
}
}  // namespace

void setDrawOrder(BlockTableRecord* r, const std::vector<Entity*>& entities)
{
    std::vector<Entity*> full = drawOrder(r);
    std::unordered_map<const Entity*, size_t> pos;
    for (size_t i = 0; i < full.size(); ++i)
        pos[full[i]] = i;
    std::vector<size_t> places;
    for (const Entity* e : entities) {
        const auto it = pos.find(e);
        if (it == pos.end())
            throw Error(ErrorCode::InvalidArgument, QStringLiteral("an entity is not in the block"));
        places.push_back(it->second);
    }
    std::sort(places.begin(), places.end());
    for (size_t k = 0; k < places.size(); ++k)
        full[places[k]] = entities[k];
    writeOrder(r, full);
}

void moveToBottom(BlockTableRecord* r, const std::vector<Entity*>& entities)
{
    std::vector<Entity*> full = drawOrder(r);
    std::unordered_map<const Entity*, int> rank;
    for (size_t i = 0; i < entities.size(); ++i)
        rank[entities[i]] = int(i);
    std::vector<Entity*> out;
    out.reserve(full.size());
    out.insert(out.end(), entities.begin(), entities.end());
    for (Entity* e : full)
        if (!rank.count(e))
            out.push_back(e);
    writeOrder(r, out);
}

bool addRegisteredApp(Database* db, const QString& name)
{
    SymbolTable* t = db->regAppTable();
    if (t->has(name))
        return false;
    auto* r = db->create<RegAppTableRecord>();
    // Name and flags belong to the record's own subclass: readers look for them there.
    r->setString(2, name, "AcDbRegAppTableRecord");
    r->setInt(70, 0, "AcDbRegAppTableRecord");
    t->add(r);
    return true;
}

bool zoomExtents(Database* db)
{
    BlockTableRecord* ms = db->modelSpace();
    if (!ms || db->viewportTable()->getAt(QStringLiteral("*Active")).isNull())
        return false;
    const Extents3d ext = geometricExtents(ms);
    if (!zoomToExtents(db, ext))
        return false;
    for (const auto& [name, p] : {std::pair{QStringLiteral("$EXTMIN"), ext.minPoint}, std::pair{QStringLiteral("$EXTMAX"), ext.maxPoint}})
        if (db->header().has(name))
            db->header().setPoint(name, p);
    return true;
}

bool zoomToExtents(Database* db, const Extents3d& ext)
{
    auto* vp = db->viewportTable()->getAt(QStringLiteral("*Active")).as<ViewportTableRecord>();
    if (!vp || !ext.isValid())
        return false;
    const double w = ext.maxPoint.x - ext.minPoint.x, h = ext.maxPoint.y - ext.minPoint.y;
    const double aspect = vp->aspectRatio() > 0 ? vp->aspectRatio() : 1.0;
    const double height = std::max({h, w / aspect, 1e-9});
    vp->setPoint(12, {(ext.minPoint.x + ext.maxPoint.x) / 2, (ext.minPoint.y + ext.maxPoint.y) / 2, 0}, {}, false);
    vp->setDouble(40, height);
    return true;
}

}  // namespace kit
