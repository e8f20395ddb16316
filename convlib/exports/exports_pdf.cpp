// The exported PDF functions: the DWG-to-PDF dialog and the PDF settings page.
#include "exports/caller_texts.h"
#include "exports/export_support.h"
#include "job/dwg_to_pdf_dialog.h"
#include "job/pdf_settings_page.h"

#include <cstring>
#include "platform/messages.h"

using namespace exports;

namespace {

// US Letter upright in millimetres: 11 x 25.4 = 279.4 high and 8.5 x 25.4 = 215.9 wide.
constexpr double kDefaultPaperHeight = 279.4;
constexpr double kDefaultPaperWidth = 215.9;

}  // namespace

extern "C" {

// Copies every named argument into a fresh dialog object, runs it modally and then reports the
// drawings that failed. The library's job is not used here except by the catch branch, which marks
// it failed. The try block spans the whole body, so an exception from a text conversion or from
// the dialog does not cross the C boundary.
int ZelExtDwgToPdf(const char* inputList, const char* outputList, int language, const char* workFolder,
                   const char* programFolder, ZelSwitch, const char* pdfVersion, const char* title,
                   const char* author, const char* keywords, ZelSwitch s1, ZelSwitch s2, ZelSwitch s3,
                   ZelSwitch s4, ZelSwitch s5, ZelSwitch s6, ZelSwitch s7, const char* subject,
                   const char* paperName, ZelSwitch landscape, double marginLeft, double marginRight,
                   double marginTop, double marginBottom, double paperHeight, double paperWidth,
                   const char* plotStylePath, const char* fontFolder, ZelSwitch m1, ZelSwitch m2,
                   ZelSwitch m3, ZelSwitch m4, ZelSwitch, ZelSwitch lineweightZero, ZelSwitch scaleText,
                   const char* textWidthFactor, ZelSwitch blackAndWhite)
try {
    ZelDlgDwgToPdf dlg;
    dlg.m_strInputList = TextFromAnsi(inputList);
    dlg.m_strOutputList = TextFromAnsi(outputList);
    dlg.m_nLanguage = language;
    dlg.m_strWorkFolder = TextFromAnsi(workFolder);
    dlg.m_strProgramFolder = TextFromAnsi(programFolder);
    dlg.m_strPdfVersion = TextFromAnsi(pdfVersion);
    dlg.m_strTitle = TextFromAnsi(title);
    dlg.m_strAuthor = TextFromAnsi(author);
    dlg.m_strKeywords = TextFromAnsi(keywords);
    // s1 to s7 get their meaning from this order. ZelExtDwgToPdfSettings pairs its own s1 to s7
    // with members of the same names in the same order, so a caller can pass the settings on
    // unchanged; change both places together.
    dlg.m_bEmbedFonts = s1, dlg.m_bOptimizeGeometry = s2, dlg.m_bShxAsGeometry = s3, dlg.m_bTtfAsGeometry = s4;
    dlg.m_bZoomExtents = s5, dlg.m_bPdfLayers = s6, dlg.m_bOffLayers = s7;
    dlg.m_strSubject = TextFromAnsi(subject);
    dlg.m_strPaper = TextFromAnsi(paperName);
    dlg.m_bLandscape = landscape;
    dlg.m_dMarginLeft = marginLeft, dlg.m_dMarginRight = marginRight;
    dlg.m_dMarginTop = marginTop, dlg.m_dMarginBottom = marginBottom;
    dlg.m_dPaperHeight = paperHeight, dlg.m_dPaperWidth = paperWidth;
    dlg.m_strCtbPath = TextFromAnsi(plotStylePath);
    dlg.m_strFontFolder = TextFromAnsi(fontFolder);
    // m1 to m4 match t1 to t4 of the settings function, while lineweightZero and scaleText match
    // its t6 and t7. Its t5, the viewer switch, has no counterpart here.
    dlg.m_bModelSpace = m1, dlg.m_bAllLayouts = m2, dlg.m_bCurrentLayout = m3, dlg.m_bAllLayoutsAndModel = m4;
    dlg.m_bLineweightZero = lineweightZero, dlg.m_bScaleTextWidth = scaleText;
    dlg.m_strTextWidthFactor = TextFromAnsi(textWidthFactor);
    dlg.m_bBlackWhite = blackAndWhite;
    // Blocks until the dialog ends; the failure list tested below is only meaningful after that.
    dlg.DoModal();
    // Drawings whose PDF could not be written are named, so no failure passes unseen.
    if (!dlg.m_arrFailures.isEmpty())
        platform::showMessage((language == 3 ? QStringLiteral("Diese PDF-Dateien konnten nicht geschrieben werden:\n")
                                             : QStringLiteral("These PDF files could not be written:\n")) +
                              dlg.m_arrFailures.join(u'\n'));
    // The result is 0 on both paths, so failed drawings reach the user through the message and not
    // through the return value.
    return 0;
} catch (...) {
    return failedRun(0);
}

// Every pointer except programFolder is both input and output: the values are read before the page
// opens and written back only when the user confirms it. The text buffers must therefore hold
// terminated text on entry as well as offer 1024 bytes for the answer. A null pointer reads as
// empty, off or 0 and is skipped when writing.
int ZelExtDwgToPdfSettings(char* pdfVersion, char* title, char* author, char* keywords, ZelSwitch* s1,
                           ZelSwitch* s2, ZelSwitch* s3, ZelSwitch* s4, ZelSwitch* s5, ZelSwitch* s6,
                           ZelSwitch* s7, char* subject, char* paperName, ZelSwitch* landscape,
                           double* marginLeft, double* marginRight, double* marginTop,
                           double* marginBottom, double* paperHeight, double* paperWidth,
                           char* plotStylePath, char* fontFolder, ZelSwitch* t1, ZelSwitch* t2,
                           ZelSwitch* t3, ZelSwitch* t4, ZelSwitch* t5, ZelSwitch* t6, ZelSwitch* t7,
                           char* textWidthFactor, int language, const char* programFolder,
                           ZelSwitch* blackAndWhite)
try {
    // A paper size of 0 in either direction becomes the default size, in the caller's
    // variables too, whatever the page's end.
    if (paperHeight && paperWidth && (*paperHeight == 0.0 || *paperWidth == 0.0)) {
        *paperHeight = kDefaultPaperHeight;
        *paperWidth = kDefaultPaperWidth;
    }
    // The size check above replaces both values together: 0 high by 300 wide is now 279.4 by
    // 215.9, not 279.4 by 300. It runs before the page is filled, so num(paperHeight) below picks
    // up the replaced value. With one of the two pointers null, neither value is touched.
    ZelDlgPdfDirect page;
    auto in = [](const char* t) { return TextFromAnsi(t); };
    auto flag = [](const ZelSwitch* b) { return b && *b; };
    auto num = [](const double* d) { return d ? *d : 0.0; };
    page.m_nLanguage = language;
    page.m_strProgramFolder = in(programFolder);
    page.m_strPdfVersion = in(pdfVersion);
    page.m_strTitle = in(title);
    page.m_strAuthor = in(author);
    page.m_strKeywords = in(keywords);
    // Pairs page members with the caller's pointers by index. The same two arrays serve the
    // reading here and the writing after the page closes, so one order covers both directions; a
    // new switch needs an entry in each array and a higher loop bound.
    bool* switches[] = {&page.m_bEmbedFonts, &page.m_bOptimizeGeometry, &page.m_bShxAsGeometry, &page.m_bTtfAsGeometry,
                        &page.m_bZoomExtents, &page.m_bPdfLayers, &page.m_bOffLayers};
    ZelSwitch* sIn[] = {s1, s2, s3, s4, s5, s6, s7};
    for (int i = 0; i < 7; ++i)
        *switches[i] = flag(sIn[i]);
    page.m_strSubject = in(subject);
    page.m_strPaper = in(paperName);
    page.m_bLandscape = flag(landscape);
    page.m_dMarginLeft = num(marginLeft);
    page.m_dMarginRight = num(marginRight);
    page.m_dMarginTop = num(marginTop);
    page.m_dMarginBottom = num(marginBottom);
    page.m_dPaperHeight = num(paperHeight);
    page.m_dPaperWidth = num(paperWidth);
    page.m_strCtbPath = in(plotStylePath);
    page.m_strFontFolder = in(fontFolder);
    // Same pairing for t1 to t7, again used in both directions.
    bool* tSwitches[] = {&page.m_bModelSpace, &page.m_bAllLayouts, &page.m_bCurrentLayout, &page.m_bAllLayoutsAndModel,
                         &page.m_bStartViewer, &page.m_bLineweightZero, &page.m_bScaleTextWidth};
    ZelSwitch* tIn[] = {t1, t2, t3, t4, t5, t6, t7};
    for (int i = 0; i < 7; ++i)
        *tSwitches[i] = flag(tIn[i]);
    page.m_strTextWidthFactor = in(textWidthFactor);
    page.m_bBlackWhite = flag(blackAndWhite);
    page.DoModal();
    // A cancelled page leaves the caller's variables as they were, apart from a default paper size
    // set above.
    if (!page.m_bConfirmed)
        return 0;
    auto out = [](char* buffer, const QString& text) {
        if (!buffer)
            return;
        QByteArray bytes = text.toUtf8().left(1023);
        // Never cut a character in two.
        while (!bytes.isEmpty() && (uchar(bytes.back()) & 0xC0) == 0x80)
            bytes.chop(1);
        if (!bytes.isEmpty() && (uchar(bytes.back()) & 0xC0) == 0xC0)
            bytes.chop(1);
        // At most 1023 bytes are copied, so the terminator lands at index 1023 or below and a
        // buffer of 1024 bytes is enough.
        memcpy(buffer, bytes.constData(), size_t(bytes.size()));
        buffer[bytes.size()] = '\0';
    };
    // Writes exactly 1 or 0: a switch passed in as 5 and left on comes back as 1.
    auto setFlag = [](ZelSwitch* b, bool v) {
        if (b)
            *b = v ? 1 : 0;
    };
    auto setNum = [](double* d, double v) {
        if (d)
            *d = v;
    };
    out(pdfVersion, page.m_strPdfVersion);
    out(title, page.m_strTitle);
    out(author, page.m_strAuthor);
    out(keywords, page.m_strKeywords);
    for (int i = 0; i < 7; ++i)
        setFlag(sIn[i], *switches[i]);
    out(subject, page.m_strSubject);
    out(paperName, page.m_strPaper);
    setFlag(landscape, page.m_bLandscape);
    setNum(marginLeft, page.m_dMarginLeft);
    setNum(marginRight, page.m_dMarginRight);
    setNum(marginTop, page.m_dMarginTop);
    setNum(marginBottom, page.m_dMarginBottom);
    setNum(paperHeight, page.m_dPaperHeight);
    setNum(paperWidth, page.m_dPaperWidth);
    out(plotStylePath, page.m_strCtbPath);
    out(fontFolder, page.m_strFontFolder);
    for (int i = 0; i < 7; ++i)
        setFlag(tIn[i], *tSwitches[i]);
    out(textWidthFactor, page.m_strTextWidthFactor);
    setFlag(blackAndWhite, page.m_bBlackWhite);
    // 1 tells the caller that the page was confirmed and the variables now hold its values.
    return 1;
} catch (...) {
    // The same 0 as for a cancelled page, but here the library's job is marked failed too.
    return failedRun(0);
}

}  // extern "C"
