#pragma once
// The drawing database: objects by handle, header variables, symbol tables, block records,
// the named-object dictionary, classes, the version read, and reading and saving.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "kit/arena.h"
#include "kit/handle_map.h"
#include "kit/header.h"
#include "kit/objects.h"
#include "kit/services.h"
#include "kit/symboltables.h"
#include "kit/version.h"

namespace kit {

class AuditInfo;

struct ReadOptions {
    bool audit = false;            // recover: audit and repair after reading
    AuditInfo* auditInfo = nullptr;  // with audit: receives the counts and findings (optional)
    // Kept for callers that ask for a read "without code-page conversion": texts are always
    // decoded from the drawing's code page into Unicode, and saving encodes them back.
    bool convertCodePage = true;
    QString password;              // unused (encrypted drawings are not supported)
    HostServices* services = nullptr;  // progress and file search; kept by the database
};

// What a save into another version converted or left out.
struct SaveReport {
    int entitiesConverted = 0;  // LWPOLYLINE to POLYLINE, MTEXT to TEXT
    int entitiesDropped = 0;    // kinds the target version does not have
    int objectsDropped = 0;
};

struct SaveOptions {
    bool binary = false;  // binary DXF instead of ASCII
    // For the kit's own temporary drawings: a DWG request is written in the best lossless
    // format available (DXF of the same version where DWG of it is not written, and for R12,
    // whose DWG holds less than its DXF) under the name given. Without it a DWG request for a
    // version that cannot be written fails.
    bool bestLosslessFormat = false;
    // Keeps the thumbnail image the drawing was read with (DXF section THUMBNAILIMAGE).
    bool thumbnail = true;
    SaveReport* report = nullptr;  // optional
    // Entity kinds the target lacks that are kept when the entity carries graphics for programs
    // without the kind (DXF 92 or 160, then 310): the DWG writer turns them into proxies.
    QList<QByteArray> keptWhenDrawn;
};

// A section the kit keeps as groups (THUMBNAILIMAGE, ACDSDATA, sections it does not know).
struct RawSection {
    QString name;
    TagList groups;
};

class Database {
public:
    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Reads a drawing; the format is recognised by content. Throws Error.
    static std::unique_ptr<Database> readDrawing(const QString& path, const ReadOptions& options = {});
    static std::unique_ptr<Database> readDxf(const char* data, size_t size, const ReadOptions& options = {});

    // Saves the drawing. This version of the kit writes DXF in the version the drawing was
    // read from; other versions and DWG raise Error(NotImplemented).
    void save(const QString& path, SaveType type, Version version) const;
    // Saves the drawing as DXF in any version: the codes 9 to 16 all give R12 DXF (AC1009, the
    // oldest DXF written), then AC1012, AC1014, AC1015, AC1018, AC1021, AC1024, AC1027, AC1032.
    // Older targets get what they can hold (LWPOLYLINE as POLYLINE, MTEXT as TEXT for R12, true
    // colours as the nearest index before AC1018; kinds they lack are left out and counted),
    // newer ones what they need (handles, BLOCK_RECORD table, dictionaries, layouts). Texts are
    // in the drawing's code page before AC1021 ("\U+XXXX" for characters it lacks), UTF-8 after.
    // The file is written next to the target and renamed over it: a failed save leaves the old
    // file as it was. DWG is written by kit/dwg for the releases it writes (R12, R13 to R2018;
    // kinds it does not encode yet are left out and counted in the report); for the others DWG
    // output raises Error(NotImplemented) "DWG output for this version is not available" unless
    // options.bestLosslessFormat is set (DXF of the same version then).
    void save(const QString& path, SaveType type, Version version, const SaveOptions& options) const;
    // Writes ASCII DXF of the drawing's own version into out.
    void writeDxf(std::string& out) const;
    // Writes DXF of a version (ASCII or binary) into out; progress goes to the meter.
    void writeDxf(std::string& out, Version version, const SaveOptions& options, ProgressMeter* meter = nullptr) const;

    // The file the drawing was read from (empty for drawings read from memory).
    QString filename() const { return m_filename; }
    HostServices* hostServices() const { return m_services; }
    void setHostServices(HostServices* services) { m_services = services; }

    Version version() const { return m_version; }          // the version read
    Version originalFileVersion() const { return m_version; }
    QString codePage() const;                               // "$DWGCODEPAGE", e.g. "ANSI_1252"
    bool usesHandles() const { return m_usesHandles; }

    HeaderVariables& header() { return m_header; }
    const HeaderVariables& header() const { return m_header; }

    // Objects.
    ObjectId getObjectId(uint64_t handle) const;  // null when no object has it
    Object* object(uint64_t handle) const { return getObjectId(handle).object(); }
    // A new object of class T, owned by the database, not yet in any container (no handle).
    template <class T> T* create() { return static_cast<T*>(createObject(T::desc())); }
    Object* createObject(const ClassInfo* cls);
    // A copy of an object of this database, owned by the database and in no container yet
    // (no handle): same class and groups, without reactors and extension dictionary. An
    // entity's vertices or attributes and its SEQEND are copied with it.
    template <class T> T* clone(const T* o) { return static_cast<T*>(cloneObject(o)); }
    Object* cloneObject(const Object* o);
    // Gives an object the next free handle (when the drawing uses handles) and maps it.
    void addToDatabase(Object* o);
    // Adds a new non-graphical object: a handle, the end of the OBJECTS section, and (with a
    // dictionary) an entry under key that owns it.
    ObjectId addObject(Object* o, Dictionary* owner = nullptr, const QString& key = QString());

