/*
 * Reads and edits symbol table records straight in their group lists: getters search for a group
 * code up to bodyEnd(), and setters change or insert groups there. Each table keeps its records in
 * a list, plus an index from case-folded name to record that is built on the first lookup and then
 * kept in step by recordAdded. Renaming a record or erasing a layer therefore ends with
 * nameChanged on the table concerned. Block records differ in that their name, base point and
 * flags may live in the block's begin entity, m_begin, so their methods choose between the two
 * places.
 */
#include "kit/symboltables.h"

#include <cctype>
#include <string_view>

#include <numbers>

#include "kit/angles.h"
#include "kit/database.h"

namespace kit {

namespace {
// Lookups ignore case: "Walls" and "WALLS" fold to the same key. Keys put into the index and keys
// looked up must both go through here.
QString foldKey(const QString& name) { return name.toCaseFolded(); }
}  // namespace

void SymbolTableRecord::setName(const QString& name)
{
    // Group 2 is the only name group of a record: read from R13 and later it sits under the
    // record's own subclass (AcDbLayerTableRecord, ...), from R12 at the top. Every group 2 of
    // the body is replaced, so that the record keeps one name wherever other readers look.
    const QByteArray utf8 = name.toUtf8();
    const std::string_view value(utf8.constData(), size_t(utf8.size()));
    // Groups from bodyEnd() on are not searched, so a group 2 out there is never taken for the
    // name.
    const int end = bodyEnd();
    bool found = false;
    for (int i = m_tags.find(2, 0, end); i >= 0; i = m_tags.find(2, i + 1, end)) {
        m_tags.setString(i, value);
        found = true;
    }
    if (!found) {
        // A new record: the name opens the last subclass (the record's own), or the body.
        int at = 0;
        // Finds the place after the last subclass marker. With codes 100, 100, 70 it becomes 1,
        // then 2, and the name lands between the second marker and group 70. Without markers it
        // stays 0.
        for (int i = 0; i < end; ++i) {
            if (m_tags.code(i) == 100)
                at = i + 1;
        }
        TagList add;
        add.appendString(2, value);
        m_tags.insert(at, add);
    }
    // The table's index still holds the old name as its key, so the owner has to hear of the
    // change. When the owner cannot be resolved to a table, all tables of the database are told
    // instead.
    if (auto* t = cast<SymbolTable>(ownerId().object()))
        t->nameChanged();
    else if (m_db)
        for (SymbolTable* t2 : m_db->tables())
            t2->nameChanged();
}

// Finds a record by name through the index, building it first if it is empty. An unknown name
// gives an ObjectId made from a null record.
ObjectId SymbolTable::getAt(const QString& name) const
{
    if (m_index.isEmpty() && !m_records.empty()) {
        m_index.reserve(qsizetype(m_records.size()));
        for (SymbolTableRecord* r : m_records) {
            if (r->isErased())
                continue;
            const QString key = foldKey(r->name());
            // Among live records with the same folded name the first in the list wins; recordAdded
            // keeps to the same rule.
            if (!m_index.contains(key))
                m_index.insert(key, r);
        }
    }
    SymbolTableRecord* r = m_index.value(foldKey(name), nullptr);
    // The record may have been erased after the index was built. Dropping the index and looking
    // again can turn up a live record that was hidden behind it. The second pass cannot come back
    // here, since the rebuild leaves erased records out.
    if (r && r->isErased()) {
        m_index.clear();
        return getAt(name);
    }
    return ObjectId(r);
}

// Both checks come before the first change, so a refused record leaves the table as it was. A
// table without a database still takes records, but registers them nowhere.
ObjectId SymbolTable::add(SymbolTableRecord* record)
{
    if (!record)
        throw Error(ErrorCode::InvalidArgument, QStringLiteral("null record"));
    if (has(record->name()))
        throw Error(ErrorCode::InvalidArgument,
                    QStringLiteral("a record named \"%1\" exists already").arg(record->name()));
    if (m_db)
        m_db->addToDatabase(record);
    record->setOwnerId(objectId());
    m_records.push_back(record);
    recordAdded(record);
    return record->objectId();
}

// Keeps an index that is already built usable after an addition, so that adding many records does
// not cost a rebuild for each.
void SymbolTable::recordAdded(SymbolTableRecord* r)
{
    if (m_index.isEmpty())
        return;  // built on the next lookup
    const QString key = foldKey(r->name());
    if (!m_index.contains(key))
        m_index.insert(key, r);
}

int SymbolTable::count() const
{
    // Erased records stay in m_records, so the list's size can be larger than this count. Each
    // call walks the whole list.
    int n = 0;
    for (const SymbolTableRecord* r : m_records)
        n += !r->isErased();
    return n;
}

// Group 62 holds the colour index and, in its sign, whether the layer is off: -3 is a layer of
// colour 3 that is switched off. A group 420 takes precedence: 16744448 is 0xFF8000, which gives
// red 255, green 128, blue 0.
Color LayerTableRecord::color() const
{
    int index = int(getInt(62, 7));
    if (index < 0)
        index = -index;
    const int rgb = m_tags.find(420, 0, bodyEnd());
    if (rgb >= 0) {
        const uint32_t v = uint32_t(m_tags.toInt(rgb));
        return Color::fromRgb(uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v));
    }
    return Color::fromIndex(index);
}

