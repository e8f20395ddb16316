#pragma once
// Polyline generation: in every ordinary block record, the lines and flat arcs whose ends meet
// within the tolerance and that share layer, linetype, colour index, thickness, linetype scale
// and lineweight are chained into lightweight polylines; every collected line and arc is
// replaced (a lone line by a new line at Z 0, a lone arc by a new arc).
#include <QString>

#include <vector>

class ZelTheigaConversion;
namespace kit {
class Arc;
class BlockTableRecord;
class Database;
class Entity;
}

// One collected line or arc.
struct SElement {
    double startX = 0.0, startY = 0.0;
    double endX = 0.0, endY = 0.0;
    double bulge = 0.0;  // 0 for a line; tan(sweep / 4) of an arc
    int colorIndex = 256;
    kit::Entity* object = nullptr;
    // The layer and the linetype: numbers that are equal for the same record (names compared
    // without case), and the names the new entities take.
    int layer = 0;
    int linetype = 0;
    const QString* layerName = nullptr;
    const QString* linetypeName = nullptr;
    double thickness = 0.0;
    double linetypeScale = 1.0;
    int lineweight = -1;
    bool used = false;
    int joinedEnd = 0;  // 1: the start touches the neighbour nearer to the seed, 2: the end
    int freeEnd = 0;
    int kind = 1;       // 1 line, 2 arc
};

// The step (m_b05_LineToPoly, or forced). The angle text is the angle tolerance of the tidy-up
// in degrees ("10.0" from every caller). Kit errors pass to the caller.
void ZelGeneratePolylines(ZelTheigaConversion& job, kit::Database& db, const QString& angleText, bool force);

// Chains the elements of one block record and writes the new entities into it.
void ChainBlockElements(ZelTheigaConversion& job, kit::BlockTableRecord* record, std::vector<SElement>& elements,
                        const QString& toleranceText, const QString& angleText);

// tan(sweep / 4) of an arc, the sweep running counter-clockwise from start to end; 0 when its
// angles are equal.
double GetArcBulge(const kit::Arc* arc);

// Gives an entity the element's layer, colour index, linetype, lineweight, thickness and
// linetype scale (with its sub-entities).
void CopyElementProperties(const SElement& element, kit::Entity* entity);

// True for the kinds an explode may give back into the drawing.
bool IsKnownEntityKind(const kit::Entity* entity);

// Where vertex V of a polyline is to be moved when it lies on the segment S-E (within the
// tolerance across it) near one of its ends: true with that end (E projected onto the line of
// the segment); false when V stays.
bool SnapToSegmentEnd(double sx, double sy, double vx, double vy, double ex, double ey, double tolerance,
                      double& outX, double& outY);
