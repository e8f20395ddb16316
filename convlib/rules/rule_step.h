#pragma once
// The rule step of the conversion driver (step 6 with an option file): it counts the drawing's
// objects, reads the rules and the text table from the job's option file, writes the
// layer-conversion report, applies every rule in list order to the layer table, the text-style
// table or the entities of all block records, releases the locks the rules set, and applies the
// text table to the drawing's texts and names.
class ZelTheigaConversion;
namespace kit {
class Database;
}

// The step; failures are left in the job's failure flag, a user break in its user-break flag.
void ZelApplyRuleTables(ZelTheigaConversion& job, kit::Database& db);
// The rule loop; 1 in every case.
int ConvertPropertiesByRules(ZelTheigaConversion& job, kit::Database& db);
// The job's thirteen object counters.
void CountDrawingObjects(ZelTheigaConversion& job, const kit::Database& db);
// The filter's text-height factor from the reference text (or height) of the text page.
void ComputeReferenceTextFactor(ZelTheigaConversion& job, kit::Database& db);
