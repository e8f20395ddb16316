#include "analysis/analysis_hooks.h"
#include "analysis/analysis.h"

#include "drivers/driver_hooks.h"

void AddAnalysisHooks(DriverHooks& hooks)
{
    // Each step works on the lists of its own run: nothing read later keeps them.
    hooks.analyseGeometry = [](ZelTheigaConversion& job, kit::Database& db) {
        ZelAnalysis(job).ZelAnalyseGeometry(db);
    };
    hooks.analyseStructure = [](ZelTheigaConversion& job, kit::Database& db) {
        ZelAnalysis(job).ZelAnalyseStructure(db);
    };
}
