#include "kit/database.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>

#include "dxfreader.h"
#include "kit/read_groups.h"
#include "kit/audit.h"
#include "dxfwriter.h"

namespace kit {

namespace {
const char* const kTableNames[] = {"VPORT", "LTYPE", "LAYER", "STYLE", "VIEW", "UCS", "APPID", "DIMSTYLE", "BLOCK_RECORD"};
}  // namespace

Database::Database()
{
    // A new drawing is of the newest version and has its symbol tables (empty).
    m_version = Version::AC1032;
    ensureTables();
}
Database::~Database() = default;

void Database::DestroyObject::operator()(Object* o) const { o->~Object(); }

Object* Database::adopt(Object* o)
{
    std::unique_ptr<Object, DestroyObject> owned(o);
    m_store.push_back(std::move(owned));
    return o;
}

// DWG files start with their release code ("AC1015", "AC2.10" and "AC1.40" for the oldest).
bool startsLikeDwg(const char* data, size_t size)
{
    return size >= 6
           && (std::memcmp(data, "AC10", 4) == 0 || std::memcmp(data, "AC1.", 4) == 0
               || std::memcmp(data, "AC2.", 4) == 0);
}

std::unique_ptr<Database> Database::readDxf(const char* data, size_t size, const ReadOptions& options)
{
    return DxfReader::readDatabase(data, size, options, false);
}

std::unique_ptr<Database> readDxfReleasingInput(std::string& bytes, const ReadOptions& options)
{
    auto db = DxfReader::readDatabase(bytes.data(), bytes.size(), options, true);
    std::string().swap(bytes);  // its pages were given back: nobody may read them
    return db;
}

std::unique_ptr<Database> DxfReader::readDatabase(const char* data, size_t size, const ReadOptions& options,
                                                  bool releaseInput)
{
    if (startsLikeDwg(data, size))
        throw Error(ErrorCode::NotImplemented, QStringLiteral("reading DWG files"));
    auto db = std::make_unique<Database>();
    db->m_services = options.services;
    ProgressMeter* meter = options.services ? options.services->progressMeter() : nullptr;
    if (meter) {
        meter->start(QStringLiteral("Loading"));
        meter->setLimit(100);
    }
    DxfReader reader(*db, data, size, options);
    if (releaseInput)
        reader.m_tok.releaseConsumedInput();
    reader.read();
    if (meter)
        meter->stop();
    if (options.audit) {
        // Recover: the drawing is checked and repaired before anyone sees it.
        AuditInfo own;
        AuditInfo& info = options.auditInfo ? *options.auditInfo : own;
        info.setFixErrors(true);
        auditDatabase(*db, info);
    }
    return db;
}

void Database::writeDxf(std::string& out) const
{
    DxfWriter writer(*this, out);
    writer.write();
}

QString Database::codePage() const
{
    if (m_header.has(QStringLiteral("$DWGCODEPAGE"))) {
        try {
            return m_header.getString(QStringLiteral("$DWGCODEPAGE"));
        } catch (const Error&) {
        }
    }
    return QStringLiteral("ANSI_1252");
}

ObjectId Database::getObjectId(uint64_t handle) const
{
    if (handle == 0)
        return ObjectId();
    return ObjectId(m_byHandle.find(handle));
}

Object* Database::createObject(const ClassInfo* cls)
{
    if (!cls || !cls->factory)
        throw Error(ErrorCode::InvalidArgument, QStringLiteral("class %1 cannot be created").arg(QLatin1StringView(cls ? cls->name : "")));
    Object* o = adopt(cls->factory(cls, this));
    const bool entity = cls->isDerivedFrom(Entity::desc());
    const bool markers = m_version > Version::AC1009;
    QByteArray all(cls->markers);
    for (const QByteArray& m : all.split('|')) {
        if (m.isEmpty())
            continue;
        if (markers)
            o->m_tags.appendString(100, std::string_view(m.constData(), size_t(m.size())));
        if (m == "AcDbEntity")
            o->m_tags.appendString(8, std::string_view("0"));
    }
    if (entity && o->m_tags.find(8) < 0)
        o->m_tags.insert(0, [] {
            TagList t;
            t.appendString(8, std::string_view("0"));
            return t;
        }());
    o->initNew();
    return o;
}

Object* Database::cloneObject(const Object* o)
{
    if (!o || o->m_db != this)
        throw Error(ErrorCode::NotInDatabase);
    Object* c = adopt(o->m_class->factory(o->m_class, this));
    const TagList& t = o->m_tags;
    // The reactor and extension dictionary groups belong to the original.
    int i = 0;
    while (i < t.size()) {
        if (t.code(i) == 102 && (t.toUtf8(i) == "{ACAD_REACTORS" || t.toUtf8(i) == "{ACAD_XDICTIONARY")) {
            while (i < t.size() && !(t.code(i) == 102 && t.toUtf8(i) == "}"))
                ++i;
            ++i;
            continue;
        }
        int j = i;
        while (j < t.size() && !(t.code(j) == 102 && (t.toUtf8(j) == "{ACAD_REACTORS" || t.toUtf8(j) == "{ACAD_XDICTIONARY")))
            ++j;
        c->m_tags.append(t, i, j);
        i = j;
    }
    if (const auto* e = cast<Entity>(o)) {
        auto* ce = static_cast<Entity*>(c);
        for (const Entity* s : e->subEntities())
            ce->appendSubEntity(static_cast<Entity*>(cloneObject(s)));
        if (e->sequenceEnd())
            ce->setSequenceEnd(static_cast<Entity*>(cloneObject(e->sequenceEnd())));
    }
    return c;
}

void Database::addToDatabase(Object* o)
{
    if (!o || o->m_db != this)
        throw Error(ErrorCode::NotInDatabase);
    if (o->m_handle != 0 || !m_usesHandles)
        return;
    while (m_byHandle.contains(m_nextHandle))
        ++m_nextHandle;
    o->m_handle = m_nextHandle++;
    m_byHandle.insert(o->m_handle, o);
}

ObjectId Database::addObject(Object* o, Dictionary* owner, const QString& key)
{
    addToDatabase(o);
    if (std::find(m_objectsSection.begin(), m_objectsSection.end(), o) == m_objectsSection.end())
        m_objectsSection.push_back(o);
    if (owner)
        owner->setAt(key, o->objectId());
    return o->objectId();
}

void Database::ensureTables()
{
    for (const char* name : kTableNames) {
        const QString n = QString::fromLatin1(name);
        if (table(n))
            continue;
        auto* t = make<SymbolTable>();
        t->m_tags.appendString(2, std::string_view(name));
        t->m_inFile = false;
        addTable(t);
    }
}

void Database::addTable(SymbolTable* t)
{
    // A table read from a file takes the place of the empty one the drawing started with.
    const QString key = t->tableName().toUpper();
    if (SymbolTable* old = m_tableIndex.value(key, nullptr); old && !old->inFile() && old->records().empty()) {
        m_tables.erase(std::find(m_tables.begin(), m_tables.end(), old));
        m_tableIndex.remove(key);
        old->erase();
    }
    m_tables.push_back(t);
    if (!m_tableIndex.contains(key))
        m_tableIndex.insert(key, t);
}

SymbolTable* Database::table(const QString& name) const
{
    SymbolTable* t = m_tableIndex.value(name.toUpper(), nullptr);
    return t && !t->isErased() ? t : nullptr;
}

BlockTableRecord* Database::blockRecord(const QString& name) const
{
    SymbolTable* bt = blockTable();
    return bt ? cast<BlockTableRecord>(bt->getAt(name).object()) : nullptr;
}

BlockTableRecord* Database::modelSpace() const { return blockRecord(QStringLiteral("*Model_Space")); }
BlockTableRecord* Database::paperSpace() const { return blockRecord(QStringLiteral("*Paper_Space")); }

Dictionary* Database::namedObjectsDictionary() const
{
    return m_objectsSection.empty() ? nullptr : cast<Dictionary>(m_objectsSection.front());
}

const ClassInfo* Database::unknownClass(std::string_view name, const ClassInfo* base)
{
    std::string key(base->name);
    key += '|';
    key += name;
    if (const auto it = m_unknownIndex.find(key); it != m_unknownIndex.end())
        return it->second;
    m_unknownNames.emplace_back(name);
    m_unknownClasses.push_back(ClassInfo{base->name, m_unknownNames.back().c_str(), base, base->markers, base->factory});
    m_unknownIndex.emplace(std::move(key), &m_unknownClasses.back());
    return &m_unknownClasses.back();
}

}  // namespace kit
