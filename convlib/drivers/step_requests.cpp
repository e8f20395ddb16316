/*
 * Answers, from the job's settings alone, whether a conversion step has work to do; the drawing is
 * not looked at. Nothing is cached, so an answer follows the switches as they stand at the moment
 * of the call. Apart from ruleTables, which opens the GUI option file, the predicates just read
 * members of the job. A switch that makes a step change the drawing must appear in that step's
 * predicate, or the driver would pass over a step it lacks without failing the run.
 */
#include "drivers/step_requests.h"

#include "job/job.h"
#include "options/gui_option_file.h"

namespace steprequest {

namespace {

// The switches of the GUI option file from which the rule engine builds rules.
const char* const kRuleSwitchKeys[] = {
    "[IDC_TGK31_1]", "[IDC_TGK31_2]", "[IDC_TGK31_3]", "[IDC_TGK31_4]", "[IDC_TGK31_5]",
    "[IDC_TGK31_6]", "[IDC_TGK31_7]", "[IDC_TGK31_8]", "[IDC_TGK31_9]", "[IDC_TGK35_11]",
    "[IDC_TGK35_13]", "[IDC_TGK35_21]", "[IDC_TGK36_1]", "[IDC_TGK36_2]", "[IDC_TGK37_11]",
    "[IDC_TGK37_12]", "[IDC_TGK37_13]", "[IDC_TGK37_21]", "[IDC_TGK37_22]", "[IDC_TGK37_23]",
    "[IDC_TGK41_11]", "[IDC_TGK41_12]", "[IDC_TGK52_1]", "[IDC_TGK52_2]", "[IDC_TGK52_3]",
    "[IDC_TGK56_1]", "[IDC_TGK56_2]", "[IDC_TGK56_4]", "[IDC_TGK56_5]", "[IDC_TGK56_6]",
    "[IDC_TGK56_7]", "[IDC_TGK56_8]", "[IDC_TGK56_9]",
};

// The conversion tables of the GUI option file whose rows become rules.
const char* const kRuleListKeys[] = {"[IDC_LBK71_LISTA]", "[IDC_LBK73_LISTA]"};

// Whether a list of the option file holds a row: a line after its key (found in any case) that
// is neither a comment nor the closing "@".
bool listHasRow(const QStringList& lines, const QString& key)
{
    // If the key is missing, i stops at the list's size and the next loop's ++i moves it past the
    // end, so that loop does not run and the result is false.
    qsizetype i = 0;
    while (i < lines.size() && lines[i].compare(key, Qt::CaseInsensitive) != 0)
        ++i;
    // The first line that qualifies settles the answer. A key followed by "; note" and "@" has no
    // row; without a closing "@" the search runs to the end of the file.
    for (++i; i < lines.size() && lines[i] != u"@"; ++i)
        if (!lines[i].startsWith(u';'))
            return true;
    return false;
}

}  // namespace

bool basicColors(const ZelTheigaConversion& j)
{
    return j.m_bTGK35_22;
}

// ruleTables calls this too, so a switch added here also asks for the rule step.
bool textStyleTable(const ZelTheigaConversion& j)
{
    return j.m_bTGK41_21 || j.m_bTGK41_31 || j.m_bTGK41_32;
}

bool specialTexts(const ZelTheigaConversion& j)
{
    return j.m_bTGK51_1 || j.m_bTGK51_2 || j.m_bTGK51_3;
}

bool distortedBlockReferences(const ZelTheigaConversion& j)
{
    return j.m_bTGK53_11 || j.m_bTGK53_12;
}

bool junkObjects(const ZelTheigaConversion& j)
{
    return j.m_bTGK54;
}

bool headerVariables(const ZelTheigaConversion& j)
{
    return j.m_bTGK61_1 || j.m_bTGK61_2 || j.m_bTGK61_3 || j.m_bTGK61_4 || j.m_bTGK61_5 ||
           j.m_bTGK61_6;
}

bool dimensionBlocks(const ZelTheigaConversion& j)
{
    return j.m_bTGK99;
}

// Takes the job just to fit the StepRequested pointer type of the step table.
bool always(const ZelTheigaConversion&)
{
    return true;
}

bool curvesFirstPass(const ZelTheigaConversion& j)
{
    return j.m_b14_DeleteNotCurves;
}

bool bindXrefs(const ZelTheigaConversion& j)
{
    return j.m_bBindExternalRefs;
}

bool attributesToTexts(const ZelTheigaConversion& j)
{
    return j.m_b01_AttribToText || j.m_bTGK67_11;
}

bool explodePolylines(const ZelTheigaConversion& j)
{
    return j.m_b05_PolyToLine;
}

bool explodeModelSpaceBlocks(const ZelTheigaConversion& j)
{
    return j.m_bExplodeBlocks;
}

bool explodeAllBlocks(const ZelTheigaConversion& j)
{
    return j.m_bExplodeAllBlockRefs;
}

// The driver's CoordinatesChange row switches m_bTGK56_11 on, so the answer can turn from false to
// true during a run.
bool dimensionsToBlocks(const ZelTheigaConversion& j)
{
    return j.m_bTGK56_11 || j.m_b01_DimToBlock;
}

// Wider than the CoordinatesChange condition, which names no move in Z: a job with just
// m_b04_MoveZ on gets true here.
bool transformCoordinates(const ZelTheigaConversion& j)
{
    return j.m_b04_MoveX || j.m_b04_MoveY || j.m_b04_MoveZ || j.m_b04_Rotate || j.m_b04_ScaleXYZ ||
           j.m_b04_00 || j.m_b04_z0 || j.m_b04_xy0;
}

bool assignTextStyle(const ZelTheigaConversion& j)
{
    return j.m_b08_stil || j.m_b08_stilstandard;
}

// One step serves all these kinds of entity, so a single switch is enough to ask for it.
bool explodeEntities(const ZelTheigaConversion& j)
{
    return j.m_bExplodeProxies || j.m_bExplodeRegions || j.m_b14_ExplodeWhipeOut ||
           j.m_b09_ExplodeLeader || j.m_b09_MlineToPoly || j.m_b09_PolyNetToSolid ||
           j.m_b02_ExplodeHatch || j.m_bExplodeMTexts || j.m_b16_ExplodeMText ||
           j.m_bSplineToPoly || j.m_bEllipseToPoly || j.m_b09_TraceToSolid ||
           j.m_b09_3DFaceToPoly || j.m_b09_3dPolyto2D || j.m_b09_SolidToPoly;
}

bool umlautCodePage(const ZelTheigaConversion& j)
{
    return j.m_b16_DOStoWIN;
}

bool ruleTables(const ZelTheigaConversion& j)
{
    // The text styles the text-style step makes leave rules for the rule step as well.
    if (textStyleTable(j))
        return true;
    // Opened on each call, and only after the text-style switches said no, so the file is read
    // just when it decides the answer.
    GuiOptionLookup file;
    // Without a readable option file there are no switches or tables to build rules from, so
    // nothing is asked for. m_bReadOptionFile is not consulted here.
    if (!file.open(j.m_strOptionFile))
        return false;
    for (const char* key : kRuleSwitchKeys)
        if (file.IsOptionSet(QString::fromLatin1(key)))
            return true;
    // A table counts only if it has a row; its key alone, or a key with nothing but comments, asks
    // for nothing.
    for (const char* key : kRuleListKeys)
        if (listHasRow(file.lines(), QString::fromLatin1(key)))
            return true;
    return false;
}

// No switch exists for this step: a filled list of old layer names is itself the request.
bool layerTable(const ZelTheigaConversion& j)
{
    return !j.m_arrLayerOld.isEmpty();
}

bool explodeGroups(const ZelTheigaConversion& j)
{
    return j.m_bExplodeGroups;
}

bool emptyTextsAndLayers(const ZelTheigaConversion& j)
{
    return j.m_b01_DelEmptyText || j.m_b01_Purge_Layer || j.m_b01_Purge_Layer_Off ||
           j.m_b01_Purge_Layer_Frozen;
}

bool translateTexts(const ZelTheigaConversion& j)
{
    return j.m_bTranslate;
}

// Just one of the two groups is read. With m_bReadOptionFile on, a job that sets only m_b08_moveX
// gets false.
bool modifyTexts(const ZelTheigaConversion& j)
{
    // The GUI option file's text page, or the library options' text settings.
    if (j.m_bReadOptionFile)
        return j.m_bTGK44_11 || j.m_bTGK44_12 || j.m_bTGK44_21 || j.m_bTGK44_22 || j.m_bTGK44_33 ||
               j.m_bKURSIVAUFNULL || j.m_bTEXTBREITEAUFNULL || j.m_bTGK44_35 || j.m_bTGK44_34;
    return j.m_b08_ScaleTextB || j.m_b08_ScaleTextH || j.m_b08_moveX || j.m_b08_moveY ||
           j.m_b08_ScaleText10;
}

bool purgePolylineSegments(const ZelTheigaConversion& j)
{
    return j.m_b02_CleanUpPoly;
}

bool curvesSecondPass(const ZelTheigaConversion& j)
{
    return j.m_b12_EllipseToCircle || j.m_b12_LineToPoint || j.m_b12_SplineToLines;
}

bool blockOperations(const ZelTheigaConversion& j)
{
    return j.m_bTGK32_31 || j.m_bTGK32_11 || j.m_bTGK56_10 || j.m_bTGK53_21;
}

bool purgeDoubles(const ZelTheigaConversion& j)
{
    return j.m_b07_ActivateDouble;
}

bool generatePolylines(const ZelTheigaConversion& j)
{
    return j.m_b05_LineToPoly;
}

bool closeContours(const ZelTheigaConversion& j)
{
    return j.m_b06_Kontur;
}

bool byLayerInBlocks(const ZelTheigaConversion& j)
{
    return j.m_b13_ByLayerNo;
}

bool setAllByLayer(const ZelTheigaConversion& j)
{
    return j.m_b13_ByLayerAll;
}

// The line-weight switches belong here as well, so a job that changes line weights and no colours
// still asks for the colour step.
bool convertColors(const ZelTheigaConversion& j)
{
    // The two ByLayer switches only let the colour step walk the drawing; they change nothing
    // in it, so they do not ask for it.
    return j.m_bRGBToIndex || j.m_b15_IndexToRGB || j.m_b15_ColorTable || j.m_b13_UniformColor ||
           j.m_bLineWeight0 || j.m_bLineWeightScale;
}

bool qrCode(const ZelTheigaConversion& j)
{
    return j.m_bQRCode;
}

// Both switches are needed: m_b10_SecCoor_Lines has no effect while m_b10_SecCoor is off.
bool linesToSolids(const ZelTheigaConversion& j)
{
    return j.m_b10_SecCoor && j.m_b10_SecCoor_Lines;
}

}  // namespace steprequest