void LayerTableRecord::setColor(const Color& c)
{
    // Read before group 62 is overwritten, because the sign of the new value depends on it.
    const bool off = isOff();
    // The indexes 0 (by block) and 256 (by layer) give a layer no colour of its own, and 0 could
    // not carry the minus sign of an off layer. Both become 7.
    const int index = c.colorIndex() == 0 || c.colorIndex() == 256 ? 7 : c.colorIndex();
    setInt(62, off ? -index : index, "AcDbLayerTableRecord");
    // An old true colour has to go even when the new colour is a plain index, as color() would
    // still prefer it.
    const int rgb = m_tags.find(420, 0, bodyEnd());
    if (rgb >= 0)
        m_tags.remove(rgb, rgb + 1);
    if (c.method() == Color::Method::ByColor)
        setInt(420, int64_t(c.rgb()), "AcDbLayerTableRecord");
}

void LayerTableRecord::setIsOff(bool off)
{
    // The sign is taken off first, which makes repeated calls harmless: switching off a layer at
    // -5 goes through 5 back to -5.
    int index = int(getInt(62, 7));
    if (index < 0)
        index = -index;
    setInt(62, off ? -index : index, "AcDbLayerTableRecord");
}

// Changes one bit and keeps the rest: with flags 5, clearing bit 1 (frozen) leaves 4 (locked).
void LayerTableRecord::setFlag(int bit, bool yes)
{
    const int f = flags();
    setInt(70, yes ? (f | bit) : (f & ~bit), "AcDbSymbolTableRecord");
}

void LayerTableRecord::setIsFrozen(bool yes) { setFlag(1, yes); }
void LayerTableRecord::setIsLocked(bool yes) { setFlag(4, yes); }

// Searches the entities of all live blocks, not just the layouts, and stops at the first hit. For
// an unused layer that means a walk through the whole drawing. A layer outside a database counts
// as unused.
bool LayerTableRecord::isInUse() const
{
    if (!m_db)
        return false;
    const QString n = name();
    auto on = [&](const Entity* e) { return !e->isErased() && e->layer().compare(n, Qt::CaseInsensitive) == 0; };
    for (const SymbolTableRecord* r : m_db->blockTable()->records()) {
        const auto* b = cast<BlockTableRecord>(r);
        if (!b || b->isErased())
            continue;
        for (const Entity* e : b->entities()) {
            if (on(e))
                return true;
            // Sub-entities name a layer of their own, which may differ from their parent's.
            for (const Entity* s : e->subEntities()) {
                if (on(s))
                    return true;
            }
        }
    }
    return false;
}

// The refusals apply when a live layer of a database is to be erased; restoring one skips them.
// The search through the drawing comes last because it costs the most.
void LayerTableRecord::erase(bool yes)
{
    if (yes && !isErased() && m_db) {
        const QString n = name();
        if (n == QLatin1String("0"))
            throw Error(ErrorCode::CannotErase, QStringLiteral("layer \"0\""));
        const HeaderVariables& h = m_db->header();
        // The type is checked before getString, so a $CLAYER that holds something other than text
        // does not match.
        if (h.has(QStringLiteral("$CLAYER")) && h.typeOf(QStringLiteral("$CLAYER")) == ValueType::String
            && h.getString(QStringLiteral("$CLAYER")).compare(n, Qt::CaseInsensitive) == 0)
            throw Error(ErrorCode::CannotErase, QStringLiteral("layer \"%1\" is the current layer").arg(n));
        if (isInUse())
            throw Error(ErrorCode::CannotErase, QStringLiteral("layer \"%1\" is in use").arg(n));
    }
    SymbolTableRecord::erase(yes);
    // Restoring matters here as well: an index built while the layer was erased does not contain
    // it.
    if (auto* t = cast<SymbolTable>(ownerId().object()))
        t->nameChanged();
    else if (m_db)
        m_db->layerTable()->nameChanged();
}

