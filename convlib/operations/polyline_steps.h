#pragma once
// The steps on the drawing's polylines: explode of every polyline, the segment purge of
// lightweight polylines, the explode of polylines drawn Continuous (for the lines-to-solids
// step) and the closing of contours (explode, then polyline generation with the contour
// tolerances). Kit errors and user breaks pass to the caller.
class ZelTheigaConversion;
namespace kit {
class Database;
}

// Every lightweight, 2D and 3D polyline of every block record into its lines and arcs
// (m_b05_PolyToLine, or forced).
void ZelExplodeAllPolylines(ZelTheigaConversion& job, kit::Database& db, bool force);

// Lightweight polylines cleaned (m_b02_CleanUpPoly): nearly closed ones closed, open ones with
// more vertices than m_d02_CleanUpPolyN thinned, short nearly straight segments removed.
void ZelPurgePolylineSegments(ZelTheigaConversion& job, kit::Database& db);

// Polylines whose linetype is Continuous (or ByLayer on a Continuous layer) into their parts.
void ZelExplodeContinuousPolylines(ZelTheigaConversion& job, kit::Database& db, bool run);

// Contours rebuilt (m_b06_Kontur): all polylines exploded, then joined again.
void ZelCloseContours(ZelTheigaConversion& job, kit::Database& db);
