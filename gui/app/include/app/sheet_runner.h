#pragma once
// Runs one settings sheet on a settings record (the document's or the wizard's): builds its
// pages, copies the values in, shows it modally and, on OK, merges the pages' values back by the
// sheet's rules (settings_sheets.h).
#include <QWidget>

#include <memory>

#include "app/settings_sheets.h"
#include "app/wizard_copy.h"
#include "widgets/property_sheet.h"

enum class SheetOwner { Document, Wizard };

struct SheetContext {
    SConversionSettings& settings;
    AnalysisListArray& analysisLists;
    SheetOwner owner;
    QWidget* parent = nullptr;
};

// A settings sheet with its pages built and filled. The sheet owns its pages.
class SettingsSheetDialog : public PropertySheet {
    Q_OBJECT
public:
    // onePage: only the start page (the wizard's table buttons).
    SettingsSheetDialog(const SheetRules& rules, SheetContext& context, int startPage, bool onePage);
    ~SettingsSheetDialog() override;
    // After OK: the pages' values merged into the context's settings by the sheet's rules.
    void MergeBack();

private:
    struct Pages;
    const SheetRules& rules_;
    SheetContext& context_;
    std::unique_ptr<Pages> pages_;
};

// onePage: the wizard's table buttons show a sheet of the start page alone. True when the sheet
// closed with OK.
bool RunSettingsSheet(const SheetRules& rules, SheetContext& context, int startPage, bool onePage);
