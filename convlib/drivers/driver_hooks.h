#pragma once
// Work of later building stages that the conversion and analysis drivers call besides their
// step table: the prototype merge and the prototype's linetypes and layers, the zoom to the
// drawing's extents, and the geometry and structure analyses. An empty prototype or analysis
// hook is work this build does not hold yet: the run fails with a message that names it, so a
// run never passes for done without it. The zoom is built in (ZelZoomExtents).
#include <QString>

#include <functional>

class ZelTheigaConversion;
namespace kit {
class Database;
}

struct DriverHooks {
    using Analysis = std::function<void(ZelTheigaConversion&, kit::Database&)>;

    // ZelMergePrototype: merges the saved copies of the input and the prototype; gives the path
    // of the merged drawing.
    std::function<QString(ZelTheigaConversion&, const QString& inputCopy,
                          const QString& prototypeCopy, const QString& workPath)>
        mergePrototype;
    // ZelApplyPrototype: the prototype's linetypes and layers into the drawing.
    std::function<int(ZelTheigaConversion&, kit::Database& prototype, kit::Database& db)>
        applyPrototype;
    // ZelZoomExtents.
    std::function<void(ZelTheigaConversion&, kit::Database&)> zoomExtents;
    // ZelAnalyseGeometry and ZelAnalyseStructure.
    Analysis analyseGeometry;
    Analysis analyseStructure;
};

// The hooks this build holds.
DriverHooks builtInDriverHooks();
