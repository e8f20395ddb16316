#pragma once
// The prototype drawing's linetype scale, linetype definitions and used layers copied into the
// drawing being converted.
class ZelTheigaConversion;
namespace kit {
class Database;
}

// Audits both drawings (errors fixed), sets the drawing's LTSCALE to the prototype's, replaces
// or adds every linetype of the prototype dash by dash (shape and text dashes refer to the
// drawing's text style of the same name, else to STANDARD), and gives every layer the prototype
// uses the prototype's colour, states, lineweight and linetype (adding the layer when missing);
// then audits the drawing again. Layers and linetypes the prototype lacks, and text styles, stay
// as they are. True when it ran to its end; after a failure m_bFailed is set, what was copied
// stays, and the result is false: a kit error shows its description (not in silent jobs), any
// other exception, a user break too, shows "Operation Prototype aborted" (also in silent jobs).
bool ZelApplyPrototype(ZelTheigaConversion& job, kit::Database& prototype, kit::Database& db);
