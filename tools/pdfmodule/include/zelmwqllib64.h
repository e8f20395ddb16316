/* The PDF module ZelmWQLlib64: renders a drawing the conversion library handed over into the
 * PDF file the run asked for, with the PDF settings of the library option file. */
#ifndef ZELMWQLLIB64_H
#define ZELMWQLLIB64_H

#ifdef __cplusplus
extern "C" {
#else
#include <stdbool.h>
#include <uchar.h>
#endif

/* Results of ZelExtPDFtoDWG2019. */
enum {
    ZelPdfOk = 0,
    ZelPdfNoDrawing = 1,     /* the handed-over drawing cannot be read */
    ZelPdfCannotWrite = 2,   /* the PDF file cannot be written */
    ZelPdfBadArguments = 3,  /* a path argument is missing */
    ZelPdfFailed = 4         /* any other failure */
};

/* drawing: the temporary drawing; outputPath: the PDF to write (a path that does not end in
 * ".pdf" gets that ending); workFolder and programFolder: the library's folders; optionFile:
 * the library option file ZelTempOpt.op4 (missing: the defaults); mode30: the conversion ran
 * in job mode 30 (accepted, no effect on the output). Texts are UTF-16, null-terminated. The
 * result is one of the values above. Nothing is shown to the user. */
__attribute__((visibility("default"))) int ZelExtPDFtoDWG2019(const char16_t* drawing, const char16_t* outputPath,
                                                              const char16_t* workFolder,
                                                              const char16_t* programFolder,
                                                              const char16_t* optionFile, bool mode30);

#ifdef __cplusplus
}
#endif

#endif