ObjectId LayerTableRecord::linetypeId() const
{
    // A layer refers to its linetype by name, so the link is looked up anew on each call.
    return m_db ? m_db->linetypeTable()->getAt(linetypeName()) : ObjectId();
}

// A group 49 opens a dash, and the groups after it describe that dash until the next 49. The
// groups 49=0.5, 49=-0.2, 74=2, 9="GAS" give two dashes, the second with complexFlags 2 and the
// text.
std::vector<LinetypeTableRecord::Dash> LinetypeTableRecord::dashes() const
{
    std::vector<Dash> out;
    const int end = bodyEnd();
    for (int i = 0; i < end; ++i) {
        const int c = m_tags.code(i);
        if (c == 49) {
            Dash d;
            d.length = m_tags.toDouble(i);
            out.push_back(d);
            continue;
        }
        // Groups ahead of the first 49 belong to the linetype as a whole.
        if (out.empty())
            continue;
        Dash& d = out.back();
        switch (c) {
        case 74: d.complexFlags = int(m_tags.toInt(i)); break;
        case 75: d.shapeNumber = int(m_tags.toInt(i)); break;
        case 340: d.styleHandle = m_tags.toHandle(i); break;
        case 46: d.scale = m_tags.toDouble(i); break;
        case 50: d.rotation = m_tags.toDouble(i) * kDegToRad; break;
        case 44: d.offset.x = m_tags.toDouble(i); break;
        case 45: d.offset.y = m_tags.toDouble(i); break;
        case 9: d.text = m_tags.toString(i); break;
        default: break;
        }
    }
    return out;
}

double TextStyleTableRecord::obliquingAngle() const
{
    // Stored in degrees and returned in radians: 15 becomes about 0.2618.
    return getDouble(50) * std::numbers::pi / 180.0;
}

QString TextStyleTableRecord::typeface() const
{
    // The typeface is not in the record's body but in its extended data under ACAD, as the first
    // string there; without one the result is empty.
    const TagList x = xdata(QStringLiteral("ACAD"));
    const int i = x.find(1000);
    return i < 0 ? QString() : x.toString(i);
}

Point2d ViewportTableRecord::centerPoint() const
{
    const Point3d p = getPoint(12);
    return {p.x, p.y};
}

// After construction and after each step the position is at a live entity or at the end. An entity
// erased while the iterator stands on it is still returned until the next step.
EntityIterator::EntityIterator(const BlockTableRecord* record) : m_record(record) { skipErased(); }

// A null record counts as finished, which is why entity() and step() need no check of their own.
bool EntityIterator::done() const { return !m_record || m_pos >= m_record->entities().size(); }

void EntityIterator::step()
{
    if (done())
        return;
    ++m_pos;
    skipErased();
}

Entity* EntityIterator::entity() const { return done() ? nullptr : m_record->entities()[m_pos]; }

void EntityIterator::skipErased()
{
    while (!done() && m_record->entities()[m_pos]->isErased())
        ++m_pos;
}

