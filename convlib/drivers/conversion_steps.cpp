/*
 * Holds the ordered table of conversion steps and the test that decides whether a row's step runs.
 * The conversion driver walks such rows from top to bottom, puts each condition to the job just
 * before its row, and calls the row's function on the one open drawing, so each step works on what
 * the earlier ones left. Some functions stand in two rows under opposing conditions, which moves
 * the step to an earlier or later place in the run. The request column matters to the driver only
 * where a row has no function: the run then fails if the step was asked for.
 */
#include "drivers/conversion_steps.h"

#include "drivers/step_requests.h"
#include "job/job.h"
#include "rules/rule_step.h"
#include "operations/duplicate_purge.h"
#include "operations/lines_to_solids.h"
#include "operations/polyline_generation.h"
#include "operations/polyline_steps.h"
#include "operations/text_modification.h"
#include "operations/text_translation.h"
#include "steps/cleanup_steps.h"
#include "operations/watermark.h"
#include "operations/block_steps.h"
#include "operations/drawing_cleanup.h"
#include "operations/table_steps.h"
#include "steps/entity_steps.h"
#include "steps/layer_table.h"
#include "steps/qr_code.h"

namespace {

using C = StepCondition;
namespace R = steprequest;

// Steps of later building stages get their function here when they join the library. Columns:
// row, step text, text in any case, condition, step name, the switches that ask for it, step.
const ConversionStepRow kSteps[] = {
    {"1", u"Conversion Step 11", false, C::Always, "ZelReduceToBasicColors", R::basicColors, ZelReduceToBasicColors},
    {"2", u"Conversion Step 11", false, C::Always, "ZelConvertTextStyles", R::textStyleTable, ZelConvertTextStyles},
    {"3", u"Conversion Step 11", false, C::Always, "ZelDeleteSpecialTexts", R::specialTexts, ZelDeleteSpecialTexts},
    {"4", u"Conversion Step 11", false, C::Always, "ZelExplodeBlockReferences", R::distortedBlockReferences, ZelExplodeBlockReferences},
    {"5", u"Conversion Step 11", false, C::Always, "ZelRemoveJunkObjects", R::junkObjects, ZelRemoveJunkObjects},
    {"6", u"Conversion Step 11", false, C::Always, "ZelSetHeaderVariables", R::headerVariables, ZelSetHeaderVariables},
    {"7", u"Conversion Step 11", false, C::Always, "ZelCenterBlockInsertionPoints", R::dimensionBlocks, ZelCenterBlockInsertionPoints},
    {"8", u"Conversion Step 11", true, C::ExtrusionSwitch, "ZelConvertExtrusions", R::always, ZelConvertExtrusions},
    {"9", u"Conversion Step 11", false, C::Always, "ZelConvertCurves(first pass)", R::curvesFirstPass, [](ZelTheigaConversion& j, kit::Database& db) { ZelConvertCurves(j, db, true); }},
    {"10", u"Conversion Step 1", false, C::Always, "ZelBindXrefs", R::bindXrefs, ZelBindXrefs},
    {"11", u"Conversion Step 2", false, C::Always, "ZelAttributesToTexts", R::attributesToTexts, ZelAttributesToTexts},
    {"12", u"Conversion Step 11", false, C::PolylineOptionsOn, "ZelExplodeAllPolylines", R::explodePolylines, [](ZelTheigaConversion& j, kit::Database& db) { ZelExplodeAllPolylines(j, db, false); }},
    {"13", u"Conversion Step 3", false, C::BlocksBeforeCoordinates, "ZelExplodeModelSpaceBlocks", R::explodeModelSpaceBlocks, ZelExplodeModelSpaceBlocks},
    {"14", u"Conversion Step 4", false, C::BlocksBeforeCoordinates, "ZelExplodeAllBlocks", R::explodeAllBlocks, ZelExplodeAllBlocks},
    {"15", nullptr, false, C::CoordinatesChange, "ZelDimensionsToBlocks", R::dimensionsToBlocks, ZelDimensionsToBlocks},
    {"16", u"Conversion Step 4", false, C::Always, "ZelTransformCoordinates", R::transformCoordinates, ZelMoveScaleRotate},
    {"17", u"Conversion Step 5", false, C::Always, "ZelAssignTextStyle", R::assignTextStyle, ZelAssignTextStyle},
    {"18", u"Conversion Step 6", false, C::Always, "ZelExplodeEntities", R::explodeEntities, [](ZelTheigaConversion& j, kit::Database& db) { ZelExplodeEntities(j, db, 0); }},
    {"19", u"Conversion Step 6", false, C::Always, "ZelConvertUmlautCodePage", R::umlautCodePage, ZelConvertUmlautCodePage},
    {"20", u"Conversion Step 6", false, C::ReadOptionFile, "ZelApplyRuleTables", R::ruleTables, ZelApplyRuleTables},
    {"20'", u"Conversion Step 6", false, C::NoOptionFile, "ZelApplyLayerTable", R::layerTable, ZelApplyLayerTable},
    {"21", u"Conversion Step 3", false, C::BlocksAfterRules, "ZelExplodeModelSpaceBlocks", R::explodeModelSpaceBlocks, ZelExplodeModelSpaceBlocks},
    {"22", u"Conversion Step 4", false, C::BlocksAfterRules, "ZelExplodeAllBlocks", R::explodeAllBlocks, ZelExplodeAllBlocks},
    {"23", u"Conversion Step 7", false, C::Always, "ZelExplodeGroups", R::explodeGroups, ZelExplodeGroups},
    {"24", u"Conversion Step 8", false, C::Always, "ZelDeleteEmptyTexts", R::emptyTextsAndLayers, ZelDeleteEmptyTexts},
    {"25", u"Conversion Step 9", false, C::Always, "ZelTranslateTexts", R::translateTexts, [](ZelTheigaConversion& j, kit::Database& db) { ZelTranslateTexts(j, db); }},
    {"26", u"Conversion Step 9", false, C::Always, "ZelModifyTexts", R::modifyTexts, ZelModifyTexts},
    {"27", u"Conversion Step 10", true, C::DimensionsNotYetRun, "ZelDimensionsToBlocks", R::dimensionsToBlocks, ZelDimensionsToBlocks},
    {"28", u"Conversion Step 11", false, C::Always, "ZelPurgePolylineSegments", R::purgePolylineSegments, ZelPurgePolylineSegments},
    {"29", u"Conversion Step 11", false, C::Always, "ZelConvertCurves(second pass)", R::curvesSecondPass, [](ZelTheigaConversion& j, kit::Database& db) { ZelConvertCurves(j, db, false); }},
    {"30", u"Conversion Step 11", false, C::PolylineOptionsOff, "ZelExplodeAllPolylines", R::explodePolylines, [](ZelTheigaConversion& j, kit::Database& db) { ZelExplodeAllPolylines(j, db, false); }},
    {"31", u"Conversion Step 11", false, C::Always, "ZelBlockOperations", R::blockOperations, ZelBlockOperations},
    {"32", u"Conversion Step 11", false, C::Always, "ZelPurgeDoubles", R::purgeDoubles, ZelPurgeDoubles},
    {"33", u"Conversion Step 12", false, C::Always, "ZelGeneratePolylines", R::generatePolylines, [](ZelTheigaConversion& j, kit::Database& db) { ZelGeneratePolylines(j, db, QStringLiteral("10.0"), false); }},
    {"34", u"Conversion Step 11", false, C::Always, "ZelCloseContours", R::closeContours, ZelCloseContours},
    {"35", u"Conversion Step 13", false, C::Always, "ZelResolveByLayerInBlocks", R::byLayerInBlocks, [](ZelTheigaConversion& j, kit::Database& db) { ZelResolveByLayerInBlocks(j, db, false); }},
    {"36", u"Conversion Step 14", false, C::Always, "ZelSetAllByLayer", R::setAllByLayer, ZelSetAllByLayer},
    {"37", u"Conversion Step 15", false, C::Always, "ZelConvertColors", R::convertColors, ZelConvertColors},
    {"38", u"Conversion Step 16", false, C::Always, "ZelDrawQRCode", R::qrCode, [](ZelTheigaConversion& j, kit::Database& db) { ZelDrawQRCode(j, db); }},
    {"39", u"Conversion Step 17 (Line to Solid)", false, C::Always, "ZelLinesToSolids", R::linesToSolids, ZelLinesToSolids},
    {"40", u"Conversion Step 20 (Watermark)", false, C::Watermark, "ZelSetWatermark", R::always, [](ZelTheigaConversion& j, kit::Database& db) { ZelSetWatermark(j, db, 0); }},
    {"41", u"Conversion Step 21 (Send Hatch toBack)", false, C::HatchesToBack, "ZelSendHatchesToBack", R::always, [](ZelTheigaConversion& j, kit::Database& db) { ZelSendHatchesToBack(j, db); }},
    {"42", u"Conversion Step 22 (RegApp)", false, C::RegisterApp, "ZelRegisterApplication", R::always, [](ZelTheigaConversion& j, kit::Database& db) { ZelRegisterApplication(j, db); }},
};

}  // namespace

