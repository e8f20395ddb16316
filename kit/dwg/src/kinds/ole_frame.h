#pragma once
// OLE2FRAME and OLEFRAME (the older frame of R13 drawings): the OLE object's data, with its type
// and tile mode (OLE2FRAME) or flags (OLEFRAME). The DXF gives OLE2FRAME's OLE version and the
// frame's corners (from the data) and ends both with an "OLE" marker.
#include <QByteArray>
#include <cstring>

#include "kind_io.h"

namespace kit::dwg::detail::kinds {

// The upper-left and lower-right corners of an OLE2FRAME as its data starts: a 16-bit tag
// (0x5501), then the upper-left, upper-right, lower-right and lower-left corners as raw doubles.
inline bool oleCorners(const QByteArray& data, Point3& upperLeft, Point3& lowerRight)
{
    constexpr qsizetype kCorners = 2 + 12 * 8;
    if (data.size() < kCorners || uint8_t(data[0]) != 0x01 || uint8_t(data[1]) != 0x55)
        return false;
    auto corner = [&](int i) {
        double v[3];
        std::memcpy(v, data.constData() + 2 + 24 * i, sizeof v);
        return Point3{v[0], v[1], v[2]};
    };
    upperLeft = corner(0);
    lowerRight = corner(2);
    return true;
}

struct Ole2Frame {
    static constexpr const char* kName = "OLE2FRAME";
    static constexpr int kType = fixedTypeCode(kName);

    int objectType = 2, tileMode = 0, lockAspect = 0;
    QByteArray data;

    template <class Io>
    void dwg(Io& io)
    {
        io.BS(objectType);
        if (io.since(Version::R2000))
            io.BS(tileMode);
        io.binary(data);
        if (io.since(Version::R2000))
            io.RC(lockAspect);  // no DXF group shows it
    }

    template <class Io>
    void dxf(Io& io)
    {
        io.marker("AcDbOle2Frame");
        int oleVersion = 2;
        io.integer(70, oleVersion);
        io.integer(71, objectType, 2);
        if (io.since(Version::R2000))
            io.integer(72, tileMode);
        int size = data.size();
        io.integer(90, size);
        io.binary(310, data);
        Point3 upperLeft, lowerRight;
        if (io.shows(oleCorners(data, upperLeft, lowerRight))) {
            io.point(10, upperLeft);
            io.point(11, lowerRight);
        }
        QByteArray end("OLE");
        io.text(1, end);
    }
};

struct OleFrame {
    static constexpr const char* kName = "OLEFRAME";
    static constexpr int kType = fixedTypeCode(kName);

    int flags = 0, mode = 0;
    QByteArray data;

    template <class Io>
    void dwg(Io& io)
    {
        io.BS(flags);
        if (io.since(Version::R2000))
            io.BS(mode);  // no DXF group shows it
        io.binary(data);
    }

    template <class Io>
    void dxf(Io& io)
    {
        io.marker("AcDbOleFrame");
        io.integer(70, flags);
        int size = data.size();
        io.integer(90, size);
        io.binary(310, data);
        QByteArray end("OLE");
        io.text(1, end);
    }
};

}  // namespace kit::dwg::detail::kinds
