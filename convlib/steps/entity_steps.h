#pragma once
// The conversion steps that change the drawing's entities. Each takes the job (its switches,
// texts, progress and failure flag) and the open drawing; a step whose switches are off does
// nothing and returns false. Failures are reported through the job's m_bFailed: a kit error
// with the drawing's name (not in silent jobs), a user break with its text.
class ZelTheigaConversion;
namespace kit {
class Database;
}

// Block references dissolved into their parts: those of the model space (m_bExplodeBlocks),
// and those of every block record but external references (m_bExplodeAllBlockRefs).
bool ZelExplodeModelSpaceBlocks(ZelTheigaConversion& job, kit::Database& db);
bool ZelExplodeAllBlocks(ZelTheigaConversion& job, kit::Database& db);
