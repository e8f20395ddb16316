#pragma once
// The built-in defaults of the settings record, by reset operation: which keys each reset gives
// back their default, which keys get theirs only when the document is constructed, and the
// defaults that are not empty, off or "none selected".
#include <span>

enum class ResetGroup { Manipulations, Tools, Scripts, Lists, RemainingSettings };

struct DefaultsRow {
    int page;
    ResetGroup group;
    // Keys without "[IDC_" and "]", separated by blanks.
    const char* keys;
    // Keys that get their default only at construction.
    const char* constructionOnly;
    // "KEY=value" pairs separated by ";" (a radio key "=1" is the selected one).
    const char* defaults;
};

std::span<const DefaultsRow> DefaultsTable();
