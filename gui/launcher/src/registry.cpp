// Values of other programs in the profile store, read the way the registry was read: the current
// user's key first, then the machine's key (spelled "SOFTWARE").
#include "launcher/registry.h"

#include "platform/profile.h"

namespace launcher {

QString ReadRegistryString(const QString& keyPath, const QString& valueName, bool* currentUser)
{
    *currentUser = true;
    if (auto value = platform::lookupForeignValue(keyPath, valueName))
        return *value;
    QString machineKey = keyPath;
    machineKey.replace(QStringLiteral("Software"), QStringLiteral("SOFTWARE"));
    // The profile store holds one tree for both hives; the machine form spells "SOFTWARE".
    if (auto value = platform::lookupForeignValue(machineKey, valueName)) {
        *currentUser = false;
        return *value;
    }
    return QString();
}

}  // namespace launcher
