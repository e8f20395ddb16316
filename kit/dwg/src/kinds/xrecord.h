#pragma once
// XRECORD: an object of any groups an application keeps, and its cloning flag.
#include <QByteArray>

#include "kind_io.h"

namespace kit::dwg::detail::kinds {

struct Xrecord {
    static constexpr const char* kName = "XRECORD";
    static constexpr int kType = fixedTypeCode(kName);
    QByteArray data;  // the groups as the DWG stores them (kind_io.h: taggedData)
    int cloning = 1;

    template <class Io>
    void dwg(Io& io)
    {
        io.taggedData(data);
        if (io.since(Version::R2000))
            io.BS(cloning);
    }

    template <class Io>
    void dxf(Io& io)
    {
        io.marker("AcDbXrecord");
        // The cloning flag, when the DXF gives it, comes before the groups.
        if (io.ahead(io.since(Version::R2000), 280))
            io.integer(280, cloning, 1);
        io.taggedGroups(data);
    }
};

}  // namespace kit::dwg::detail::kinds
