#pragma once
// Turns the groups of a drawing's DXF (dxf_input.h) into DWG objects: the mirror of the reader's
// Mapper. One Writer per save; the object kinds are spread over write_*.cpp by what they are.
#include <numbers>
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "dxf_input.h"
#include "kit/dwg/bit_writer.h"
#include "kit/dwg/file.h"
#include "kit/handle_map.h"

namespace kit {
class Database;
class HostServices;
}  // namespace kit

namespace kit::dwg::detail {

// Degrees of the DXF to the radians of the DWG.
inline constexpr double kDegToRad = std::numbers::pi / 180.0;

// Handle reference codes of the handle stream.
enum HandleCode : uint8_t { SoftOwner = 2, HardOwner = 3, SoftPointer = 4, HardPointer = 5 };

class Writer;
class ModelerData;

// One object being written: the data stream and the handle stream, joined when it is done.
struct Out {
    explicit Out(Version v) : d(v), h(v), s(v) {}
    BitWriter d;
    BitWriter h;
    BitWriter s;  // texts from R2007 (the string stream, after the data)
    uint64_t sizeAt = 0;  // bit position of the data's bit size (R13 to R2007)
    // Extended data of the application ACAD that the body made (an R13 or R14 viewport's view):
    // its mark (1000), then its items; the object's start writes them.
    std::vector<Group> acad;
    void handle(uint8_t code, uint64_t value) { h.H(code, value); }
    // Empty again, the buffers' room kept.
    void clear()
    {
        d.clear();
        h.clear();
        s.clear();
        sizeAt = 0;
        acad.clear();
    }
};

// The shape a SHAPE names: the style of its shape file and its number there.
struct ShapeNumber {
    uint64_t style = 0;
    int number = 0;
};

// What the writer left out, by kind: objects not written, and proxies written without the stored
// data they held (of another release or program).
struct WriteStats {
    QHash<QString, int> droppedByKind;
    int entitiesDropped = 0;
    int objectsDropped = 0;
};

class Writer {
public:
    // `db`: the drawing, whose host's file search finds the shape files SHAPE names are looked up
    // in (without it a shape is known by a name that is its number only).
    Writer(const DxfInput& in, Version version, const kit::Database* db = nullptr);
    ~Writer();
    // The whole file. From R2004 it is made in one buffer, which is returned; R13 to R2000 hand it
    // to `part` piece by piece in the file's order instead (the objects where they were written,
    // not copied into one buffer with the rest) and return nothing. `groupsDone` is called once
    // the groups are no longer read (the input may then be given back); the writer's lookups by
    // handle are gone from then on.
    QByteArray write(const std::function<void(std::string_view)>& part, const std::function<void()>& groupsDone = {});
    // The whole file in one buffer.
    QByteArray write(const std::function<void()>& groupsDone = {});
    const WriteStats& stats() const { return m_stats; }