// A synthetic record that has a begin entity takes its name from there, even if it has a group 2
// itself.
QString BlockTableRecord::name() const
{
    if ((!m_synthetic || !m_begin) && hasGroup(2))
        return getString(2);
    if (!m_begin)
        return QString();
    // R12 names model and paper space "$MODEL_SPACE" and "$PAPER_SPACE".
    const QString n = m_begin->getString(2);
    if (n.compare(QStringLiteral("$MODEL_SPACE"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("*Model_Space");
    if (n.compare(QStringLiteral("$PAPER_SPACE"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("*Paper_Space");
    return n;
}

void BlockTableRecord::setName(const QString& name)
{
    // Skipped for synthetic records with a begin entity, because name() would not read the group 2
    // written here.
    if (!m_synthetic || !m_begin)
        SymbolTableRecord::setName(name);
    if (m_begin) {
        m_begin->setString(2, name, "AcDbBlockBegin");
        if (m_begin->hasGroup(3))
            m_begin->setString(3, name, "AcDbBlockBegin");
    }
    // The base setName informs the table too, but it does not run for every block, so the table is
    // told here in any case.
    if (m_db)
        m_db->blockTable()->nameChanged();
}

// The base point belongs to the begin entity. Without one it reads as the origin, and setOrigin
// does nothing.
Point3d BlockTableRecord::origin() const { return m_begin ? m_begin->getPoint(10, {}, "AcDbBlockBegin") : Point3d{}; }
void BlockTableRecord::setOrigin(const Point3d& p)
{
    if (m_begin)
        m_begin->setPoint(10, p, "AcDbBlockBegin");
}

int BlockTableRecord::blockFlags() const { return m_begin ? int(m_begin->getInt(70, 0, "AcDbBlockBegin")) : 0; }

QString BlockTableRecord::pathName() const { return m_begin ? m_begin->getString(1, "AcDbBlockBegin") : QString(); }

namespace {
// Compares the start of a stored name with an ASCII text, ignoring case, without building a
// string: appending an entity asks for the space of its record.
bool startsWithNoCase(std::string_view name, std::string_view prefix)
{
    if (name.size() < prefix.size())
        return false;
    // std::tolower is undefined for negative values, and UTF-8 bytes above 0x7F are negative where
    // char is signed, hence the casts.
    for (size_t k = 0; k < prefix.size(); ++k)
        if (std::tolower(static_cast<unsigned char>(name[k])) != std::tolower(static_cast<unsigned char>(prefix[k])))
            return false;
    return true;
}
constexpr std::string_view kModelSpaceName = "*Model_Space";
constexpr std::string_view kPaperSpaceName = "*Paper_Space";
}  // namespace

// Tests the stored bytes directly when the record's own group 2 counts, else goes through name(),
// which also translates the R12 names. The length must match too, so "*Model_Space1" is not model
// space.
bool BlockTableRecord::isModelSpace() const
{
    if (!m_synthetic || !m_begin) {
        const int i = m_tags.find(2, 0, bodyEnd());
        if (i >= 0) {
            const std::string_view n = m_tags.toUtf8(i);
            return n.size() == kModelSpaceName.size() && startsWithNoCase(n, kModelSpaceName);
        }
    }
    return name().compare(QLatin1StringView(kModelSpaceName), Qt::CaseInsensitive) == 0;
}

// A prefix is enough here, unlike for model space: the blocks of further layouts are called
// "*Paper_Space0", "*Paper_Space1" and so on.
bool BlockTableRecord::isPaperSpace() const
{
    if (!m_synthetic || !m_begin) {
        const int i = m_tags.find(2, 0, bodyEnd());
        if (i >= 0)
            return startsWithNoCase(m_tags.toUtf8(i), kPaperSpaceName);
    }
    return name().startsWith(QLatin1StringView(kPaperSpaceName), Qt::CaseInsensitive);
}

bool BlockTableRecord::isLayout() const
{
    return isModelSpace() || isPaperSpace() || getHandle(340, "AcDbBlockTableRecord") != 0;
}

ObjectId BlockTableRecord::layoutId() const
{
    return m_db ? m_db->getObjectId(getHandle(340, "AcDbBlockTableRecord")) : ObjectId();
}

// Registers the entity and its parts with the database first and sets the owners afterwards.
// Sub-entities and the sequence end are owned by the entity, not by the block. A synthetic record
// sets no owners unless its database uses handles.
ObjectId BlockTableRecord::appendEntity(Entity* e)
{
    if (!e)
        throw Error(ErrorCode::InvalidArgument, QStringLiteral("null entity"));
    if (m_db) {
        m_db->addToDatabase(e);
        for (Entity* s : e->subEntities())
            m_db->addToDatabase(s);
        if (e->sequenceEnd())
            m_db->addToDatabase(e->sequenceEnd());
    }
    if (!m_synthetic || (m_db && m_db->usesHandles())) {
        e->setOwnerId(objectId());
        for (Entity* s : e->subEntities())
            s->setOwnerId(e->objectId());
        if (e->sequenceEnd())
            e->sequenceEnd()->setOwnerId(e->objectId());
    }
    // Paper-space entities carry group 67: files without owner handles (R12) tell the spaces
    // apart by it, and readers of the ENTITIES section go by it.
    const bool paper = isPaperSpace();
    // Written just when it differs, so an ordinary model-space entity gets no group 67, while one
    // that comes from paper space has it set to 0.
    if (paper != e->isInPaperSpace())
        e->setInt(67, paper ? 1 : 0, "AcDbEntity");
    m_entities.push_back(e);
    return e->objectId();
}

}  // namespace kit
