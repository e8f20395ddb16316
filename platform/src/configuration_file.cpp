// The path of the user's configuration file.
#include "platform/configuration_file.h"

#include "platform/paths.h"

namespace platform {

QString configurationFile()
{
    const QString folder = tempFolder();
    return folder.isEmpty() ? QString() : joinPath(folder, QString::fromUtf16(kConfigurationFileName));
}

}  // namespace platform
