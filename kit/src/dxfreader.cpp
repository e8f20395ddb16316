#include "dxfreader.h"

#include <QRegularExpression>

#include <algorithm>

#include "classes.h"

namespace kit {

using detail::RawGroup;

namespace {
bool isName(const RawGroup& g, std::string_view name) { return g.code == 0 && g.text == name; }

QString text(std::string_view s, size_t max = 60)
{
    s = s.substr(0, max);
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

// Binary DXF holds control characters in texts as they are; ASCII DXF writes them as a caret
// and a letter ("^J"). Texts are kept in the ASCII form, so both read the same.
void caretEncode(std::string& s)
{
    bool any = false;
    for (char c : s)
        any = any || static_cast<unsigned char>(c) < 0x20;
    if (!any)
        return;
    std::string out;
    out.reserve(s.size() + 8);
    for (char c : s) {
        if (static_cast<unsigned char>(c) < 0x20) {
            out.push_back('^');
            out.push_back(char(c + 0x40));
        } else {
            out.push_back(c);
        }
    }
    s.swap(out);
}

// Values of hexadecimal digits; -1 (all bits set) for other bytes.
struct HexTable {
    int v[256];
    constexpr HexTable() : v()
    {
        for (int i = 0; i < 256; ++i)
            v[i] = -1;
        for (int i = 0; i < 10; ++i)
            v['0' + i] = i;
        for (int i = 0; i < 6; ++i) {
            v['a' + i] = 10 + i;
            v['A' + i] = 10 + i;
        }
    }
    int operator[](unsigned char c) const { return v[c]; }
};
constexpr HexTable kHex;
}  // namespace

namespace {
// The release a drawing is read as. Releases before R12 ("AC1006", "AC2.10", "AC1.40") have the
// groups of R12 and are read as R12, the oldest release the kit writes.
Version readableVersion(const QString& name)
{
    const Version v = versionFromName(name);
    if (v != Version::Unknown)
        return v < Version::AC1009 ? Version::AC1009 : v;
    static const QRegularExpression kOld(QStringLiteral("^AC(?:[12]\\.\\d+|100[0-8])$"),
                                         QRegularExpression::CaseInsensitiveOption);
    return kOld.match(name).hasMatch() ? Version::AC1009 : Version::Unknown;
}
}  // namespace

DxfReader::DxfReader(Database& db, const char* data, size_t size, const ReadOptions& options)
    : m_db(db), m_tok(data, size), m_size(size)
{
    m_meter = options.services ? options.services->progressMeter() : nullptr;
    m_nextStep = size / 100;
    // Room for the objects a file of this size may hold (one per 64 bytes, more than drawings
    // have): the lists of all objects and of their handles then grow without copies.
    m_objectsEstimate = size / 64 + 64;
    detail::reserveLarge(m_db.m_store, m_objectsEstimate);
    m_db.m_byHandle.reserve(m_objectsEstimate);
    // Files without a header are R12 drawings.
    m_db.m_version = Version::AC1009;
}

// One meter step per hundredth of the input.
void DxfReader::progress()
{
    if (!m_meter)
        return;
    while (m_steps < 100 && size_t(m_tok.offset()) >= m_nextStep) {
        ++m_steps;
        m_nextStep = m_size / 100 * size_t(m_steps + 1);
        m_meter->meterProgress();
    }
}

void DxfReader::fail(ErrorCode code, const QString& what) const
{
    throw Error(code, QStringLiteral("%1 (%2 %3)")
                          .arg(what, m_tok.isBinary() ? QStringLiteral("byte") : QStringLiteral("line"))
                          .arg(m_tok.position()));
}

bool DxfReader::nextGroup(RawGroup& g) { return m_tok.next(g); }

void DxfReader::expect(RawGroup& g, int code, const char* what)
{
    if (!nextGroup(g))
        fail(ErrorCode::Truncated, QStringLiteral("the file ends where %1 was expected").arg(QLatin1StringView(what)));
    if (g.code != code)
        fail(ErrorCode::BadDxf, QStringLiteral("group %1 found where %2 was expected").arg(g.code).arg(QLatin1StringView(what)));
}

void DxfReader::appendTag(TagList& tags, const RawGroup& g)
{
    Tag t;
    t.code = int16_t(g.code);
    t.type = g.type;
    switch (g.type) {
    case ValueType::String:
        if (!m_tok.isBinary() && !detail::TextCodec::needsDecoding(g.text)) {
            t.text.size = uint32_t(g.text.size());  // most texts: stored as they are
            t.text.offset = tags.storeText(g.text);
            break;
        }
        m_textBuf.clear();
        m_codec.decode(g.text, m_textBuf);
        if (m_tok.isBinary())
            caretEncode(m_textBuf);
        t.text.size = uint32_t(m_textBuf.size());
        t.text.offset = tags.storeText(m_textBuf);
        break;
    case ValueType::Handle:
        if (g.badHandle) {
            // Not hexadecimal: kept as the text it is, so saving gives it back.
            t.type = ValueType::String;
            t.text.size = uint32_t(g.text.size());
            t.text.offset = tags.storeText(g.text);
        } else {
            t.h = g.h;
        }
        break;
    case ValueType::Binary:
        if (m_tok.isBinary()) {
            t.text.size = uint32_t(g.text.size());
            t.text.offset = tags.storeText(g.text);
        } else {
            bool ok = g.text.size() % 2 == 0;
            m_textBuf.resize(g.text.size() / 2);
            const unsigned char* in = reinterpret_cast<const unsigned char*>(g.text.data());
            char* out = m_textBuf.data();
            int bad = 0;
            for (size_t k = 0; ok && k < m_textBuf.size(); ++k) {
                const int hi = kHex[in[2 * k]], lo = kHex[in[2 * k + 1]];
                bad |= hi | lo;
                out[k] = char((hi << 4) | (lo & 15));
            }
            ok = ok && bad >= 0;
            if (!ok) {
                t.type = ValueType::String;
                m_textBuf.assign(g.text);
            }
            t.text.size = uint32_t(m_textBuf.size());
            t.text.offset = tags.storeText(m_textBuf);
        }
        break;
    case ValueType::Double:
        t.d = g.d;
        break;
    default:
        t.i = g.i;
        break;
    }
    tags.appendRaw(t);
}

Object* DxfReader::readObject(std::string_view dxfName, Kind kind)
{
    progress();
    m_scratch.clear();
    const int handleCode = (kind == Kind::Record && dxfName == "DIMSTYLE") ? 105 : 5;
    uint64_t handle = 0;
    int handleAt = 0;
    bool haveHandle = false, seenMarker = false;
    m_paperFlag = false;
    RawGroup g;
    for (;;) {
        if (!nextGroup(g))
            fail(ErrorCode::Truncated, QStringLiteral("the file ends inside %1").arg(text(dxfName)));
        if (g.code == 0) {
            m_tok.pushBack();
            break;
        }
        if (g.code == handleCode && !haveHandle && !seenMarker && g.type == ValueType::Handle) {
            if (g.badHandle)
                fail(ErrorCode::BadHandle, QStringLiteral("%1 has the handle \"%2\"").arg(text(dxfName), text(g.text)));
            handle = g.h;
            haveHandle = true;
            handleAt = m_scratch.size();
            continue;
        }
        if (g.code == 100)
            seenMarker = true;
        m_paperFlag = m_paperFlag || g.code == 67;
        appendTag(m_scratch, g);
    }
    const ClassInfo* cls = detail::modelledClass(dxfName, kind == Kind::Entity, m_scratch);
    if (kind == Kind::Record && (!cls || !cls->isDerivedFrom(SymbolTableRecord::desc())))
        cls = nullptr;
    if (kind == Kind::Object && cls && cls->isDerivedFrom(SymbolTableRecord::desc()))
        cls = nullptr;
    if (!cls) {
        const ClassInfo* base = kind == Kind::Entity   ? UnknownEntity::desc()
                                : kind == Kind::Record ? SymbolTableRecord::desc()
                                                       : UnknownObject::desc();
        cls = m_db.unknownClass(dxfName, base);
    }
    Object* o = m_db.adopt(cls->factory(cls, &m_db));
    o->m_tags.assignIn(m_scratch, m_db.m_arena);
    o->m_handleAt = uint8_t(std::min(handleAt, 255));
    if (handle != 0) {
        o->m_handle = handle;
        if (!m_db.m_byHandle.insert(handle, o))
            fail(ErrorCode::BadHandle, QStringLiteral("handle %1 is used twice").arg(QString::number(handle, 16).toUpper()));
        if (handle >= m_db.m_nextHandle)
            m_db.m_nextHandle = handle + 1;
    }
    return o;
}

void DxfReader::read()
{
    RawGroup g;
    int sections = 0;
    while (nextGroup(g)) {
        if (g.code == 999)
            continue;
        if (isName(g, "EOF"))
            break;
        if (!isName(g, "SECTION")) {
            if (sections == 0)
                throw Error(ErrorCode::UnsupportedFormat, QStringLiteral("the data does not start with a DXF section"));
            fail(ErrorCode::BadDxf, QStringLiteral("\"%1\" found where a section was expected").arg(text(g.text)));
        }
        expect(g, 2, "a section name");
        const std::string name(g.text);
        ++sections;
        const QString sectionName = QString::fromLatin1(name.data(), qsizetype(name.size()));
        // A section of the database read again adds to what the first one read and is written
        // once, in the first one's place (each kept raw section is written as it came).
        const bool known = name == "HEADER" || name == "CLASSES" || name == "TABLES" || name == "BLOCKS"
                           || name == "ENTITIES" || name == "OBJECTS";
        if (!known || !m_db.m_sectionOrder.contains(sectionName))
            m_db.m_sectionOrder << sectionName;
        if (name == "HEADER")
            readHeader();
        else if (name == "CLASSES")
            readClasses();
        else if (name == "TABLES")
            readTables();
        else if (name == "BLOCKS")
            readBlocks();
        else if (name == "ENTITIES")
            readEntities();
        else if (name == "OBJECTS")
            readObjects();
        else
            readRaw(sectionName);
    }
    if (sections == 0)
        throw Error(ErrorCode::UnsupportedFormat, QStringLiteral("no DXF sections found"));
    finish();
}

void DxfReader::readHeader()
{
    TagList& tags = m_db.m_header.groups();
    std::string var;
    RawGroup g;
    bool haveHandling = false;
    for (;;) {
        if (!nextGroup(g))
            fail(ErrorCode::Truncated, QStringLiteral("the file ends inside the HEADER section"));
        if (g.code == 0) {
            if (g.text == "ENDSEC")
                break;
            fail(ErrorCode::BadDxf, QStringLiteral("\"%1\" inside the HEADER section").arg(text(g.text)));
        }
        if (g.code == 9) {
            var.assign(g.text);
        } else if (var == "$ACADVER" && g.code == 1) {
            const QString name = text(g.text).trimmed();
            const Version v = readableVersion(name);
            if (v == Version::Unknown)
                fail(ErrorCode::NotImplemented, QStringLiteral("unknown DXF version \"%1\"").arg(name));
            m_db.m_version = v;
            m_codec.setUtf8(isUnicodeVersion(v));
        } else if (var == "$DWGCODEPAGE" && g.code == 3) {
            m_codec.setCodePage(g.text);
        } else if (var == "$HANDLING" && g.code == 70) {
            haveHandling = true;
            m_db.m_usesHandles = g.i != 0;
        }
        appendTag(tags, g);
    }
    // A release read as another one (before R12) is saved under the release it was read as.
    if (m_db.m_header.has(QStringLiteral("$ACADVER"))
        && versionFromName(m_db.m_header.getString(QStringLiteral("$ACADVER"))) != m_db.m_version)
        m_db.m_header.setString(QStringLiteral("$ACADVER"), versionName(m_db.m_version));
    if (!haveHandling)
        m_db.m_usesHandles = m_db.m_version > Version::AC1009 || m_db.m_header.has(QStringLiteral("$HANDSEED"));
    if (m_db.m_version > Version::AC1009)
        m_db.m_usesHandles = true;
}

void DxfReader::readClasses()
{
    RawGroup g;
    for (;;) {
        if (!nextGroup(g))
            fail(ErrorCode::Truncated, QStringLiteral("the file ends inside the CLASSES section"));
        if (isName(g, "ENDSEC"))
            break;
        if (!isName(g, "CLASS"))
            fail(ErrorCode::BadDxf, QStringLiteral("group %1 \"%2\" inside the CLASSES section").arg(g.code).arg(text(g.text)));
        TagList tags;
        for (;;) {
            if (!nextGroup(g))
                fail(ErrorCode::Truncated, QStringLiteral("the file ends inside a CLASS"));
            if (g.code == 0) {
                m_tok.pushBack();
                break;
            }
            appendTag(tags, g);
        }
        tags.shrinkToFit();
        m_db.m_classes.push_back(std::move(tags));
    }
}

void DxfReader::readTables()
{
    RawGroup g;
    for (;;) {
        if (!nextGroup(g))
            fail(ErrorCode::Truncated, QStringLiteral("the file ends inside the TABLES section"));
        if (isName(g, "ENDSEC"))
            break;
        if (!isName(g, "TABLE"))
            fail(ErrorCode::BadDxf, QStringLiteral("\"%1\" found where a TABLE was expected").arg(text(g.text)));
        auto* table = static_cast<SymbolTable*>(readObject("TABLE", Kind::Object));
        const QString name = table->tableName();
        if (name.isEmpty())
            fail(ErrorCode::BadDxf, QStringLiteral("a TABLE without a name"));
        // A second table of the same kind: its records join the first.
        SymbolTable* target = m_db.table(name);
        if (!target || (!target->inFile() && target->records().empty())) {
            target = table;
            m_db.addTable(table);
        } else {
            table->erase();
        }
        for (;;) {
            if (!nextGroup(g))
                fail(ErrorCode::Truncated, QStringLiteral("the file ends inside the %1 table").arg(name));
            if (isName(g, "ENDTAB"))
                break;
            if (g.code != 0)
                fail(ErrorCode::BadDxf, QStringLiteral("group %1 found where a table record was expected").arg(g.code));
            if (g.text == "ENDSEC" || g.text == "TABLE" || g.text == "EOF" || g.text == "SECTION")
                fail(ErrorCode::BadDxf, QStringLiteral("the %1 table has no ENDTAB").arg(name));
            const std::string recName(g.text);
            auto* rec = static_cast<SymbolTableRecord*>(readObject(recName, Kind::Record));
            target->m_records.push_back(rec);
        }
    }
}

BlockTableRecord* DxfReader::synthesizeRecord(const QString& name, BlockBegin* begin)
{
    m_db.ensureTables();
    SymbolTable* bt = m_db.blockTable();
    auto* rec = m_db.make<BlockTableRecord>();
    rec->m_synthetic = true;
    rec->m_tags.appendString(2, name);
    rec->m_begin = begin;
    bt->m_records.push_back(rec);
    bt->recordAdded(rec);
    return rec;
}

void DxfReader::readBlocks()
{
    m_db.ensureTables();
    RawGroup g;
    for (;;) {
        if (!nextGroup(g))
            fail(ErrorCode::Truncated, QStringLiteral("the file ends inside the BLOCKS section"));
        if (isName(g, "ENDSEC"))
            break;
        if (!isName(g, "BLOCK"))
            fail(ErrorCode::BadDxf, QStringLiteral("\"%1\" found where a BLOCK was expected").arg(text(g.text)));
        auto* begin = static_cast<BlockBegin*>(readObject("BLOCK", Kind::Entity));
        const QString name = begin->getString(2);
        BlockTableRecord* rec = cast<BlockTableRecord>(begin->ownerId().object());
        if (!rec) {
            rec = cast<BlockTableRecord>(m_db.blockTable()->getAt(name).object());
            if (rec && rec->m_begin)
                rec = nullptr;
        }
        if (rec && rec->m_begin)
            fail(ErrorCode::BadDxf, QStringLiteral("block \"%1\" is defined twice").arg(name));
        if (!rec)
            rec = synthesizeRecord(name, begin);
        rec->m_begin = begin;
        readEntityList(rec, true);
        expect(g, 0, "ENDBLK");
        rec->m_end = static_cast<BlockEnd*>(readObject("ENDBLK", Kind::Entity));
        m_db.m_blocksSection.push_back(rec);
    }
}

void DxfReader::readEntities()
{
    m_db.ensureTables();
    readEntityList(nullptr, false);
    RawGroup g;
    expect(g, 0, "ENDSEC");
}

// Entities of the ENTITIES section belong to model space, or with group 67 to the active paper
// space, whatever else their owner handle says (audit then corrects the handle). An entity whose
// owner is a paper space stays with that layout. Some writers name the model-space record "*U":
// when the drawing has no record of the space's name, the record the entities name takes it.
BlockTableRecord* DxfReader::sectionSpace(Entity* e)
{
    // Most entities have no group 67 and the owner of the one before.
    const bool paper = m_paperFlag && e->isInPaperSpace();
    auto* owner = cast<BlockTableRecord>(e->ownerId().object());
    if (owner != m_lastOwner) {
        m_lastOwner = owner;
        m_lastOwnerPaper = owner && owner->isPaperSpace();
    }
    if (m_lastOwnerPaper)
        return owner;  // a layout's entity (some writers leave out its group 67)
    BlockTableRecord*& space = paper ? m_paperSpace : m_modelSpace;
    if (space)
        return space;
    space = paper ? m_db.paperSpace() : m_db.modelSpace();
    if (space) {
        if (!paper)
            detail::reserveLarge(space->m_entities, m_objectsEstimate);
        return space;
    }
    const QString name = paper ? QStringLiteral("*Paper_Space") : QStringLiteral("*Model_Space");
    if (owner && !owner->isModelSpace() && !owner->isPaperSpace()) {
        owner->setName(name);
        m_lastOwner = nullptr;  // its name changed
        if (BlockBegin* begin = owner->blockBegin())
            begin->setInt(70, begin->getInt(70, 0, "AcDbBlockBegin") & ~int64_t(1), "AcDbBlockBegin");
        space = owner;
    } else {
        space = synthesizeRecord(name);
    }
    return space;
}

void DxfReader::readEntityList(BlockTableRecord* fixedOwner, bool blocksSection)
{
    RawGroup g;
    Entity* parent = nullptr;  // a POLYLINE or an INSERT with attributes, waiting for its SEQEND
    for (;;) {
        if (!nextGroup(g))
            fail(ErrorCode::Truncated, blocksSection ? QStringLiteral("the file ends inside a block")
                                                     : QStringLiteral("the file ends inside the ENTITIES section"));
        if (g.code != 0)
            fail(ErrorCode::BadDxf, QStringLiteral("group %1 found where an entity was expected").arg(g.code));
        if (g.text == "ENDBLK" && blocksSection) {
            m_tok.pushBack();
            return;
        }
        if (g.text == "ENDSEC") {
            if (blocksSection)
                fail(ErrorCode::BadDxf, QStringLiteral("a block has no ENDBLK"));
            m_tok.pushBack();
            return;
        }
        if (g.text == "BLOCK" || g.text == "ENDBLK" || g.text == "SECTION" || g.text == "EOF")
            fail(ErrorCode::BadDxf, QStringLiteral("\"%1\" found among entities").arg(text(g.text)));
        m_nameBuf.assign(g.text);
        if (m_nameBuf == "3DLINE")
            m_nameBuf = "LINE";  // the 3D line of old releases is a LINE with its Z values
        auto* e = static_cast<Entity*>(readObject(m_nameBuf, Kind::Entity));
        if (parent) {
            if (m_nameBuf == "SEQEND") {
                parent->setSequenceEnd(e);
                parent = nullptr;
                continue;
            }
            const bool fits = parent->isKindOf<BlockReference>() ? m_nameBuf == "ATTRIB" : m_nameBuf == "VERTEX";
            if (fits) {
                parent->appendSubEntity(e);
                continue;
            }
            parent = nullptr;
        }
        BlockTableRecord* rec = blocksSection ? fixedOwner : sectionSpace(e);
        rec->m_entities.push_back(e);
        if (m_nameBuf == "POLYLINE" || (e->isKindOf<BlockReference>() && e->getInt(66, 0) != 0))
            parent = e;
    }
}

void DxfReader::readObjects()
{
    RawGroup g;
    for (;;) {
        if (!nextGroup(g))
            fail(ErrorCode::Truncated, QStringLiteral("the file ends inside the OBJECTS section"));
        if (g.code != 0)
            fail(ErrorCode::BadDxf, QStringLiteral("group %1 found where an object was expected").arg(g.code));
        if (g.text == "ENDSEC")
            break;
        if (g.text == "SECTION" || g.text == "EOF")
            fail(ErrorCode::BadDxf, QStringLiteral("the OBJECTS section has no ENDSEC"));
        m_nameBuf.assign(g.text);
        m_db.m_objectsSection.push_back(readObject(m_nameBuf, Kind::Object));
    }
}

void DxfReader::readRaw(const QString& name)
{
    RawSection sec;
    sec.name = name;
    RawGroup g;
    for (;;) {
        if (!nextGroup(g))
            fail(ErrorCode::Truncated, QStringLiteral("the file ends inside the %1 section").arg(name));
        if (isName(g, "ENDSEC"))
            break;
        if (isName(g, "SECTION") || isName(g, "EOF"))
            fail(ErrorCode::BadDxf, QStringLiteral("the %1 section has no ENDSEC").arg(name));
        appendTag(sec.groups, g);
    }
    sec.groups.shrinkToFit();
    m_db.m_rawSections.push_back(std::move(sec));
}

void DxfReader::checkOwnership()
{
    // Follows every owner chain once (marks: 1 on the current path, 2 done).
    std::vector<Object*> path;
    for (const auto& up : m_db.m_store)
        up->m_mark = 0;
    for (const auto& up : m_db.m_store) {
        Object* o = up.get();
        path.clear();
        while (o && o->m_mark == 0) {
            o->m_mark = 1;
            path.push_back(o);
            o = o->ownerId().object();
        }
        if (o && o->m_mark == 1)
            fail(ErrorCode::OwnershipCycle, QStringLiteral("object %1 owns itself through its owners").arg(o->handleText()));
        for (Object* p : path)
            p->m_mark = 2;
    }
}

void DxfReader::finish()
{
    m_db.ensureTables();
    // Every drawing has the ByBlock and ByLayer linetypes (R12 files do not list them).
    SymbolTable* lt = m_db.linetypeTable();
    for (const char* name : {"ByLayer", "ByBlock"}) {
        if (lt->has(QLatin1StringView(name)))
            continue;
        SymbolTableRecord* rec = m_db.make<LinetypeTableRecord>();
        rec->m_synthetic = true;
        rec->m_tags.appendString(2, std::string_view(name));
        lt->m_records.insert(lt->m_records.begin(), rec);
        lt->nameChanged();
    }
    // Every drawing has a model space; an R12 file without entities does not name it.
    if (!m_db.modelSpace())
        synthesizeRecord(QStringLiteral("*Model_Space"));
    if (m_db.m_header.has(QStringLiteral("$HANDSEED"))) {
        try {
            const uint64_t seed = m_db.m_header.getHandle(QStringLiteral("$HANDSEED"));
            if (seed > m_db.m_nextHandle)
                m_db.m_nextHandle = seed;
        } catch (const Error&) {
        }
    }
    checkOwnership();
}

}  // namespace kit
