#pragma once
// Lines to solids as wide as their lineweight, hatches of the model space to the back of the
// draw order, the registered application "Drevan", and the width of a lineweight. (The scaling
// of lineweights is ScaleLineweight of steps/colour_helpers.h.)
class ZelTheigaConversion;
namespace kit {
class Database;
}

// The width in millimetres of a positive standard lineweight code (5 gives 0.05); 0.0 for every
// other code (0, ByLayer, ByBlock, default, codes outside the table).
double LineweightToWidth(int code);

// Continuous lines become filled solids as wide as their lineweight times
// "[g_str10_SecLineScale]" ("[g_b10_SecCoor]" and "[g_b10_SecCoor_Lines]"); Continuous polylines
// are exploded first unless "[g_b03_Trap_Set]" is set. A user break ends the step
// (UserBreakProperties); kit errors pass to the caller.
void ZelLinesToSolids(ZelTheigaConversion& job, kit::Database& db);

// The hatches of the model space drawn first (m_bHatchesToBack). True when nothing was moved
// (or the switch is off), false after the order changed.
bool ZelSendHatchesToBack(ZelTheigaConversion& job, kit::Database& db);

// Registers "Drevan" (m_bRegisterApp); false when the switch is off.
bool ZelRegisterApplication(ZelTheigaConversion& job, kit::Database& db);
