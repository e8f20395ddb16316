#pragma once
// Puts the drawing analysis into the analysis driver's hooks.
struct DriverHooks;

void AddAnalysisHooks(DriverHooks& hooks);
