// The target text of a run from the program options' version switches.
#include "launcher/target_text.h"

#include "settings/program_options.h"

namespace launcher {

QString GetTargetText(const settings::ProgramOptions& o)
{
    int number = 204;  // no version switch on ("[2010-g_b12_14]" has no rule of its own)
    if (o.g_b2000_2002)
        number = 2002;
    else if (o.g_b2004_2006)
        number = 2004;
    else if (o.g_b2007_2009)
        number = 2009;
    else if (o.g_b2010)
        number = 2010;
    else if (o.g_b2013 || o.g_b2018 || o.g_bOriginVersion)
        number = 2013;
    return (o.g_bDWG ? QStringLiteral("DWG ") : QStringLiteral("DXF ")) + QString::number(number);
}

}  // namespace launcher