// A view of the static array, so no row is copied and the span stays valid as long as the program
// runs. The position in the array sets the running order; the row labels such as 20' play no part
// in it.
std::span<const ConversionStepRow> conversionStepTable()
{
    return kSteps;
}

// Reads the job without changing it. Because the driver asks again at every row, a switch altered
// by an earlier step counts for the rows after it. On false the driver skips the function and the
// request test alike, but still shows the step text of a row marked for text in any case.
// dimensionsRan is the driver's own flag, set once the CoordinatesChange row has held.
bool StepConditionHolds(const ZelTheigaConversion& j, StepCondition condition, bool dimensionsRan)
{
    switch (condition) {
    // The function is called even when none of its switches is set; this case does not tell
    // whether the step was asked for.
    case C::Always:
        return true;
    case C::ExtrusionSwitch:
        return j.m_bTGK53_31;
    // This case and the next are opposites for rows 12 and 30, which make the same call: with the
    // switch on, polylines are exploded before blocks and coordinates are handled, otherwise after
    // the second curve pass. A step between them that flipped the switch would make the call run
    // twice or not at all.
    case C::PolylineOptionsOn:
        return j.m_bPolylineOptions;
    case C::PolylineOptionsOff:
        return !j.m_bPolylineOptions;
    // With m_bTGK32_22 off, rows 13 and 14 explode the blocks before the coordinate change; with
    // it on, rows 21 and 22 do so after the rule or layer table.
    case C::BlocksBeforeCoordinates:
        return !j.m_bTGK32_22;
    case C::BlocksAfterRules:
        return j.m_bTGK32_22;
    // Scaling counts only with a factor other than zero, while the other switches count alone.
    // With m_b04_ScaleXYZ on, a factor of 0.0 and the rest off, row 15 is skipped, dimensionsRan
    // stays false and row 27 handles the dimensions later. A factor of 1.0 still counts as a
    // change.
    case C::CoordinatesChange:
        return (j.m_b04_ScaleXYZ && j.m_d04_ScaleXYZ != 0.0) || j.m_b04_MoveY || j.m_b04_MoveX ||
               j.m_b04_Rotate || j.m_b04_00;
    // Rows 20 and 20' share one place in the order: the rule tables run with an option file, the
    // layer table without one.
    case C::ReadOptionFile:
        return j.m_bReadOptionFile;
    case C::NoOptionFile:
        return !j.m_bReadOptionFile;
    // Keeps row 27 from repeating the dimension step after row 15 has run it.
    case C::DimensionsNotYetRun:
        return !dimensionsRan;
    // Rows 40 to 42 list no switch of their own in the request column, so this case and the two
    // below are where the table ties them to their switches.
    case C::Watermark:
        return j.m_b11_Watermark;
    case C::HatchesToBack:
        return j.m_bHatchesToBack;
    case C::RegisterApp:
        return j.m_bRegisterApp;
    }
    // Reached only by a value without a case above: its row is passed over with no message, so a
    // new condition needs its own case here.
    return false;
}
