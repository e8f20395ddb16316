#pragma once
// REGION, 3DSOLID and BODY: the modeler data (the solid's history from R2007). The modeler data as
// the DXF holds it (ModelerPart) is read and written whole by the walks' modeler(): before R2013
// the object holds it in its text form (R2004 to R2010 AutoCAD stores the binary form, which the
// reader turns into text), from R2013 the drawing's data-storage section holds it under the
// entity's handle and the object only its revision GUID; a display cache the DXF does not hold
// follows.
#include <QByteArray>
#include <string>
#include <vector>

#include "kind_io.h"

namespace kit::dwg::detail::kinds {

struct ModelerPart {
    QByteArray text;                 // the text form as the object stores it
    std::vector<std::string> lines;  // or its lines made from the binary form
    bool inStorage = false;          // from R2013: the data is in the data-storage section
    int hasGuid = 0;
    std::string guid;                // "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}"
};

template <int Type>
struct ModelerKind {
    static constexpr int kType = Type;
    static constexpr const char* kName = Type == fixedTypeCode("REGION") ? "REGION"
                                         : Type == fixedTypeCode("3DSOLID") ? "3DSOLID"
                                                                            : "BODY";
    static constexpr bool kSolid = Type == fixedTypeCode("3DSOLID");

    ModelerPart modeler;
    uint64_t history = 0;

    template <class Io>
    void dwg(Io& io)
    {
        io.modeler(modeler);
        if (kSolid && io.since(Version::R2007))
            io.H(history, kSoftPointer);
    }

    template <class Io>
    void dxf(Io& io)
    {
        io.marker("AcDbModelerGeometry");
        io.modeler(modeler);
        if (kSolid && io.since(Version::R2007)) {
            io.marker("AcDb3dSolid");
            io.handle(350, history);
        }
    }
};

using Region = ModelerKind<fixedTypeCode("REGION")>;
using Solid3d = ModelerKind<fixedTypeCode("3DSOLID")>;
using Body = ModelerKind<fixedTypeCode("BODY")>;

}  // namespace kit::dwg::detail::kinds
