#include "drivers/pdf_handoff.h"

#include "drivers/save_rules.h"
#include "job/job.h"
#include "options/library_option_file.h"
#include "zelmwqllib64.h"

int ZelHandOffToPdfModule(ZelTheigaConversion& job)
{
    // Only a drawing this run saved is handed off: a temporary drawing left by an earlier run
    // would give a PDF of the wrong drawing.
    if (!job.m_bHandOffDrawingSaved)
        return 0;
    const QString drawing = job.m_strWorkFolder + QString::fromUtf16(kTempPdfRasterDrawing);
    const QString output = job.m_strRequestedOutputFile;
    const QString optionFile = job.m_strWorkFolder + QString::fromUtf16(kLibraryOptionFileName);
    const int result = ZelExtPDFtoDWG2019(reinterpret_cast<const char16_t*>(drawing.utf16()), reinterpret_cast<const char16_t*>(output.utf16()), reinterpret_cast<const char16_t*>(job.m_strWorkFolder.utf16()),
                                          reinterpret_cast<const char16_t*>(job.m_strProgramPath.utf16()), reinterpret_cast<const char16_t*>(optionFile.utf16()), job.JobMode == 30);
    if (result != ZelPdfOk) {
        job.m_bFailed = true;
        if (!job.m_bSilent)
            job.ShowJobMessage(job.FixedText(u"Die PDF-Datei konnte nicht geschrieben werden: ",
                                             u"The PDF file could not be written: ") +
                               output);
    }
    return result;
}
