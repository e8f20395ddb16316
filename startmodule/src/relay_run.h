#pragma once
// One call of the start module: the map file read, then each drawing it names converted (or
// analysed) by the conversion library, a failed drawing reported without stopping the others.
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace relay {

struct ConversionLibrary;

struct RunResult {
    bool ok = false;                      // every drawing done
    std::vector<unsigned char> outcomes;  // per input of the map: 1 done, 0 failed
    // Per input of a conversion map: the cause of its failure (0 when converted) and a detail.
    std::vector<std::pair<qint32, QString>> failures;
    // Per input of a conversion map: where it was saved (empty when it was not).
    QStringList saved;
};

// Carries out the map file. library null: the map cannot be carried out (loadError says why).
// progressLines: one line per drawing on standard error. window: a conversion shows the pass
// window, and its drawings go to worker processes.
RunResult runMap(const QString& mapPath, const ConversionLibrary* library,
                 const QString& loadError, bool progressLines, bool window = false);

}  // namespace relay
