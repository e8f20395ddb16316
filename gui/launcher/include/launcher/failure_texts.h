#pragma once
// The words of the end summary of a conversion run for a drawing that was not converted: the
// start module's cause in the interface language, with the library's own messages, and every
// character a dialog cannot show as such (control characters, bytes that were no text) escaped.
#include <QString>

namespace launcher {

// Control characters and characters that are no printable text become "\xNN" or "\uNNNN";
// a line break becomes "\n", so the text stays on one line.
QString EscapeUnprintable(const QString& text);

// The reason for a drawing the module did not convert (cause: ZelRelayFailureCause), in German;
// the detail (the library's messages, or the module's reason) is appended, escaped.
QString FailureText(int cause, const QString& detail);

}  // namespace launcher
