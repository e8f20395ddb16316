#include "app/sheet_runner.h"

#include "app/document_runs.h"

bool RunSettingsSheet(const SheetRules& rules, SheetContext&, int, bool)
{
    // The pages of the sheets join the program with their library.
    ShowNotAvailable(QString::fromUtf8(rules.caption));
    return false;
}
