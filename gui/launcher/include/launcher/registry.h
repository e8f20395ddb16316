#pragma once
// Values of other programs in the profile store, read the way the registry was read: the
// current user's key first, then the machine's key (spelled "SOFTWARE").
#include <QString>

namespace launcher {

// The value's text, empty when absent; *currentUser is false only when the machine's key gave it.
QString ReadRegistryString(const QString& keyPath, const QString& valueName, bool* currentUser);

}  // namespace launcher
