#pragma once
// Which job switches ask for each conversion step: one predicate per step of the step table.
// The driver uses them to refuse a run that asks for a step this build does not hold yet, so
// that such a run never saves an unchanged drawing as if it had been converted.
class ZelTheigaConversion;

namespace steprequest {

bool basicColors(const ZelTheigaConversion& j);
bool textStyleTable(const ZelTheigaConversion& j);
bool specialTexts(const ZelTheigaConversion& j);
bool distortedBlockReferences(const ZelTheigaConversion& j);
bool junkObjects(const ZelTheigaConversion& j);
bool headerVariables(const ZelTheigaConversion& j);
bool dimensionBlocks(const ZelTheigaConversion& j);
bool always(const ZelTheigaConversion& j);  // the row's condition is the step's own switch
bool curvesFirstPass(const ZelTheigaConversion& j);
bool bindXrefs(const ZelTheigaConversion& j);
bool attributesToTexts(const ZelTheigaConversion& j);
bool explodePolylines(const ZelTheigaConversion& j);
bool explodeModelSpaceBlocks(const ZelTheigaConversion& j);
bool explodeAllBlocks(const ZelTheigaConversion& j);
bool dimensionsToBlocks(const ZelTheigaConversion& j);
bool transformCoordinates(const ZelTheigaConversion& j);
bool assignTextStyle(const ZelTheigaConversion& j);
bool explodeEntities(const ZelTheigaConversion& j);
bool umlautCodePage(const ZelTheigaConversion& j);
bool ruleTables(const ZelTheigaConversion& j);
bool layerTable(const ZelTheigaConversion& j);
bool explodeGroups(const ZelTheigaConversion& j);
bool emptyTextsAndLayers(const ZelTheigaConversion& j);
bool translateTexts(const ZelTheigaConversion& j);
bool modifyTexts(const ZelTheigaConversion& j);
bool purgePolylineSegments(const ZelTheigaConversion& j);
bool curvesSecondPass(const ZelTheigaConversion& j);
bool blockOperations(const ZelTheigaConversion& j);
bool purgeDoubles(const ZelTheigaConversion& j);
bool generatePolylines(const ZelTheigaConversion& j);
bool closeContours(const ZelTheigaConversion& j);
bool byLayerInBlocks(const ZelTheigaConversion& j);
bool setAllByLayer(const ZelTheigaConversion& j);
bool convertColors(const ZelTheigaConversion& j);
bool qrCode(const ZelTheigaConversion& j);
bool linesToSolids(const ZelTheigaConversion& j);

}  // namespace steprequest
