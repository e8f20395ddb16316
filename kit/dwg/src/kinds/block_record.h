#pragma once
// BLOCK_RECORD (the DWG's BLOCK_HEADER): a block's record, holding what the DXF gives its BLOCK
// (flags, base point, external reference path, description), its entities (before R2004 the
// first and the last, then all), its BLOCK and ENDBLK, the references inserting it, from R2000
// its preview and layout, from R2007 its units, whether it explodes and how it scales. The DXF
// record gives only the name, the layout, the preview, the references and the R2007 fields: the
// reader and the writer fill the rest from the block (the reader's BLOCK takes it from here, the
// writer takes it from the BLOCK, the block's entities and the record's place in its table).
#include <QByteArray>

#include "table_record.h"

namespace kit::dwg::detail::kinds {

struct BlockRecord : TableRecord {
    static constexpr const char* kName = "BLOCK_RECORD";
    static constexpr int kType = fixedTypeCode("BLOCK_HEADER");
    // Read and written where the tables and blocks place it (readBlockRecord, takeBlockRecord).
    static constexpr bool kByStructure = true;
    // Bits of the flags (DXF 70 of the BLOCK) beside the common ones.
    static constexpr int kAnonymous = 1, kAttributes = 2, kXref = 4, kOverlay = 8, kLoaded = 32;

    int ownedCount = 0;
    Point3 base;
    QByteArray xrefPath, description, preview;
    int insertCount = 0, previewSize = 0;
    int insertUnits = 0, explodable = 1, scaling = 0;
    uint64_t blockEntity = 0, firstEntity = 0, lastEntity = 0, endBlock = 0, layout = 0;
    Many<uint64_t> owned, inserts;

    bool external() const { return flags & (kXref | kOverlay); }

    template <class Io>
    void dwg(Io& io)
    {
        record(io);
        flagBit(io, flags, kAnonymous);
        flagBit(io, flags, kAttributes);
        flagBit(io, flags, kXref);
        flagBit(io, flags, kOverlay);
        if (io.since(Version::R2000))
            flagBit(io, flags, kLoaded);
        if (!external())
            flags &= ~kLoaded;  // only an external reference is loaded
        if (io.since(Version::R2004) && !external())
            io.countHandles(ownedCount);
        io.BD3(base);
        io.T(xrefPath);
        if (io.since(Version::R2000)) {
            // A byte 1 for each reference inserting the block, then 0.
            for (int n = 0;; ++n) {
                int more = n < insertCount ? 1 : 0;
                io.RC(more);
                if (!more) {
                    insertCount = n;
                    break;
                }
            }
            io.T(description);
            previewSize = int(preview.size());
            io.countBL(previewSize, 8);
            io.bits(preview, previewSize * 8);
        }
        if (io.since(Version::R2007)) {
            io.BS(insertUnits);
            bit(io, explodable);
            io.RC(scaling);
        }
        io.H(blockEntity, kHardOwner);
        if (!io.since(Version::R2004) && !external()) {
            io.H(firstEntity, kSoftPointer);
            io.H(lastEntity, kSoftPointer);
        }
        if (io.since(Version::R2004) && !external()) {
            io.sized(owned, ownedCount);
            for (uint64_t& h : owned)
                io.H(h, kHardOwner);
        }
        io.H(endBlock, kHardOwner);
        io.sized(inserts, insertCount);
        for (uint64_t& h : inserts)
            io.H(h, kSoftPointer);
        if (io.since(Version::R2000))
            io.H(layout, kSoftPointer);
    }

    template <class Io>
    void dxf(Io& io)
    {
        recordName(io, "AcDbBlockTableRecord");
        if (io.since(Version::R2000))
            io.handle(340, layout);
        if (io.shows(!preview.isEmpty()))
            io.binary(310, preview);
        io.references("{BLKREFS", 331, inserts, insertCount);
        if (io.since(Version::R2007)) {
            io.integer(70, insertUnits);
            io.integer(280, explodable, 1);
            io.integer(281, scaling);
        }
    }
};

}  // namespace kit::dwg::detail::kinds
