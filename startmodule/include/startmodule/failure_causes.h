/* Why the start module did not convert a drawing: the cause it reports for each input of its
 * last call (ZelDwgRelayLastFailure), which the calling program words in its own language. */
#ifndef ZEL_START_MODULE_FAILURE_CAUSES_H
#define ZEL_START_MODULE_FAILURE_CAUSES_H

enum ZelRelayFailureCause {
    ZelRelayConverted = 0,          /* not a failure */
    ZelRelayInputMissing = 1,       /* the input file does not exist */
    ZelRelayNotADwgDrawing = 2,     /* a .dwg file whose first bytes are no DWG version mark */
    ZelRelayOutputFolderMissing = 3,
    ZelRelayOutputIsInput = 4,      /* the output name is an input of the same run */
    ZelRelayLibraryFailed = 5,      /* the library failed the drawing; the detail holds its messages */
    ZelRelayNothingSaved = 6,
    ZelRelayNotRenamed = 7,         /* the saved drawing could not take the map's output name */
    ZelRelayCancelled = 8,          /* the pass was cancelled before the drawing */
    ZelRelayProcessEnded = 9,       /* the worker process ended while converting it */
    ZelRelayOtherFailure = 10,      /* the detail says why */
    ZelRelayNoLayout = 11,          /* layout extraction: no layout of the drawing shows anything */
    ZelRelayNotSplit = 12           /* layout extraction: the drawing could not be split; the detail says why */
};

#endif