    // Shared by the write_*.cpp parts.
    const DxfInput& in() const { return m_in; }
    // The ByLayer material (0 when the drawing has none).
    uint64_t byLayerMaterial() const { return m_byLayerMaterial; }
    Version version() const { return m_v; }
    bool r2000() const { return m_v >= Version::R2000; }
    bool r2004() const { return m_v >= Version::R2004; }
    bool r2007() const { return m_v >= Version::R2007; }
    bool r2010() const { return m_v >= Version::R2010; }
    bool r2013() const { return m_v >= Version::R2013; }
    bool r2018() const { return m_v >= Version::R2018; }
    // The maintenance release the file says it is of: R2010 and R2013 files of a release later
    // than 3 keep the high half of section sizes, as files of those releases in use do.
    int maintenance() const { return m_v == Version::R2010 || m_v == Version::R2013 ? 6 : 0; }
    // A text group's value written as the version stores texts: in the data before R2007, in
    // the object's string stream from R2007.
    void text(Out& o, const QByteArray& value) const;
    // A colour with the colour-book names of its group 430 ("book$name"): from R2004 the names
    // follow the colour value, as texts of the version (in the string stream from R2007).
    void bookColor(Out& o, const Color& c, const QByteArray& names) const;
    // The same for a colour of groups: the index `indexCode` (`fallback` when there is none), the
    // RGB `rgbCode` and the names `nameCode`.
    void bookColor(Out& o, GroupView g, int indexCode, int rgbCode, int nameCode, int fallback = 256) const;
    // An entity's linetype (group 6 of AcDbEntity) as its flags say it (0 ByLayer, 1 ByBlock,
    // 2 Continuous, 3 a record) and the record of flag 3.
    std::pair<int, uint64_t> linetypeOf(GroupView e) const;
    // The same for a linetype's name.
    std::pair<int, uint64_t> linetypeNamed(const QByteArray& name) const;
    // A record of a table ("LAYER", "LTYPE", "STYLE", "BLOCK_RECORD" ...) by name (no case); 0
    // when there is none.
    uint64_t record(const char* table, const QByteArray& name) const;
    // The same for a name as the groups give it (carets escaped), remembered by its text while
    // the groups are read: objects one after another name the same few records.
    uint64_t recordNamed(const char* table, std::string_view raw) const;
    // True when the object with the handle is written into the file.
    bool written(uint64_t h) const
    {
        const HandleInfo* i = h ? find(h) : nullptr;
        return i && i->kept;
    }
    uint64_t keptOrNull(uint64_t h) const { return written(h) ? h : 0; }
    uint64_t modelSpace() const { return m_modelSpace; }
    uint64_t paperSpace() const { return m_paperSpace; }
    // The type code of a class by its DXF name (0 when the drawing has no such class).
    int classType(const QByteArray& dxfName) const { return m_classTypes.value(dxfName); }

    // Entities of a block record in order, and the sequences of INSERT and POLYLINE.
    struct Block {
        uint64_t record = 0;
        const DxfObject* begin = nullptr;  // BLOCK
        const DxfObject* end = nullptr;    // ENDBLK
        kit::detail::LargeVector<uint64_t> entities;
    };
    // The owned entities of an INSERT or POLYLINE: a range of one list shared by all sequences
    // (`first`, `count` while the blocks are collected; `owned` from then on).
    struct Sequence {
        std::span<const uint64_t> owned;
        uint64_t seqEnd = 0;
        uint32_t first = 0, count = 0;
    };
    const Block* blockOf(uint64_t record) const
    {
        const auto it = m_blockIndex.constFind(record);
        return it == m_blockIndex.cend() ? nullptr : &m_blocks[size_t(*it)];
    }
    const Sequence* sequenceOf(uint64_t owner) const
    {
        const HandleInfo* i = find(owner);
        return i && i->sequence >= 0 ? &m_sequenceList[size_t(i->sequence)] : nullptr;
    }
    const DxfObject* object(uint64_t h) const
    {
        const HandleInfo* i = h ? find(h) : nullptr;
        return i ? i->object : nullptr;
    }
    // The records of a table, in order, and its control's handle.
    struct Table {
        QByteArray name;
        uint64_t control = 0;
        const DxfObject* tableObject = nullptr;
        std::vector<const DxfObject*> records;
    };
    const Table* table(const char* name) const;
    uint64_t vxControl() const { return m_vxControl; }

