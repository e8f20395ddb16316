#pragma once
// The hand-off to the PDF module: after a conversion that saved the temporary drawing for it,
// the module ZelmWQLlib64 renders that drawing into the PDF the run asked for.
class ZelTheigaConversion;

// Calls ZelExtPDFtoDWG2019 with the temporary drawing, the requested output path, the work and
// program folders, the library option file and the job-mode-30 flag, and returns its result.
// A run that saved no temporary drawing (a DWG or DXF output) hands nothing off and gives 0. A
// PDF the module could not write fails the job with a message.
int ZelHandOffToPdfModule(ZelTheigaConversion& job);
