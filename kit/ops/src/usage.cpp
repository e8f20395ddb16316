#include "kit/ops/usage.h"

#include <string_view>

namespace kit {

namespace {

using NameSet = std::unordered_set<std::string_view>;

struct Collector {
    NameSet layers, linetypes, styles, blocks;
    std::unordered_set<uint64_t>& handles;

    void handlesOf(const Object* o)
    {
        const TagList& t = o->groups();
        for (int i = 0; i < t.size(); ++i) {
            if (t.type(i) != ValueType::Handle)
                continue;
            const int c = t.code(i);
            if (c == 330 || c == 5 || c == 105)
                continue;
            handles.insert(t.toHandle(i));
        }
    }

    void entity(const Entity* e)
    {
        if (e->isErased())
            return;
        const TagList& t = e->groups();
        const int end = e->bodyEnd();
        int b, se;
        e->segment(Entity::kEntity, b, se);
        if (const int i = t.find(8, 0, se); i >= 0)
            layers.insert(t.toUtf8(i));
        if (const int i = t.find(6, 0, se); i >= 0)
            linetypes.insert(t.toUtf8(i));
        if (e->isKindOf<Text>() || e->isKindOf<MText>() || e->isKindOf<ArcAlignedText>()) {
            const int i = t.find(7, se, end);
            styles.insert(i >= 0 ? t.toUtf8(i) : std::string_view("STANDARD"));
        }
        if (e->isKindOf<BlockReference>() || e->isKindOf<Dimension>()) {
            if (const int i = t.find(2, se, end); i >= 0)
                blocks.insert(t.toUtf8(i));
        }
        if (e->isKindOf<Viewport>()) {
            // R12 keeps the frozen layers of a viewport as names in its extended data.
            for (int i = end; i < t.size(); ++i)
                if (t.code(i) == 1003)
                    layers.insert(t.toUtf8(i));
        }
        handlesOf(e);
        for (const Entity* s : e->subEntities())
            entity(s);
        if (e->sequenceEnd())
            entity(e->sequenceEnd());
    }
};

QSet<QString> folded(const NameSet& s)
{
    QSet<QString> out;
    out.reserve(qsizetype(s.size()));
    for (std::string_view v : s)
        out.insert(QString::fromUtf8(v.data(), qsizetype(v.size())).toCaseFolded());
    return out;
}

QString headerName(const Database& db, const char* name)
{
    const QString n = QLatin1StringView(name);
    try {
        return db.header().has(n) ? db.header().getString(n).toCaseFolded() : QString();
    } catch (const Error&) {
        return QString();
    }
}

bool isNamed(const QString& folded, std::initializer_list<const char*> names)
{
    for (const char* n : names)
        if (folded == QLatin1StringView(n))
            return true;
    return false;
}

}  // namespace

UsageData::UsageData(const Database& db)
{
    Collector c{{}, {}, {}, {}, m_handles};
    for (SymbolTableRecord* r : db.blockTable()->records()) {
        auto* b = cast<BlockTableRecord>(r);
        if (!b || b->isErased())
            continue;
        if (b->blockBegin())
            c.entity(b->blockBegin());
        if (b->blockEnd())
            c.entity(b->blockEnd());
        for (const Entity* e : b->entities())
            c.entity(e);
    }
    for (const SymbolTable* t : db.tables()) {
        const bool layers = t == db.layerTable();
        for (const SymbolTableRecord* r : t->records()) {
            if (r->isErased())
                continue;
            c.handlesOf(r);
            if (layers) {
                const int i = r->groups().find(6, 0, r->bodyEnd());
                if (i >= 0)
                    c.linetypes.insert(r->groups().toUtf8(i));
            }
        }
    }
    for (const Object* o : db.objects())
        if (!o->isErased())
            c.handlesOf(o);
    m_layers = folded(c.layers);
    m_linetypes = folded(c.linetypes);
    m_styles = folded(c.styles);
    m_blocks = folded(c.blocks);
    m_currentLayer = headerName(db, "$CLAYER");
    m_currentLinetype = headerName(db, "$CELTYPE");
    m_currentStyle = headerName(db, "$TEXTSTYLE");
}

bool UsageData::isInUse(const SymbolTableRecord* r) const
{
    if (r->isErased())
        return false;
    const QString name = r->name().toCaseFolded();
    if (name.isEmpty() || r->isDependent() || name.contains(u'|') || m_handles.count(r->handle()))
        return true;
    if (r->isKindOf<LayerTableRecord>())
        return isNamed(name, {"0", "defpoints"}) || name == m_currentLayer || m_layers.contains(name);
    if (r->isKindOf<LinetypeTableRecord>())
        return isNamed(name, {"bylayer", "byblock", "continuous"}) || name == m_currentLinetype
            || m_linetypes.contains(name);
    if (auto* s = cast<TextStyleTableRecord>(r))
        return s->isShapeFile() || name == QLatin1StringView("standard") || name == m_currentStyle
            || m_styles.contains(name);
    if (auto* b = cast<BlockTableRecord>(r))
        return b->isLayout() || b->isFromExternalReference() || m_blocks.contains(name);
    return true;  // other tables are not purged here
}

std::vector<SymbolTableRecord*> UsageData::unused(const SymbolTable* t) const
{
    std::vector<SymbolTableRecord*> out;
    for (SymbolTableRecord* r : t->records())
        if (!r->isErased() && !r->isSynthetic() && !isInUse(r))
            out.push_back(r);
    return out;
}

namespace {
void eraseBlockContents(BlockTableRecord* b)
{
    for (Entity* e : b->entities())
        if (!e->isErased())
            e->erase();
    if (b->blockBegin())
        b->blockBegin()->erase();
    if (b->blockEnd())
        b->blockEnd()->erase();
}

void eraseUnchecked(SymbolTableRecord* r)
{
    if (auto* b = cast<BlockTableRecord>(r))
        eraseBlockContents(b);
    r->erase();
    if (auto* t = cast<SymbolTable>(r->ownerId().object()))
        t->nameChanged();
    else if (Database* db = r->database())
        for (SymbolTable* t2 : db->tables())
            t2->nameChanged();
}
}  // namespace

QStringList purge(Database* db, int kinds)
{
    QStringList erased;
    std::vector<SymbolTable*> tables;
    if (kinds & PurgeBlocks)
        tables.push_back(db->blockTable());
    if (kinds & PurgeLayers)
        tables.push_back(db->layerTable());
    if (kinds & PurgeTextStyles)
        tables.push_back(db->textStyleTable());
    if (kinds & PurgeLinetypes)
        tables.push_back(db->linetypeTable());
    for (int pass = 0; pass < 64; ++pass) {
        const UsageData usage(*db);
        int count = 0;
        for (SymbolTable* t : tables)
            for (SymbolTableRecord* r : usage.unused(t)) {
                erased << r->name();
                eraseUnchecked(r);
                ++count;
            }
        if (count == 0)
            break;
    }
    return erased;
}

void eraseRecord(SymbolTableRecord* r)
{
    if (!r || r->isErased())
        return;
    Database* db = r->database();
    if (!db)
        throw Error(ErrorCode::NotInDatabase);
    if (UsageData(*db).isInUse(r))
        throw Error(ErrorCode::InvalidArgument, QStringLiteral("\"%1\" is in use and cannot be erased").arg(r->name()));
    eraseUnchecked(r);
}

namespace {

void renameOn(Entity* e, const QString& from, const QString& to)
{
    if (e->layer().compare(from, Qt::CaseInsensitive) == 0)
        e->setLayer(to);
    if (e->isKindOf<Viewport>()) {
        TagList& t = e->groups();
        for (int i = e->bodyEnd(); i < t.size(); ++i)
            if (t.code(i) == 1003 && t.toString(i).compare(from, Qt::CaseInsensitive) == 0)
                t.setString(i, to);
    }
    for (Entity* s : e->subEntities())
        renameOn(s, from, to);
    if (e->sequenceEnd())
        renameOn(e->sequenceEnd(), from, to);
}

}  // namespace

void renameLayer(LayerTableRecord* layer, const QString& newName)
{
    Database* db = layer->database();
    if (!db)
        throw Error(ErrorCode::NotInDatabase);
    const QString from = layer->name();
    if (newName.isEmpty())
        throw Error(ErrorCode::InvalidArgument, QStringLiteral("a layer needs a name"));
    if (from == QLatin1String("0"))
        throw Error(ErrorCode::InvalidArgument, QStringLiteral("layer \"0\" keeps its name"));
    const ObjectId other = db->layerTable()->getAt(newName);
    if (!other.isNull() && other.object() != layer)
        throw Error(ErrorCode::InvalidArgument, QStringLiteral("layer \"%1\" exists").arg(newName));
    for (SymbolTableRecord* r : db->blockTable()->records()) {
        auto* b = cast<BlockTableRecord>(r);
        if (!b || b->isErased())
            continue;
        for (Entity* e : b->entities())
            renameOn(e, from, newName);
        if (b->blockBegin())
            renameOn(b->blockBegin(), from, newName);
        if (b->blockEnd())
            renameOn(b->blockEnd(), from, newName);
    }
    HeaderVariables& h = db->header();
    const QString clayer = QStringLiteral("$CLAYER");
    if (h.has(clayer) && h.typeOf(clayer) == ValueType::String && h.getString(clayer).compare(from, Qt::CaseInsensitive) == 0)
        h.setString(clayer, newName);
    layer->setName(newName);
}

}  // namespace kit
