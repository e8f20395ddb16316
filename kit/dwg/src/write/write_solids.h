#pragma once
// The modeler data of solids, regions, bodies and surfaces (the mirror of map/map_acds.cpp):
// before R2013 the text form in the object, from R2013 the binary form in the data-storage
// section under the entity's handle. The data comes as the drawing's DXF holds it: text lines in
// the entity (drawings of releases before R2013) or binary records in the ACDSDATA section; each
// is converted to the other where the target needs it and the converters know the records.
#include <QByteArray>
#include <QHash>
#include <QSet>

#include "dxf_input.h"
#include "kit/dwg/file.h"

namespace kit::dwg::detail {

class Writer;
struct Out;

class ModelerData {
public:
    // Reads the drawing's ACDSDATA section and decides, for each entity with modeler data, the
    // form it takes in the target (converting the text form to the binary one for R2013 on).
    explicit ModelerData(const Writer& w);
    // Whether the entity's modeler data can be written into the target: false for a form that
    // cannot be converted (the entity is then left out and counted).
    bool writable(const DxfObject& obj) const { return !m_unwritable.contains(obj.handle); }
    // The modeler part of the object data, as 3DSOLID, REGION, BODY and the surfaces share it,
    // from the entity's groups.
    void write(Out& o, uint64_t handle, GroupView own) const;
    // Whether the entity has a record in the target's data-storage section.
    bool stored(uint64_t handle) const { return m_r2013 && (m_converted.contains(handle) || m_recordOf.contains(handle)); }
    // Whether the object has a record of any kind in the target's data-storage section (a
    // layout's or view's thumbnail ...).
    bool hasRecord(uint64_t handle) const { return m_r2013 && m_withRecord.contains(handle); }
    // The target's data-storage section (from R2013): the drawing's records of the objects
    // written and the converted ones; empty when there are none.
    QByteArray section(const Writer& w) const;

private:
    bool m_r2013 = false;
    DataStorage m_storage;               // the drawing's, as its ACDSDATA section holds it
    QHash<uint64_t, int> m_recordOf;     // handle -> its binary record in m_storage
    QHash<uint64_t, QByteArray> m_converted;  // entity -> binary form made from its text
    QHash<uint64_t, QByteArray> m_text;       // entity -> text form made from its binary record
    QSet<uint64_t> m_unwritable;
    QSet<uint64_t> m_withRecord;         // the handles of the drawing's records
};

// Whether the DXF kind carries modeler data (3DSOLID, REGION, BODY, the surfaces).
bool hasModelerData(std::string_view dxfName);

}  // namespace kit::dwg::detail
