// The call of the start module: one blocking call per pass with the map file's path.
#include "launcher/start_module_call.h"

#include "startmodule/start_module.h"

#include <algorithm>
#include <string>

namespace launcher {

// Makes one conversion call to the start module and gathers what it reports into a ModuleResult.
// The caller text built here goes along with the map path. After the call the module is asked for
// the outcomes and then for the failure of each index, so these queries must follow the conversion
// they describe.
QString StartModuleCallerText()
{
    // 97 characters: the program, its version and its role, padded with blanks.
    return QStringLiteral("Norvane 2020 Power Konverter - GUI program - conversion pass").leftJustified(97, u' ');
}

ModuleResult CallStartModule(const QString& mapPath, bool batch)
{
    // The named string keeps the buffer behind utf16() alive during the call.
    const QString caller = StartModuleCallerText();
    ModuleResult result;
    result.success = ZelDwgRelayStartConversionODA(reinterpret_cast<const char16_t*>(mapPath.utf16()),
                                                   reinterpret_cast<const char16_t*>(caller.utf16()),
                                                   batch ? 1 : 0, 0) == 1;
    unsigned char probe = 0;
    // A first query with size 0 gets the count, the second fills a buffer of that size. With a
    // count of 0 or less the lists get no entries.
    const int count = ZelDwgRelayLastOutcomes(&probe, 0);
    if (count > 0) {
        std::vector<unsigned char> outcomes(size_t(count), 0);
        ZelDwgRelayLastOutcomes(outcomes.data(), count);
        // Both lists grow together, so an index means the same drawing in each: outcomes 1, 0, 2
        // give success true, false, false and not reached false, false, true.
        for (unsigned char outcome : outcomes) {
            result.outcomes.push_back(outcome == 1);
            result.notReached.push_back(outcome == 2);
        }
        // An entry is added for successful indexes too, which keeps failures aligned with the
        // outcomes.
        for (int i = 0; i < count; ++i) {
            int cause = 0;
            const int length = ZelDwgRelayLastFailure(i, &cause, nullptr, 0);
            std::u16string detail(size_t(std::max(length, 0)), u'\0');
            ZelDwgRelayLastFailure(i, &cause, detail.data(), length);
            result.failures.push_back({cause, QString::fromStdU16String(detail)});
        }
    }
    return result;
}

}  // namespace launcher
