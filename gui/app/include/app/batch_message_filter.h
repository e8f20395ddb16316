#pragma once
// Keeps Qt's own chatter out of a batch run's standard error. Qt reports things about the
// environment and the platform plugin ("QStandardPaths: XDG_RUNTIME_DIR not set",
// "This plugin does not support propagateSizeHints()") as warnings; in a batch run the lines
// per drawing and the summary are the output people and scripts read, so only Qt's critical
// and fatal messages pass there. The filter is installed before the application object (which
// already warns) and told the mode once the command line is read: until then it holds the
// warnings back, then passes them on (interactive) or drops them (batch).
#include <QtGlobal>

namespace batchmessages {

// Installs the filter in front of the current message handler.
void Install();
// The logging rules a batch run hands to the programs it starts: their debug, info and warning
// messages stay quiet too, their critical ones pass.
inline constexpr char kQuietRules[] = "*.debug=false;*.info=false;*.warning=false";

// Decides the mode: batch drops the held and all later debug, info and warning messages and
// puts kQuietRules in front of QT_LOGGING_RULES for the programs the run starts; otherwise the
// held ones are passed on and the filter lets everything through from now on.
void SetBatch(bool batch);
// Removes the filter again (the handler before it is back).
void Uninstall();

}  // namespace batchmessages
