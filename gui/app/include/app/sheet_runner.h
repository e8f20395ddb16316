#pragma once
// Runs one settings sheet on a settings record (the document's or the wizard's): builds its
// pages, copies the values in, shows it modally and, on OK, merges the pages' values back by the
// sheet's rules (settings_sheets.h).
#include <QWidget>

#include "app/settings_sheets.h"
#include "app/wizard_copy.h"

enum class SheetOwner { Document, Wizard };

struct SheetContext {
    SConversionSettings& settings;
    AnalysisListArray& analysisLists;
    SheetOwner owner;
    QWidget* parent = nullptr;
};

// onePage: the wizard's table buttons show a sheet of the start page alone. True when the sheet
// closed with OK.
bool RunSettingsSheet(const SheetRules& rules, SheetContext& context, int startPage, bool onePage);
