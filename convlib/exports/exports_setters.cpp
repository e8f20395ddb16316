// The exported setter functions: they store folders and settings for the next run function and
// show nothing. The job dialog empties the store when a job starts.
#include "exports/export_support.h"
#include "options/library_options.h"

using namespace exports;

namespace {

QString callerText(const char* text) { return TextFromAnsi(text); }
QString callerText(const char16_t* text) { return TextFromUnicode(text); }

// The translation settings, which the ANSI entity setter and the Unicode translation setter take
// in the same order; Ch is the caller's character type.
template <typename Ch>
void StoreTranslation(LibraryOptions& s, ZelSwitch translate, const Ch* translateFrom, const Ch* translateTo,
                      ZelSwitch opt1, const Ch* text1, ZelSwitch opt2, const Ch* text2, ZelSwitch opt3,
                      ZelSwitch opt4, ZelSwitch layerFilter, const Ch* layers, ZelSwitch opt5, const Ch* text5,
                      ZelSwitch opt6, const Ch* text6, ZelSwitch kind1, ZelSwitch kind2, ZelSwitch kind3,
                      ZelSwitch kind4, ZelSwitch kind5, ZelSwitch arialUnicode, ZelSwitch kind7, const Ch* text7,
                      const Ch* text8)
{
    s.g_bTranslate = on(translate);
    s.g_strTranslateFrom = callerText(translateFrom);
    s.g_strTranslateTo = callerText(translateTo);
    s.g_bTranslateOpt1 = on(opt1);
    s.g_strTranslateText1 = callerText(text1);
    s.g_bTranslateOpt2 = on(opt2);
    s.g_strTranslateText2 = callerText(text2);
    s.g_bTranslateOpt3 = on(opt3);
    s.g_bTranslateOpt4 = on(opt4);
    s.g_bTranslateLayerFilter = on(layerFilter);
    s.g_strTranslateLayers = callerText(layers);
    s.g_bTranslateOpt5 = on(opt5);
    s.g_strTranslateText5 = callerText(text5);
    s.g_bTranslateOpt6 = on(opt6);
    s.g_strTranslateText6 = callerText(text6);
    s.g_bTranslateKind1 = on(kind1);
    s.g_bTranslateKind2 = on(kind2);
    s.g_bTranslateKind3 = on(kind3);
    s.g_bTranslateKind4 = on(kind4);
    s.g_bTranslateKind5 = on(kind5);
    s.g_bTranslateArialUnicode = on(arialUnicode);
    s.g_bTranslateKind7 = on(kind7);
    s.g_strTranslateText7 = callerText(text7);
    s.g_strTranslateText8 = callerText(text8);
}

}  // namespace

