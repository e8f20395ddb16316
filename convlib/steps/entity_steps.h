#pragma once
// The conversion steps that change the drawing's entities. Each takes the job (its switches,
// texts, progress and failure flag) and the open drawing; a step whose switches are off does
// nothing and returns false. Failures are reported through the job's m_bFailed: a kit error
// with the drawing's name (not in silent jobs), a user break with its text.
class ZelTheigaConversion;
namespace kit {
class Database;
}

// Visible attributes of block references become texts beside them; the attributes stay,
// empty and invisible (m_b01_AttribToText or m_bTGK67_11).
bool ZelAttributesToTexts(ZelTheigaConversion& job, kit::Database& db);

// Model-space circles seen from below get the upward direction; other circles and arcs out of
// the XY plane become 2D polylines along their projection onto it.
void ZelConvertExtrusions(ZelTheigaConversion& job, kit::Database& db);

// Every single-line text gets the text style m_str08_stil (m_b08_stil) or the first style of
// the table (m_b08_stilstandard).
bool ZelAssignTextStyle(ZelTheigaConversion& job, kit::Database& db);

// The German special letters of single-line texts and their "%%nnn" codes rewritten from the
// code page of the system m_str16_DOS into that of m_str16_WIN (m_b16_DOStoWIN).
void ZelConvertUmlautCodePage(ZelTheigaConversion& job, kit::Database& db);

// Complex kinds replaced by simpler entities as the entity-conversion switches say; mode 0
// from the driver, modes 1 and 2 force the kinds without a 2D form.
bool ZelExplodeEntities(ZelTheigaConversion& job, kit::Database& db, int mode);

// The external references whose drawings are found, bound in insert form (m_bBindExternalRefs).
bool ZelBindXrefs(ZelTheigaConversion& job, kit::Database& db);

// The group dictionary and its groups erased; the entities stay (m_bExplodeGroups).
bool ZelExplodeGroups(ZelTheigaConversion& job, kit::Database& db);

// Block references dissolved into their parts: those of the model space (m_bExplodeBlocks),
// and those of every block record but external references (m_bExplodeAllBlockRefs).
bool ZelExplodeModelSpaceBlocks(ZelTheigaConversion& job, kit::Database& db);
bool ZelExplodeAllBlocks(ZelTheigaConversion& job, kit::Database& db);

// The coordinate step of the driver: the move, scale and rotate settings through
// ZelTransformCoordinates, then Z to zero (m_b04_z0) or the flattening with polyline rebuilding
// (m_b04_xy0).
void ZelMoveScaleRotate(ZelTheigaConversion& job, kit::Database& db);
// Moves, rotates and scales the model space and the layouts (m_b04_MoveX, m_b04_MoveY,
// m_b04_MoveZ, m_b04_Rotate, m_b04_ScaleXYZ, m_b04_00: move to the origin).
void ZelTransformCoordinates(ZelTheigaConversion& job, kit::Database& db);
// Puts the Z coordinates, elevations and thicknesses of the supported kinds to 0.
void ZelSetZToZero(ZelTheigaConversion& job, kit::Database& db);

// Every visible dimension becomes a reference to a new block "DIMENSION-n" that holds what the
// dimension draws (m_bTGK56_11 or m_b01_DimToBlock).
bool ZelDimensionsToBlocks(ZelTheigaConversion& job, kit::Database& db);

// Named block definitions get their layer's colour, linetype and lineweight where their
// entities have them ByLayer, as the mask m_i13_ByLayerNo selects (m_b13_ByLayerNo); a forced
// call resolves all three.
bool ZelResolveByLayerInBlocks(ZelTheigaConversion& job, kit::Database& db, bool force);
// Entity colours to ByLayer (m_b13_ByLayerAll): dropped, handed to the layer
// (m_b13_ByLayerAllFirst) or kept by a colour layer of their own (m_b13_ByLayerAllSplit).
bool ZelSetAllByLayer(ZelTheigaConversion& job, kit::Database& db);

// Colours and lineweights of objects and layers: lineweights to 0 (m_bLineWeight0) or scaled
// (m_bLineWeightScale), one colour (m_b13_UniformColor), the colour change table
// (m_b15_ColorTable), indexes to true colours (m_b15_IndexToRGB), true colours to indexes
// (m_bRGBToIndex).
bool ZelConvertColors(ZelTheigaConversion& job, kit::Database& db);
