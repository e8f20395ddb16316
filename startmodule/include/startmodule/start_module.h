/* The start module ZelmTRMmodule64-2019: carries out what a map file describes (a conversion, an
 * analysis or a prototype analysis) by loading the conversion library ZelmVQT64-2019 from the
 * program folder (the module's own folder) and driving its exported functions drawing by
 * drawing, with the map's temp folder as the library's work folder.
 *
 * Wide texts are UTF-16 (const char16_t*), read up to their terminator and at most 1024
 * characters (the callers' buffers). The call runs on the caller's thread and returns when the
 * work is done; it is not re-entrant. When the host has no QApplication the module creates one
 * for the call (on the offscreen platform when there is no display). */
#ifndef ZEL_START_MODULE_H
#define ZEL_START_MODULE_H

#ifdef __cplusplus
extern "C" {
#else
#include <uchar.h>
#endif

#define ZEL_RELAY_EXPORT __attribute__((visibility("default")))

/* Carries out the map file mapPath. callerText identifies the calling program (any text);
 * batch is the batch flag (1 or 0): in batch mode, and whenever there is no display, one line
 * per drawing goes to standard error ("converted IN -> OUT", "FAILED IN: reason"); ignored is
 * always 0. Outside batch mode a conversion shows one progress window for the pass (drawing n of
 * N, the step, Cancel), and its drawings go to worker processes, which show no windows.
 * Returns 1 when every drawing of the map was converted (or analysed), 0 when the map file is
 * missing or malformed, the conversion library cannot be loaded, or any drawing failed. A
 * failed drawing does not stop the others.
 *
 * The drawings of a conversion or an analysis are shared out to worker processes (the setting
 * "ConversionProcesses" of the profile's section "Settings", default the number of cores); the
 * files left in the temp folder are those one process handling them in order leaves. A cancel
 * marker ("norvane-2019-cancel.tmp", first line "cancel") written into the temp folder during
 * a conversion stops it: the drawings being converted are finished, the others count as failed. */
ZEL_RELAY_EXPORT int ZelDwgRelayStartConversionODA(const char16_t* mapPath,
                                                   const char16_t* callerText,
                                                   unsigned char batch, unsigned char ignored);

/* The outcome of each input of the last call, in the order of the map's inputs (field 15):
 * 1 converted (analysed), 0 failed or not done, 2 not reached because the pass was cancelled
 * before it. Writes at most capacity outcomes and returns
 * the number of inputs of the last call (0 before the first call, and after a call whose map
 * could not be read). */
ZEL_RELAY_EXPORT int ZelDwgRelayLastOutcomes(unsigned char* outcomes, int capacity);

/* Why input index of the last call was not converted: *cause gets a ZelRelayFailureCause
 * (failure_causes.h; ZelRelayConverted for a converted input or an index out of range) and
 * detail at most capacity characters of a text that goes with it (the library's messages, or a
 * reason in English), not terminated. Returns the length of the whole detail. */
ZEL_RELAY_EXPORT int ZelDwgRelayLastFailure(int index, int* cause, char16_t* detail, int capacity);

#ifdef __cplusplus
}
#endif

#endif
