#pragma once
// APPID: the name of an application that extended data is registered under.
#include "table_record.h"

namespace kit::dwg::detail::kinds {

struct AppId : TableRecord {
    static constexpr const char* kName = "APPID";
    static constexpr int kType = fixedTypeCode(kName);
    int unknown = 0;  // a byte AutoCAD stores as 0

    template <class Io>
    void dwg(Io& io)
    {
        record(io);
        io.RC(unknown);
    }

    template <class Io>
    void dxf(Io& io)
    {
        recordDxf(io, "AcDbRegAppTableRecord");
    }
};

}  // namespace kit::dwg::detail::kinds
