#pragma once
// The prototype merge: the prototype drawing's LTSCALE, and as switched its text styles,
// linetypes and used layers, added to or written over those of the drawing; the result is the
// work file "ZelTemp-drawing-with-proto.dwg" that the driver converts in place of the input.
#include <QString>

class ZelTheigaConversion;

inline constexpr char16_t kMergedPrototypeName[] = u"ZelTemp-drawing-with-proto.dwg";

// Merges the saved copies; returns the work folder + "ZelTemp-drawing-with-proto.dwg", or an
// empty text when a copy yields no drawing. A kit error sets the failure flag silently; any
// other error shows "Operation aborted" and sets it.
QString ZelMergePrototype(ZelTheigaConversion& job, const QString& inputCopy, const QString& prototypeCopy,
                          const QString& workFolder);