    // The linetype records every drawing has (ids null only for broken drawings).
    ObjectId byLayerLinetype() const { return linetypeTable()->getAt(QStringLiteral("ByLayer")); }
    ObjectId byBlockLinetype() const { return linetypeTable()->getAt(QStringLiteral("ByBlock")); }
    ObjectId continuousLinetype() const { return linetypeTable()->getAt(QStringLiteral("Continuous")); }
    uint64_t nextHandle() const { return m_nextHandle; }

    // Symbol tables by their DXF name ("LAYER", "LTYPE", "STYLE", "DIMSTYLE", "VIEW", "UCS",
    // "VPORT", "APPID", "BLOCK_RECORD"). Always present (empty when the file had none).
    SymbolTable* table(const QString& name) const;
    SymbolTable* layerTable() const { return table(QStringLiteral("LAYER")); }
    SymbolTable* linetypeTable() const { return table(QStringLiteral("LTYPE")); }
    SymbolTable* textStyleTable() const { return table(QStringLiteral("STYLE")); }
    SymbolTable* dimStyleTable() const { return table(QStringLiteral("DIMSTYLE")); }
    SymbolTable* viewTable() const { return table(QStringLiteral("VIEW")); }
    SymbolTable* ucsTable() const { return table(QStringLiteral("UCS")); }
    SymbolTable* viewportTable() const { return table(QStringLiteral("VPORT")); }
    SymbolTable* regAppTable() const { return table(QStringLiteral("APPID")); }
    SymbolTable* blockTable() const { return table(QStringLiteral("BLOCK_RECORD")); }
    // Tables in file order.
    const std::vector<SymbolTable*>& tables() const { return m_tables; }

    // Tells the host (auditPrintReport), once per drawing and block, that the block contains a
    // reference to itself, directly or through other blocks. Walks that follow block references
    // call it when they meet such a reference, leave the reference as it is and go on.
    void reportBlockCycle(const BlockTableRecord* block) const;

    BlockTableRecord* modelSpace() const;
    BlockTableRecord* paperSpace() const;  // the active paper space
    BlockTableRecord* blockRecord(const QString& name) const;

    // The root of the OBJECTS section (null for drawings without one, such as R12).
    Dictionary* namedObjectsDictionary() const;
    // Objects of the OBJECTS section in file order.
    const std::vector<Object*>& objects() const { return m_objectsSection; }
    void appendObject(Object* o) { m_objectsSection.push_back(o); }

    // CLASS entries of the CLASSES section, each as its groups after "0 CLASS".
    const std::vector<TagList>& classes() const { return m_classes; }
    std::vector<TagList>& classes() { return m_classes; }

    // Sections kept as groups, and the order of all sections as read.
    const std::vector<RawSection>& rawSections() const { return m_rawSections; }
    const QStringList& sectionOrder() const { return m_sectionOrder; }

    // The class for a DXF name the kit does not model: one class per name, derived from base
    // (UnknownEntity, UnknownObject or SymbolTableRecord).
    const ClassInfo* unknownClass(std::string_view name, const ClassInfo* base);

    // The memory the drawing's objects are made in (by their classes' factories) and the
    // groups read from a file are kept in; given back when the drawing is destroyed.
    detail::Arena& arena() { return m_arena; }

private:
    friend class DxfReader;
    friend class DxfWriter;
    void ensureTables();
    void addTable(SymbolTable* t);
    // Takes an object its class's factory made in the arena.
    Object* adopt(Object* o);
    // A new object of class T for the database's own use (no groups, no handle).
    template <class T> T* make() { return static_cast<T*>(adopt(T::desc()->factory(T::desc(), this))); }
    // Objects live in the arena: destroying one runs its destructor, the arena frees the memory.
    struct DestroyObject {
        void operator()(Object* o) const;
    };

    HostServices* m_services = nullptr;
    mutable std::unordered_set<const BlockTableRecord*> m_reportedCycles;
    QString m_filename;
    Version m_version = Version::AC1009;
    bool m_usesHandles = true;
    uint64_t m_nextHandle = 1;
    HeaderVariables m_header;
    detail::Arena m_arena;  // before the objects: destroyed after them
    std::vector<std::unique_ptr<Object, DestroyObject>> m_store;
    detail::HandleMap m_byHandle;
    std::vector<SymbolTable*> m_tables;
    QHash<QString, SymbolTable*> m_tableIndex;  // by upper-case name, the first of each name
    std::vector<BlockTableRecord*> m_blocksSection;  // BLOCKS section order
    std::vector<Object*> m_objectsSection;
    std::vector<TagList> m_classes;
    std::vector<RawSection> m_rawSections;
    QStringList m_sectionOrder;
    std::deque<ClassInfo> m_unknownClasses;
    std::deque<std::string> m_unknownNames;
    std::unordered_map<std::string, const ClassInfo*> m_unknownIndex;  // base name + '|' + DXF name
};

// Reads a drawing (the kit's readFile): same as Database::readDrawing.
inline std::unique_ptr<Database> readDrawing(const QString& path, const ReadOptions& options = {})
{
    return Database::readDrawing(path, options);
}

}  // namespace kit
