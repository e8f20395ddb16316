#pragma once
// Edits of a lightweight polyline's vertex list that the polyline steps share.
#include <vector>

#include "kit/entities.h"

using PolylineVertices = std::vector<kit::Polyline::Vertex>;

// Removes short, nearly straight kinks: while the list holds at least minCount vertices, a vertex
// i (from 1 up to the vertex lastFromEnd places before the end) goes when the segment into it is
// shorter than minLength, the direction turns there by less than maxTurn (radians, either way)
// and the segment from it is straight. After each removal the scan starts again; at most 100000
// vertices go. Returns how many went.
int RemoveShortKinks(PolylineVertices& v, double minLength, double maxTurn, size_t minCount, size_t lastFromEnd);
