#pragma once
// Converts a drawing's objects into another DXF version while it is written: the writer asks
// for each object whether it is written as it is, left out, or replaced by converted groups.
// Downgrades turn LWPOLYLINE into POLYLINE/VERTEX/SEQEND and MTEXT into TEXT for R12, true
// colours and colour books into the nearest index where the target has none, and leave out
// kinds the target does not know. Upgrades from R12 add handles, subclass markers, owners, the
// BLOCK_RECORD table, the named-object dictionary with groups and layouts, and $HANDSEED.
// Nothing in the database changes; only a small scratch list is reused per object.
#include <QHash>
#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "kit/database.h"

namespace kit::detail {

class VersionConverter {
public:
    enum class Action { Keep, Drop, Replace };

    // `keptWhenDrawn`: kinds the target lacks that are kept when the entity carries graphics.
    VersionConverter(const Database& db, Version target, SaveReport* report, const QList<QByteArray>& keptWhenDrawn = {});

    Version target() const { return m_target; }
    bool toR12() const { return m_toR12; }
    bool fromR12() const { return m_fromR12; }

    // The header groups for the target.
    void header(const TagList& in, TagList& out) const;
    // The handle seed after the handles this conversion gives out.
    uint64_t handleSeed() const { return m_seed; }
    // Whether a section of the drawing is written in the target.
    bool keepsSection(const QString& name) const;
    // True when the OBJECTS section is written even though the drawing has no objects.
    bool addsObjects() const { return m_fromR12 && !m_toR12; }

    // The writer enters the entities of a block record.
    void beginBlock(const BlockTableRecord* r);
    // What to do with an object; out gets the replacement ("0 NAME" groups included).
    Action object(const Object* o, TagList& out);
    // Left out of the target (dictionary entries and references to it are left out too).
    bool dropped(const Object* o) const;
    // A table written whole by the conversion (the BLOCK_RECORD table of an upgrade).
    bool table(const SymbolTable* t, TagList& out);
    // Objects the target requires that the drawing lacks (upgrades from R12).
    void extraObjects(TagList& out);
    // Reports what was converted and left out through the host services' audit report.
    void finish(HostServices* services) const;

private:
    uint64_t handleOf(const Object* o);
    uint64_t newHandle() { return m_next++; }
    bool knownToTarget(const Object* o) const;
    bool keptDrawn(const Object* o) const;
    bool needsFilter(const TagList& t) const;
    void filtered(const Object* o, TagList& out, int from = 0);
    void upgraded(const Object* o, TagList& out);
    void lwpolylineToPolyline(const Object* o, TagList& out);
    void mtextToText(const Object* o, TagList& out);
    void commonEntityGroups(const TagList& t, TagList& out) const;
    void ownerAndMarkers(TagList& out, uint64_t handle, uint64_t owner, bool entity, const char* marker);
    void countDropped(const Object* o);
    const std::vector<std::string_view>& markersOf(const ClassInfo* c);

    const Database& m_db;
    Version m_target;
    SaveReport* m_report;
    QList<QByteArray> m_keptWhenDrawn;
    bool m_toR12, m_fromR12, m_trueColor, m_lwpolyline;
    std::array<bool, 1072> m_dropCode{};
    uint64_t m_next = 1, m_seed = 1;
    std::unordered_map<const Object*, uint64_t> m_assigned;  // handles of objects without one
    std::unordered_map<const ClassInfo*, bool> m_known;
    mutable const ClassInfo* m_lastClass = nullptr;
    mutable bool m_lastKnown = false;
    std::unordered_map<const ClassInfo*, std::vector<std::string_view>> m_markers;
    QHash<QString, int> m_droppedKinds;
    uint64_t m_owner = 0;       // block record of the entities being written
    uint64_t m_lastMain = 0;    // the entity owning following vertices and attributes
    uint64_t m_blockTable = 0;
    uint64_t m_rootDict = 0, m_groupDict = 0, m_layoutDict = 0, m_modelLayout = 0, m_paperLayout = 0;
};

}  // namespace kit::detail
