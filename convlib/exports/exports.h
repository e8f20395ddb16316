/* The exported functions of the conversion library ZelmVQT64-2019: its whole service to a host
 * that loads it (the start module, or any other program). ANSI forms take UTF-8 texts, Unicode
 * forms UTF-16 texts; a null text is an empty one. Switches are bytes: 0 off, anything else on.
 *
 * Run functions reset the library's one job, fill it from their arguments and the stored
 * settings, run it in the modal job dialog and return 1 for success and 0 for failure, except
 * ZelNorvaneConversionUnicode, which returns 1 for a failed and 0 for a successful job. Setter
 * functions store settings for the next run; the job dialog empties the store when it starts,
 * so a caller repeats the setters before every run. All functions run on the caller's thread and
 * are not re-entrant. */
#ifndef ZEL_CONVLIB_EXPORTS_H
#define ZEL_CONVLIB_EXPORTS_H

#ifdef __cplusplus
extern "C" {
#else
#include <uchar.h>
#endif

/* The library hides every other symbol; these keep default visibility. */
#define ZEL_EXPORT __attribute__((visibility("default")))

typedef unsigned char ZelSwitch;

/* 1: analyses a drawing (the input analysis with its preparation, or the prototype analysis). */
ZEL_EXPORT int ZelAnalyseUnicode(const char16_t* drawing, const char16_t* programFolder,
                                 const char16_t* workFolder, int language, int ignored,
                                 ZelSwitch prepare, ZelSwitch analyseInput,
                                 ZelSwitch analysePrototype);
/* 2, 3: converts (or analyses, switch b) one drawing with the GUI program's option file. */
ZEL_EXPORT int ZelNorvaneConversion(const char* optionFile, const char* inputDrawing,
                                    const char* programFolder, const char* workFolder,
                                    const char* outputFolder, int language, int ignored,
                                    ZelSwitch a, ZelSwitch b, ZelSwitch c, ZelSwitch d);
ZEL_EXPORT int ZelNorvaneConversionUnicode(const char16_t* optionFile,
                                           const char16_t* inputDrawing,
                                           const char16_t* programFolder,
                                           const char16_t* workFolder,
                                           const char16_t* outputFolder, int language,
                                           int ignored, ZelSwitch a, ZelSwitch b, ZelSwitch c,
                                           ZelSwitch d, ZelSwitch ignoredSwitch);
/* 4, 5: writes the AutoCAD scripts of the converted drawings listed in the work folder. */
ZEL_EXPORT int ZelNorvaneMakeAcadScripts(const char* optionFile, const char* ignoredText,
                                         const char* programFolder, const char* workFolder,
                                         const char* outputFolder, int ignored, ZelSwitch silent);
ZEL_EXPORT int ZelNorvaneMakeAcadScriptsUnicode(const char16_t* optionFile,
                                                const char16_t* ignoredText,
                                                const char16_t* programFolder,
                                                const char16_t* workFolder,
                                                const char16_t* outputFolder, int ignored,
                                                ZelSwitch silent);
/* 6: version conversion with the library option file ZelTempOpt.op4 of the work folder. */
ZEL_EXPORT int ZelConvertDwgToVersionUnicode2019(
    const char16_t* inputDrawing, const char16_t* outputDrawing, int version,
    const char16_t* kind, int language, ZelSwitch audit, const char16_t* ignoredText,
    ZelSwitch qrCode, const char16_t* qrCodeFile, const char16_t* workFolder,
    const char16_t* programFolder, ZelSwitch ignoredSwitch, const char16_t* watermark);
/* 7, 8, 14, 17, 18: version conversions with the stored folders and settings. */
ZEL_EXPORT int ZelConvertDwgToVersionX(const char* inputDrawing, const char* outputDrawing,
                                       int version, const char* kind, ZelSwitch english,
                                       int ignored, ZelSwitch audit, ZelSwitch bindXrefs,
                                       ZelSwitch explodeBlocks, ZelSwitch splineToPoly);
ZEL_EXPORT int ZelConvertDwgToVersionXXX(const char* inputDrawing, const char* outputDrawing,
                                         int version, const char* kind, ZelSwitch english,
                                         int language, ZelSwitch audit, ZelSwitch bindXrefs,
                                         ZelSwitch explodeBlocks, ZelSwitch splineToPoly,
                                         ZelSwitch explodeProxies, ZelSwitch explodeRegions,
                                         ZelSwitch polyToLine, ZelSwitch lineToPoly,
                                         double polyToLineValue, ZelSwitch usePolylineOptions);
/* 9: an audit needs a drawing, and this function takes none: it fails. */
ZEL_EXPORT int ZelExtDWGAudit(void);
/* 10, 11: the DWG-to-PDF dialog and the PDF settings page. Text buffers of function 11 hold at
 * least 1024 bytes; texts are written back cut to 1023 bytes and terminated. */
ZEL_EXPORT int ZelExtDwgToPdf(
    const char* inputList, const char* outputList, int language, const char* workFolder,
    const char* programFolder, ZelSwitch ignoredSwitch, const char* pdfVersion,
    const char* title, const char* author, const char* keywords, ZelSwitch s1, ZelSwitch s2,
    ZelSwitch s3, ZelSwitch s4, ZelSwitch s5, ZelSwitch s6, ZelSwitch s7, const char* subject,
    const char* paperName, ZelSwitch landscape, double marginLeft, double marginRight,
    double marginTop, double marginBottom, double paperHeight, double paperWidth,
    const char* plotStylePath, const char* fontFolder, ZelSwitch m1, ZelSwitch m2,
    ZelSwitch m3, ZelSwitch m4, ZelSwitch ignoredSwitch2, ZelSwitch s8, ZelSwitch s9,
    const char* textWidthFactor, ZelSwitch blackAndWhite);
ZEL_EXPORT int ZelExtDwgToPdfSettings(
    char* pdfVersion, char* title, char* author, char* keywords, ZelSwitch* s1, ZelSwitch* s2,
    ZelSwitch* s3, ZelSwitch* s4, ZelSwitch* s5, ZelSwitch* s6, ZelSwitch* s7, char* subject,
    char* paperName, ZelSwitch* landscape, double* marginLeft, double* marginRight,
    double* marginTop, double* marginBottom, double* paperHeight, double* paperWidth,
    char* plotStylePath, char* fontFolder, ZelSwitch* t1, ZelSwitch* t2, ZelSwitch* t3,
    ZelSwitch* t4, ZelSwitch* t5, ZelSwitch* t6, ZelSwitch* t7, char* textWidthFactor,
    int language, const char* programFolder, ZelSwitch* blackAndWhite);
/* 12, 13: CTB plot-style files. ZelExtReadCTB hands back the text form the read job wrote into
 * ctbText (capacity in UTF-16 units, terminator included; cut to fit and always terminated). */
ZEL_EXPORT int ZelExtReadCTB(const char16_t* plotStyleFile, const char16_t* programFolder,
                             const char16_t* workFolder, char16_t* ctbText, int ctbTextCapacity,
                             int language);
ZEL_EXPORT int ZelExtWriteCTB(const char16_t* plotStyleFile, const char16_t* programFolder,
                              const char16_t* workFolder, const char16_t* ctbText, int language,
                              ZelSwitch ctbOption);
ZEL_EXPORT int ZelFinalTheigaFunctions(const char* inputDrawing, const char* outputDrawing,
                                       int version, const char* kind, ZelSwitch english,
                                       int language, ZelSwitch audit, ZelSwitch bindXrefs,
                                       ZelSwitch explodeBlocks, ZelSwitch splineToPoly,
                                       ZelSwitch explodeProxies, ZelSwitch explodeRegions,
                                       ZelSwitch ignoredSwitch, ZelSwitch watermark,
                                       const char* watermarkText, ZelSwitch hatchesToBack,
                                       ZelSwitch registerApp);
/* 15: does nothing. */
ZEL_EXPORT void ZelSetParameter(void);
/* 16: stores the work folder and the program folder (note the order). */
ZEL_EXPORT void ZelSetParameterTarnwickX(const char* workFolder, const char* programFolder);
ZEL_EXPORT int ZelTheigaExplodeBlocks(const char* inputDrawing, const char* outputDrawing,
                                      int version, const char* kind, int language);
ZEL_EXPORT int ZelTheigaGoConvertEntities(const char* inputDrawing, const char* outputDrawing,
                                          int version, const char* kind, int language);
/* 19, 20, 23: store the entity-conversion and translation settings. */
ZEL_EXPORT void ZelTheigaSetConvertEntities(
    ZelSwitch auditFile, ZelSwitch replaceFont, const char* replaceFontName,
    ZelSwitch splineToPoly, ZelSwitch ellipseToPoly, ZelSwitch explodeMTexts,
    ZelSwitch explodeLongMTextsOnly, ZelSwitch translate, const char* translateFrom,
    const char* translateTo, const char* programFolder, const char* workFolder,
    const char* protocolFolder, ZelSwitch opt1, const char* text1, ZelSwitch opt2,
    const char* text2, ZelSwitch opt3, ZelSwitch opt4, ZelSwitch layerFilter,
    const char* layers, ZelSwitch opt5, const char* text5, ZelSwitch opt6, const char* text6,
    ZelSwitch kind1, ZelSwitch kind2, ZelSwitch kind3, ZelSwitch kind4, ZelSwitch kind5,
    ZelSwitch arialUnicode, ZelSwitch kind7, const char* text7, const char* text8,
    ZelSwitch explodeAllBlockRefs, ZelSwitch convertSwitch10, ZelSwitch ignoredSwitch,
    ZelSwitch explodeGroups);
ZEL_EXPORT void ZelTheigaSetConvertEntitiesUnicode(
    ZelSwitch replaceFont, const char16_t* replaceFontName, ZelSwitch ignoredSwitch,
    ZelSwitch ellipseToPoly, ZelSwitch explodeMTexts, ZelSwitch explodeLongMTextsOnly,
    ZelSwitch explodeAllBlockRefs, ZelSwitch convertSwitch10, ZelSwitch ignoredSwitch2,
    ZelSwitch explodeGroups, ZelSwitch bindXrefs, ZelSwitch explodeBlocks,
    ZelSwitch splineToPoly, ZelSwitch explodeProxies, ZelSwitch explodeRegions,
    ZelSwitch attribToText, ZelSwitch dimToBlock, ZelSwitch rgbToIndex);
/* 21, 22: the program, work and protocol folders. */
ZEL_EXPORT void ZelTheigaSetPathsMultibyte(const char* programFolder, const char* workFolder,
                                           const char* protocolFolder);
ZEL_EXPORT void ZelTheigaSetPathsUnicode(const char16_t* programFolder,
                                         const char16_t* workFolder,
                                         const char16_t* protocolFolder);
ZEL_EXPORT void ZelTheigaSetTranslationUnicode(
    ZelSwitch translate, const char16_t* translateFrom, const char16_t* translateTo,
    ZelSwitch opt1, const char16_t* text1, ZelSwitch opt2, const char16_t* text2,
    ZelSwitch opt3, ZelSwitch opt4, ZelSwitch layerFilter, const char16_t* layers,
    ZelSwitch opt5, const char16_t* text5, ZelSwitch opt6, const char16_t* text6,
    ZelSwitch kind1, ZelSwitch kind2, ZelSwitch kind3, ZelSwitch kind4, ZelSwitch kind5,
    ZelSwitch arialUnicode, ZelSwitch kind7, const char16_t* text7, const char16_t* text8);

#ifdef __cplusplus
}
#endif

#endif
