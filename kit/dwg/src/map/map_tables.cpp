// Symbol table records and block records.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "../parsers.h"
#include "kit/color.h"
#include "kit/dwg/format_error.h"
#include "../kinds/block_record.h"
#include "../kinds/dimstyle.h"
#include "kind_reading.h"
#include "mapper.h"

namespace kit::dwg::detail {

double Mapper::dimStyleValue(uint64_t style, int code, double fallback)
{
    const std::optional<ObjectInfo> info = infoOf(style);
    if (!info || info->type != kinds::DimStyle::kType)
        return fallback;
    try {
        Obj o(m_file, *info);
        kinds::DimStyle s;
        readDimStyle(*this, o, s);
        return s.real(r2000(), code, fallback);
    } catch (const FormatError&) {
    }
    return fallback;
}

const Mapper::BlockHeader& Mapper::blockHeader(uint64_t record)
{
    auto it = m_blockHeaders.find(record);
    if (it != m_blockHeaders.end())
        return *it;
    BlockHeader b;
    if (const std::optional<ObjectInfo> info = infoOf(record); info && info->type == kinds::BlockRecord::kType) {
        try {
            Obj o(m_file, *info);
            kinds::BlockRecord r;
            readBlockRecord(*this, o, r);
            b.name = m_names.value(record, r.name);
            b.flags = r.flags;
            b.base = r.base;
            b.xrefPath = std::move(r.xrefPath);
            b.description = std::move(r.description);
            b.preview = std::move(r.preview);
            b.insertUnits = r.insertUnits;
            b.explodable = r.explodable != 0;
            b.scaling = r.scaling;
            b.blockEntity = r.blockEntity;
            b.firstEntity = r.firstEntity;
            b.lastEntity = r.lastEntity;
            b.owned.assign(r.owned.begin(), r.owned.end());
            b.endBlock = r.endBlock;
            b.inserts.assign(r.inserts.begin(), r.inserts.end());
            b.layout = r.layout;
            b.ok = true;
        } catch (const FormatError& e) {
            m_findings << QStringLiteral("block record %1 does not decode: %2")
                              .arg(QString::number(record, 16).toUpper(), QString::fromStdString(e.what()));
            if (b.name.isEmpty())
                b.name = m_names.value(record);
        }
    }
    return *m_blockHeaders.insert(record, std::move(b));
}

void Mapper::tableRecord(const ObjectInfo& info, uint64_t table)
{
    Obj o(m_file, info);
    if (readDescribedTableRecord(*this, o, table)) {
        writeExtendedData(info);
        return;
    }
    switch (info.type) {
    case kinds::BlockRecord::kType: {
        const BlockHeader& b = blockHeader(info.handle);
        if (!b.ok)
            throw FormatError(ErrorCode::BadObject, "block record does not decode");
        begin("BLOCK_RECORD", info, table);
        kinds::BlockRecord r;
        r.name = b.name;
        r.layout = b.layout;
        r.preview = b.preview;
        r.inserts.resize(int(b.inserts.size()));
        std::copy(b.inserts.begin(), b.inserts.end(), r.inserts.begin());
        r.insertCount = r.inserts.size();
        r.insertUnits = b.insertUnits;
        r.explodable = b.explodable ? 1 : 0;
        r.scaling = b.scaling;
        writeBlockRecordGroups(*this, r);
        break;
    }
    default:
        throw FormatError(ErrorCode::BadObject, "not a table record");
    }
    writeExtendedData(info);
}

}  // namespace kit::dwg::detail
