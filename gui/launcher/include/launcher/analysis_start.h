#pragma once
// The analysis start: one call of the start module with the map file in its analysis form; the
// results land in the temp folder and are taken over when a tools or table sheet opens.
#include <QStringList>

#include <optional>

#include "launcher/conversion_pass.h"

namespace launcher {

// Writes the analysis map for the chosen entries (unexpanded), calls the module and deletes the
// map. batchField: the batch flag from the document, none from the wizard. True when the
// module reported success; a map that cannot be written skips the call.
bool StartAnalysis(PassContext& context, const QStringList& chosen, std::optional<bool> batchField);

}  // namespace launcher
