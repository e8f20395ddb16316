#pragma once
// Steps on block definitions and block references: block origins moved to the centres of their
// blocks (references compensated, so nothing moves on the drawing), and the block operations:
// every block inserted once at the origin, block names renumbered, Z scale set to the X scale,
// multiple references split into single references.
class ZelTheigaConversion;
namespace kit {
class Database;
}

// [IDC_TGK99]: the origin of every block record but the dimension blocks ("*D...") moves to the
// centre of the block's extents (its Z kept); every reference of a moved block moves by the
// offset turned and scaled as the reference places its block.
void ZelCenterBlockInsertionPoints(ZelTheigaConversion& job, kit::Database& db);
// [IDC_TGK32_31] reference at the origin of model space for every block, [IDC_TGK53_21] block
// names 1, 2, 3 ..., [IDC_TGK32_11] Z scale = X scale, [IDC_TGK56_10] multiple references to
// single references.
void ZelBlockOperations(ZelTheigaConversion& job, kit::Database& db);
