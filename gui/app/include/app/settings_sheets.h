#pragma once
// The six settings sheets and the configuration sheet as data: which pages each shows, what
// every page gives back after OK (the rest of what it gets is context it only reads) and the
// rules each sheet applies after OK. The document's and the wizard's openers share them.
#include <QString>

#include <span>
#include <vector>

#include "settings/conversion_settings.h"

enum class SettingsSheet { Tables, Tools1, Tools2, Tools3, Tools4, Scripts };

struct SheetPage {
    const char* pageClass;
    int dialog;
    const char* tab;
    const char* inAndBack;  // key list (settings_copy.h)
};

// After OK, in order: take the keys from one page's values (a key two pages of the sheet show).
struct AfterOkRule {
    enum Kind { TakeFromPage } kind;
    const char* keys;
    int page;  // index in the sheet's pages
};

struct SheetRules {
    SettingsSheet sheet;
    const char* caption;
    int documentCommand;
    unsigned wizardModes;
    std::span<const SheetPage> pages;
    std::span<const AfterOkRule> afterOk;
};

const SheetRules& RulesOf(SettingsSheet sheet);

// The settings after OK: each page's "in and back" keys taken from that page's values (in page
// order, table rows with an empty old value dropped), then the sheet's after-OK rules. A page
// that is not in pageValues (null) gives nothing back.
SConversionSettings MergeSheetResult(const SheetRules& rules, const SConversionSettings& before,
                                     std::span<const SConversionSettings* const> pageValues);

// The Scripts sheet opens only with a script-capable CAD program connected.
bool ScriptsPreconditionMet(const SConversionSettings& s);
void ShowScriptsPreconditionMessage();
