#pragma once
// The cancel marker "norvane-2019-cancel.tmp" in the temp folder: the conversion library writes it
// with the first line "cancel" after a user break or a failed save.
#include <QString>

namespace launcher {

inline constexpr char16_t kCancelMarkerName[] = u"norvane-2019-cancel.tmp";

// True when the marker in tempFolder opens and its first line is exactly "cancel". The folder
// gets its trailing separator first (the caller's text is changed).
bool IsConversionCancelled(QString& tempFolder);

}  // namespace launcher
