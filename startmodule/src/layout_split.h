#pragma once
// Simplifier mode: each drawing of a conversion map made into temporary drawings that are then
// converted as drawings of their own. With layout extraction one per paper-space layout (what
// the layout shows, in model space), converted under the input's output name followed by the
// layout's name; with simplification the drawing (or each layout's) simplified down to basic
// objects, converted under the input's output name.
#include "startmodule/map_file.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace kit {
struct SimplifyOptions;
}

namespace relay {

// The mark the temporary drawings carry in their names; the output name is the temporary
// drawing's name without it.
inline constexpr char16_t kSplitTempMark[] = u"-norvane-temp2";
// The converted drawings of the split, one a line (the simplifier list is named by the map).
inline constexpr char16_t kSplitOutputListName[] = u"dwgsimplifirerout.map";

// A layout name as part of a file name: characters no file name may hold (separators, control
// characters, those Windows refuses) become "_"; a name of dots only or an empty one becomes
// "Layout".
QString layoutFileNamePart(const QString& layout);

struct SplitDrawing {
    qsizetype input = 0;  // the map input it comes from
    QString layout;  // empty for a drawing simplified whole
    QString temp;    // the temporary drawing
    QString output;  // the output name it is converted under
};

struct SplitPass {
    std::vector<SplitDrawing> drawings;  // in the map's order, each input's layouts in tab order
    // Per map input: why it gave no drawing (a ZelRelayFailureCause and a detail), cause 0 when
    // it gave drawings.
    std::vector<std::pair<qint32, QString>> failures;
    QStringList folders;  // the folders that hold the temporary drawings
};

// Splits every input of the map into its layouts below workFolder ("dwgsimplifirer-N/" for
// input N), each layout's drawing simplified when simplify is given. Layouts that show nothing
// give no drawing; an input without any layout that shows something fails. The temporary
// drawings are DXF of the input's version.
SplitPass splitIntoLayouts(const launcher::MapFile& map, const QString& workFolder,
                           const kit::SimplifyOptions* simplify = nullptr);

// Simplifies every input of the map into one temporary drawing below workFolder
// ("dwgsimplifirer-N/NAME-norvane-temp2.dxf" for input N, DXF of the input's version), converted
// under the input's output name.
SplitPass simplifyDrawings(const launcher::MapFile& map, const QString& workFolder,
                           const kit::SimplifyOptions& simplify);

// The map of the split drawings: the map with the temporary drawings as its inputs and their
// output names as its outputs.
launcher::MapFile splitMap(const launcher::MapFile& map, const SplitPass& split);

}  // namespace relay