    // Per kind (write_entities.cpp, write_tables.cpp, write_objects.cpp). They return the type
    // code written, or -1 when the kind is not written (the object is then left out).
    int entityBody(Out& o, const DxfObject& obj, GroupView g);
    int objectBody(Out& o, const DxfObject& obj, GroupView g);
    // `slot`: the record's place in its control's list.
    int tableRecord(Out& o, const DxfObject& obj, GroupView g, const Table& t, int slot);
    // Whether a kind can be written (decided before writing, so references leave out the rest).
    bool entityKnown(const DxfObject& obj) const;
    bool objectKnown(const DxfObject& obj) const;
    // The modeler data of solids, regions, bodies and surfaces (write_solids.h).
    const ModelerData& modeler() const { return *m_modeler; }
    // The shape of a SHAPE's name (style 0 when it is not found).
    ShapeNumber shapeNumber(const QByteArray& name) const;

private:
    // What the writer knows of a handle: its object in the groups, whether it is written, and
    // for an entity its owner with its space (2 model, 1 paper, 0 a block) and its neighbours
    // in its block or sequence.
    struct HandleInfo {
        const DxfObject* object = nullptr;
        uint64_t owner = 0;
        uint64_t previous = 0, next = 0;
        int32_t sequence = -1;  // the sequence it owns, in m_sequenceList
        int8_t mode = 0;
        bool kept = false;
        bool hasOwner = false;  // owner and mode are set
    };
    const HandleInfo* find(uint64_t h) const
    {
        if (h == 0)
            return &m_zeroInfo;
        const uint32_t slot = m_handleSlots.find(h);
        return slot ? &m_handleInfo[slot - 1] : nullptr;
    }
    HandleInfo& info(uint64_t h);
    void keep(uint64_t h) { info(h).kept = true; }
    void setOwner(uint64_t h, int mode, uint64_t owner)
    {
        HandleInfo& i = info(h);
        i.hasOwner = true;
        i.mode = int8_t(mode);
        i.owner = owner;
    }
    void index();
    void collectBlocks();
    void addSequences(std::span<const DxfObject* const> list, Block& block);
    QByteArray headerSection() const;
    QByteArray classesSection() const;
    QByteArray auxHeader() const;
    QByteArray templateSection() const;
    // Every object into the object stream, in the order the reader meets them.
    void writeObjects(BitWriter& stream);
    // Encodes one object into the object stream; false when it is left out.
    bool writeObject(const DxfObject& obj, BitWriter& stream);
    // A control's list of records, null slots of erased ones among them, and the two records
    // the block and linetype tables hold apart.
    struct ControlEntries {
        std::vector<uint64_t> entries;
        uint64_t special[2] = {0, 0};
    };
    ControlEntries controlEntries(const Table& t) const;
    void writeControl(const Table& t, const ControlEntries& c, BitWriter& stream);
    void writeVxControl(BitWriter& stream);
    // The common parts.
    // `acad`: extended data items of the application ACAD the writer made (Out::acad), written
    // in place of the list of the same mark the groups hold.
    void commonStart(Out& o, int type, uint64_t handle, GroupView g, const std::vector<Group>* acad = nullptr);
    int storedType(int type) const;
    void extendedData(BitWriter& w, GroupView all, const std::vector<Group>* acad);
    // Extended data items (groups 1000 to 1071) as DWG stores them.
    void extendedItems(BitWriter& x, const Group* items, int count) const;
    void entityCommon(Out& o, const DxfObject& obj, GroupView g, int mode, uint64_t owner);
    void objectCommon(Out& o, GroupView g, uint64_t owner, uint64_t handle);
    // Puts the object into the stream: `o` (its common parts) followed by `body`, when given.
    void finish(Out& o, int type, BitWriter& stream, uint64_t handle, const Out* body = nullptr);
    void drop(const DxfObject& obj, bool entity);
    // An object the reader kept as its stored data (ACAD_PROXY_ENTITY or ACAD_PROXY_OBJECT): its
    // bytes and the bits of its data before the handles, when they can be written back as they
    // came (same release; entities only from R2004, where entities are not linked to their
    // neighbours); false otherwise, and the object is written as a proxy of this release.
    bool storedObject(const DxfObject& obj, QByteArray* bytes = nullptr, uint64_t* dataBits = nullptr) const;
    void writeStored(const DxfObject& obj, BitWriter& stream);