extern "C" {

void ZelSetParameter(void)
{
}

void ZelSetParameterTarnwickX(const char* workFolder, const char* programFolder)
try {
    // Stored as given; the run functions complete them with the separator.
    store().g_strWorkFolder = TextFromAnsi(workFolder);
    store().g_strProgramFolder = TextFromAnsi(programFolder);
} catch (...) {
    // Nothing may cross the C boundary; the setting is simply not stored.
}

void ZelTheigaSetConvertEntities(
    ZelSwitch auditFile, ZelSwitch replaceFont, const char* replaceFontName,
    ZelSwitch splineToPoly, ZelSwitch ellipseToPoly, ZelSwitch explodeMTexts,
    ZelSwitch explodeLongMTextsOnly, ZelSwitch translate, const char* translateFrom,
    const char* translateTo, const char* programFolder, const char* workFolder,
    const char* protocolFolder, ZelSwitch opt1, const char* text1, ZelSwitch opt2,
    const char* text2, ZelSwitch opt3, ZelSwitch opt4, ZelSwitch layerFilter, const char* layers,
    ZelSwitch opt5, const char* text5, ZelSwitch opt6, const char* text6, ZelSwitch kind1,
    ZelSwitch kind2, ZelSwitch kind3, ZelSwitch kind4, ZelSwitch kind5, ZelSwitch arialUnicode,
    ZelSwitch kind7, const char* text7, const char* text8, ZelSwitch explodeAllBlockRefs,
    ZelSwitch convertSwitch10, ZelSwitch, ZelSwitch explodeGroups)
try {
    LibraryOptions& s = store();
    s.g_b01_AuditFile = on(auditFile);
    s.g_bReplaceFont = on(replaceFont);
    s.g_strReplaceFont = TextFromAnsi(replaceFontName);
    s.g_bSplineToPoly = on(splineToPoly);
    s.g_bEllipseToPoly = on(ellipseToPoly);
    s.g_bExplodeMTexts = on(explodeMTexts);
    s.g_bExplodeLongMTextsOnly = on(explodeLongMTextsOnly);
    StoreTranslation(s, translate, translateFrom, translateTo, opt1, text1, opt2, text2, opt3, opt4, layerFilter,
                     layers, opt5, text5, opt6, text6, kind1, kind2, kind3, kind4, kind5, arialUnicode, kind7,
                     text7, text8);
    // Folders are stored as given; the run functions complete them with the separator.
    s.g_strProgramFolder = TextFromAnsi(programFolder);
    s.g_strWorkFolder = TextFromAnsi(workFolder);
    s.g_strProtocolFolder = TextFromAnsi(protocolFolder);
    s.g_bExplodeAllBlockRefs = on(explodeAllBlockRefs);
    s.g_bConvertSwitch10 = on(convertSwitch10);
    s.g_bExplodeGroups = on(explodeGroups);
} catch (...) {
    // Nothing may cross the C boundary; the setting is simply not stored.
}

void ZelTheigaSetConvertEntitiesUnicode(
    ZelSwitch replaceFont, const char16_t* replaceFontName, ZelSwitch, ZelSwitch ellipseToPoly,
    ZelSwitch explodeMTexts, ZelSwitch explodeLongMTextsOnly, ZelSwitch explodeAllBlockRefs,
    ZelSwitch convertSwitch10, ZelSwitch, ZelSwitch explodeGroups, ZelSwitch bindXrefs,
    ZelSwitch explodeBlocks, ZelSwitch splineToPoly, ZelSwitch explodeProxies,
    ZelSwitch explodeRegions, ZelSwitch attribToText, ZelSwitch dimToBlock, ZelSwitch rgbToIndex)
try {
    LibraryOptions& s = store();
    s.g_bReplaceFont = on(replaceFont);
    s.g_strReplaceFont = TextFromUnicode(replaceFontName);
    s.g_bEllipseToPoly = on(ellipseToPoly);
    s.g_bExplodeMTexts = on(explodeMTexts);
    s.g_bExplodeLongMTextsOnly = on(explodeLongMTextsOnly);
    s.g_bExplodeAllBlockRefs = on(explodeAllBlockRefs);
    s.g_bConvertSwitch10 = on(convertSwitch10);
    s.g_bExplodeGroups = on(explodeGroups);
    s.g_bBindExternalRefs = on(bindXrefs);
    s.g_bExplodeBlocks = on(explodeBlocks);
    s.g_bSplineToPoly = on(splineToPoly);
    s.g_bExplodeProxies = on(explodeProxies);
    s.g_bExplodeRegions = on(explodeRegions);
    s.g_b01_AttribToText = on(attribToText);
    s.g_b01_DimToBlock = on(dimToBlock);
    s.g_bRGBToIndex = on(rgbToIndex);
} catch (...) {
    // Nothing may cross the C boundary; the setting is simply not stored.
}

void ZelTheigaSetPathsMultibyte(const char* programFolder, const char* workFolder,
                                const char* protocolFolder)
try {
    SetLibraryPaths(store(), TextFromAnsi(programFolder), TextFromAnsi(workFolder),
                    TextFromAnsi(protocolFolder));
} catch (...) {
    // Nothing may cross the C boundary; the setting is simply not stored.
}

void ZelTheigaSetPathsUnicode(const char16_t* programFolder, const char16_t* workFolder,
                              const char16_t* protocolFolder)
try {
    SetLibraryPaths(store(), TextFromUnicode(programFolder), TextFromUnicode(workFolder),
                    TextFromUnicode(protocolFolder));
} catch (...) {
    // Nothing may cross the C boundary; the setting is simply not stored.
}

void ZelTheigaSetTranslationUnicode(
    ZelSwitch translate, const char16_t* translateFrom, const char16_t* translateTo,
    ZelSwitch opt1, const char16_t* text1, ZelSwitch opt2, const char16_t* text2, ZelSwitch opt3,
    ZelSwitch opt4, ZelSwitch layerFilter, const char16_t* layers, ZelSwitch opt5,
    const char16_t* text5, ZelSwitch opt6, const char16_t* text6, ZelSwitch kind1,
    ZelSwitch kind2, ZelSwitch kind3, ZelSwitch kind4, ZelSwitch kind5, ZelSwitch arialUnicode,
    ZelSwitch kind7, const char16_t* text7, const char16_t* text8)
try {
    StoreTranslation(store(), translate, translateFrom, translateTo, opt1, text1, opt2, text2, opt3, opt4,
                     layerFilter, layers, opt5, text5, opt6, text6, kind1, kind2, kind3, kind4, kind5,
                     arialUnicode, kind7, text7, text8);
} catch (...) {
    // Nothing may cross the C boundary; the setting is simply not stored.
}

}  // extern "C"
