// The geometry step of an analysis. Its switch is set by no operation of the library, so the
// step only empties the path of the geometry file and returns: it collects nothing and writes no
// file, and the driver goes on with the structure analysis.
#include "analysis/analysis.h"

bool ZelAnalysis::ZelAnalyseGeometry(kit::Database&)
{
    m_strGeometryFile.clear();
    return m_bGeometry;
}