    const DxfInput& m_in;
    Version m_v;
    // Handles -> their entry + 1 in m_handleInfo (handle 0 has m_zeroInfo).
    kit::detail::HandleTable<uint32_t> m_handleSlots;
    kit::detail::LargeVector<HandleInfo> m_handleInfo;
    HandleInfo m_zeroInfo;
    std::vector<Table> m_tables;
    QHash<QByteArray, QHash<QByteArray, uint64_t>> m_names;  // table -> upper-case name -> record
    kit::detail::LargeVector<Block> m_blocks;
    QHash<uint64_t, qsizetype> m_blockIndex;
    kit::detail::LargeVector<Sequence> m_sequenceList;  // in the order they were met
    kit::detail::LargeVector<uint64_t> m_sequenceOwned;  // the sequences' owned entities, a range each
    // The layer of the entity written last, by its name as the DXF gives it: entities one after
    // another mostly share their layer, whose name is then neither copied nor looked up again.
    std::string m_lastLayerName;
    uint64_t m_lastLayer = 0;
    bool m_lastLayerKnown = false;
    // The same for the linetype (group 6): its flags and record.
    std::string m_lastLinetypeName;
    std::pair<int, uint64_t> m_lastLinetype;
    bool m_lastLinetypeKnown = false;
    // Records by table and name as the groups give it (recordNamed), the last one looked up at
    // hand; the names are views of the groups' texts, forgotten with the groups.
    struct NamedRecords {
        const char* table;
        std::string_view last;
        uint64_t lastRecord = 0;
        std::unordered_map<std::string_view, uint64_t> records;
    };
    mutable std::vector<NamedRecords> m_namedRecords;
    QHash<QByteArray, int> m_classTypes;
    uint64_t m_modelSpace = 0, m_paperSpace = 0, m_namedObjects = 0;
    uint64_t m_byBlockMaterial = 0, m_byLayerMaterial = 0;
    uint64_t m_vxControl = 0;
    uint64_t m_nextHandle = 0;
    kit::detail::LargeVector<std::pair<uint64_t, qint64>> m_map;
    WriteStats m_stats;
    const kit::Database* m_db = nullptr;
    mutable std::optional<QHash<QByteArray, ShapeNumber>> m_shapes;  // upper-case name -> shape
    mutable uint64_t m_numberedShapeStyle = 0;
    std::unique_ptr<ModelerData> m_modeler;
    QHash<QByteArray, uint64_t> m_bookColors;  // colour-book colour name (430) -> DBCOLOR written
    // Buffers kept from object to object: the object, its body, the size before it.
    Out m_out, m_body;
    BitWriter m_head;
};

// A colour of groups: the index `indexCode` (its absolute value; `fallback` when there is none)
// and the RGB `rgbCode` (0: none).
Color groupColor(GroupView g, int indexCode, int rgbCode, int fallback = 256);

// The name a block record in `slot` of its table stores (write_tables.cpp).
QByteArray storedBlockName(const QByteArray& name, int slot);

// The entities an INSERT or POLYLINE owns (first and last before R2004, all after) and their
// SEQEND; nothing without a sequence (write_entities.cpp).
void writeSequenceHandles(const Writer& w, Out& o, const Writer::Sequence* s);
// A proxy entity or object of this release of the class `classId` (write_proxy.cpp); the graphics
// of an entity go with its common data.
int writeProxy(Writer& w, Out& o, int64_t classId, bool entity);
// The class of an ACAD_PROXY_ENTITY or ACAD_PROXY_OBJECT (its proxy subclass groups): group 91,
// or when the stored data is itself a proxy, the class that data names.
int64_t proxyClass(GroupView g, bool entity);
// Whether an entity's groups carry graphics for programs without its kind (92 or 160, then 310).
bool hasGraphics(GroupView all);

}  // namespace kit::dwg::detail
