#pragma once
// Clean-up steps on the opened drawing: texts without content or of a chosen style or font
// erased, model-space objects outside a field erased, and block references that are scaled
// non-uniformly or mirrored exploded into plain geometry.
class ZelTheigaConversion;
namespace kit {
class Database;
}

// TEXT (attribute definitions included) and MTEXT of every block record: erased when empty
// ([IDC_TGK51_1]: blanks and underscores only), of the style [IDC_CL1K51_1] ([IDC_TGK51_2]) or
// of a style using the font file [IDC_CL1K51_2] ([IDC_TGK51_3]). Ends with UserBreakProperties
// when the user breaks.
void ZelDeleteSpecialTexts(ZelTheigaConversion& job, kit::Database& db);
// Model-space entities wholly left, right, below or above the field, or reaching beyond it on
// all four sides, are erased ([IDC_TGK54]).
void ZelRemoveJunkObjects(ZelTheigaConversion& job, kit::Database& db);
// Block references whose |x| and |y| scales differ ([IDC_TGK53_11]) or with a negative scale
// ([IDC_TGK53_12]) are exploded in every block record but external references.
void ZelExplodeBlockReferences(ZelTheigaConversion& job, kit::Database& db);
