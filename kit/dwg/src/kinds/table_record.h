#pragma once
// The part every table record starts with (LAYER, STYLE, LTYPE, VIEW, UCS, VPORT, APPID, DIMSTYLE,
// BLOCK_RECORD, VX_TABLE_RECORD): its name, its flags and the external reference it depends on.
//
// A record kind derives from TableRecord and walks record(io) first in its dwg() and
// recordDxf(io, marker) first in its dxf(). Its flags (DXF 70) hold its own bits beside the
// common ones; a bit the DWG stores on its own is walked with flagBit(). The reader
// (readDescribedTableRecord, map/kind_reading.h) starts the DXF record under the kind's kName,
// its handle under kHandleCode (5 unless the kind names another).
#include <QByteArray>

#include "kind_io.h"

namespace kit::dwg::detail::kinds {

// A bit of a record's DXF flags that the DWG stores as a bit of its own.
template <class Io>
void flagBit(Io& io, int& flags, int mask)
{
    bool b = (flags & mask) != 0;
    io.B(b);
    flags = b ? flags | mask : flags & ~mask;
}

struct TableRecord {
    static constexpr int kDependent = 16;  // the record comes from an external reference
    static constexpr bool kTableRecord = true;

    QByteArray name;
    int flags = 0;  // DXF 70
    // Before R2007 the DWG keeps beside the name the "referenced" bit (AutoCAD sets it on every
    // record it writes; DXF leaves it out) and the index + 1 of the external reference the record
    // comes from; from R2007 one short whose bit 8 is "dependent". None of it is in the DXF.
    bool referenced = true;
    int xrefIndex = 0;
    uint64_t xref = 0;  // the external reference's block record

    template <class Io>
    void record(Io& io)
    {
        io.T(name);
        if (!io.since(Version::R2007)) {
            io.B(referenced);
            io.BS(xrefIndex);
            flagBit(io, flags, kDependent);
        } else {
            int stored = (flags & kDependent) ? 256 : 0;
            io.BS(stored);
            flags = (stored & 256) ? flags | kDependent : flags & ~kDependent;
        }
        io.H(xref, kHardPointer);
    }

    // The record's subclasses and name.
    template <class Io>
    void recordName(Io& io, const char* marker)
    {
        io.marker("AcDbSymbolTableRecord");
        io.marker(marker);
        io.text(2, name);
    }
    // The subclasses, name and flags.
    template <class Io>
    void recordDxf(Io& io, const char* marker)
    {
        recordName(io, marker);
        io.integer(70, flags);
    }
};

}  // namespace kit::dwg::detail::kinds
