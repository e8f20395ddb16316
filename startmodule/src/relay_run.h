#pragma once
// One call of the start module: the map file read, then each drawing it names converted (or
// analysed) by the conversion library, a failed drawing reported without stopping the others.
#include <QString>

#include <vector>

namespace relay {

struct ConversionLibrary;

struct RunResult {
    bool ok = false;                      // every drawing done
    std::vector<unsigned char> outcomes;  // per input of the map: 1 done, 0 failed
};

// Carries out the map file. library null: the map cannot be carried out (loadError says why).
// progressLines: one line per drawing on standard error.
RunResult runMap(const QString& mapPath, const ConversionLibrary* library,
                 const QString& loadError, bool progressLines);

}  // namespace relay
