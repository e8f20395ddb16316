#include "drivers/conversion_steps.h"

#include "job/job.h"
#include "steps/entity_steps.h"

namespace {

using C = StepCondition;

// Steps of later building stages get their function here when they join the library.
const ConversionStepRow kSteps[] = {
    {"1", u"Conversion Step 11", false, C::Always, "ZelReduceToBasicColors", {}},
    {"2", u"Conversion Step 11", false, C::Always, "ZelConvertTextStyles", {}},
    {"3", u"Conversion Step 11", false, C::Always, "ZelDeleteSpecialTexts", {}},
    {"4", u"Conversion Step 11", false, C::Always, "ZelExplodeBlockReferences", {}},
    {"5", u"Conversion Step 11", false, C::Always, "ZelRemoveJunkObjects", {}},
    {"6", u"Conversion Step 11", false, C::Always, "ZelSetHeaderVariables", {}},
    {"7", u"Conversion Step 11", false, C::Always, "ZelProcessDimensionBlocks", {}},
    {"8", u"Conversion Step 11", true, C::ExtrusionSwitch, "ZelConvertExtrusions", {}},
    {"9", u"Conversion Step 11", false, C::Always, "ZelConvertCurves(first pass)", {}},
    {"10", u"Conversion Step 1", false, C::Always, "ZelBindXrefs", {}},
    {"11", u"Conversion Step 2", false, C::Always, "ZelAttributesToTexts", {}},
    {"12", u"Conversion Step 11", false, C::PolylineOptionsOn, "ZelExplodeAllPolylines", {}},
    {"13", u"Conversion Step 3", false, C::BlocksBeforeCoordinates, "ZelExplodeModelSpaceBlocks", ZelExplodeModelSpaceBlocks},
    {"14", u"Conversion Step 4", false, C::BlocksBeforeCoordinates, "ZelExplodeAllBlocks", ZelExplodeAllBlocks},
    {"15", nullptr, false, C::CoordinatesChange, "ZelDimensionsToBlocks", {}},
    {"16", u"Conversion Step 4", false, C::Always, "ZelTransformCoordinates", {}},
    {"17", u"Conversion Step 5", false, C::Always, "ZelAssignTextStyle", {}},
    {"18", u"Conversion Step 6", false, C::Always, "ZelExplodeEntities", {}},
    {"19", u"Conversion Step 6", false, C::Always, "ZelConvertUmlautCodePage", {}},
    {"20", u"Conversion Step 6", false, C::ReadOptionFile, "ZelApplyRuleTables", {}},
    {"20'", u"Conversion Step 6", false, C::NoOptionFile, "ZelApplyLayerTable", {}},
    {"21", u"Conversion Step 3", false, C::BlocksAfterRules, "ZelExplodeModelSpaceBlocks", ZelExplodeModelSpaceBlocks},
    {"22", u"Conversion Step 4", false, C::BlocksAfterRules, "ZelExplodeAllBlocks", ZelExplodeAllBlocks},
    {"23", u"Conversion Step 7", false, C::Always, "ZelExplodeGroups", {}},
    {"24", u"Conversion Step 8", false, C::Always, "ZelDeleteEmptyTexts", {}},
    {"25", u"Conversion Step 9", false, C::Always, "ZelTranslateTexts", {}},
    {"26", u"Conversion Step 9", false, C::Always, "ZelModifyTexts", {}},
    {"27", u"Conversion Step 10", true, C::DimensionsNotYetRun, "ZelDimensionsToBlocks", {}},
    {"28", u"Conversion Step 11", false, C::Always, "ZelPurgePolylineSegments", {}},
    {"29", u"Conversion Step 11", false, C::Always, "ZelConvertCurves(second pass)", {}},
    {"30", u"Conversion Step 11", false, C::PolylineOptionsOff, "ZelExplodeAllPolylines", {}},
    {"31", u"Conversion Step 11", false, C::Always, "ZelBlockOperations", {}},
    {"32", u"Conversion Step 11", false, C::Always, "ZelPurgeDoubles", {}},
    {"33", u"Conversion Step 12", false, C::Always, "ZelGeneratePolylines", {}},
    {"34", u"Conversion Step 11", false, C::Always, "ZelCloseContours", {}},
    {"35", u"Conversion Step 13", false, C::Always, "ZelResolveByLayerInBlocks", {}},
    {"36", u"Conversion Step 14", false, C::Always, "ZelSetAllByLayer", {}},
    {"37", u"Conversion Step 15", false, C::Always, "ZelConvertColors", {}},
    {"38", u"Conversion Step 16", false, C::Always, "ZelDrawQRCode", {}},
    {"39", u"Conversion Step 17 (Line to Solid)", false, C::Always, "ZelLinesToSolids", {}},
    {"40", u"Conversion Step 20 (Watermark)", false, C::Watermark, "ZelSetWatermark", {}},
    {"41", u"Conversion Step 21 (Send Hatch toBack)", false, C::HatchesToBack, "ZelSendHatchesToBack", {}},
    {"42", u"Conversion Step 22 (RegApp)", false, C::RegisterApp, "ZelRegisterApplication", {}},
};

}  // namespace

std::span<const ConversionStepRow> conversionStepTable()
{
    return kSteps;
}

bool StepConditionHolds(const ZelTheigaConversion& j, StepCondition condition, bool dimensionsRan)
{
    switch (condition) {
    case C::Always:
        return true;
    case C::ExtrusionSwitch:
        return j.m_bTGK53_31;
    case C::PolylineOptionsOn:
        return j.m_bPolylineOptions;
    case C::PolylineOptionsOff:
        return !j.m_bPolylineOptions;
    case C::BlocksBeforeCoordinates:
        return !j.m_bTGK32_22;
    case C::BlocksAfterRules:
        return j.m_bTGK32_22;
    case C::CoordinatesChange:
        return (j.m_b04_ScaleXYZ && j.m_d04_ScaleXYZ != 0.0) || j.m_b04_MoveY || j.m_b04_MoveX ||
               j.m_b04_Rotate || j.m_b04_00;
    case C::ReadOptionFile:
        return j.m_bReadOptionFile;
    case C::NoOptionFile:
        return !j.m_bReadOptionFile;
    case C::DimensionsNotYetRun:
        return !dimensionsRan;
    case C::Watermark:
        return j.m_b11_Watermark;
    case C::HatchesToBack:
        return j.m_bHatchesToBack;
    case C::RegisterApp:
        return j.m_bRegisterApp;
    }
    return false;
}
