#pragma once
// The clean-up steps: curves simplified or everything else erased, empty texts and objects of
// switched-off or frozen layers erased, unused layers purged. Each takes the job and the open
// drawing, does nothing and returns false when its switches are off, and reports failures
// through the job's m_bFailed (a kit error with the drawing's name unless silent, a user break
// with its text).
class ZelTheigaConversion;
namespace kit {
class Database;
}

// First call (m_b14_DeleteNotCurves): every object that is not a curve, and every leader, is
// erased. Second call (m_b12_LineToPoint, m_b12_EllipseToCircle, m_b12_SplineToLines):
// zero-length lines become points (or just go, with m_bTGK56_1), closed ellipses whose axes
// differ by more than m_d12_EllToCirc_Tolerance percent become circles, splines get arcs and
// lines along their whole length. Both calls first purge the layers not in use.
bool ZelConvertCurves(ZelTheigaConversion& job, kit::Database& db, bool firstCall);

// TEXT without content and MTEXT with empty contents (m_b01_DelEmptyText), objects on
// switched-off layers (m_b01_Purge_Layer_Off) or frozen layers (m_b01_Purge_Layer_Frozen) are
// erased; the layers not in use are purged (m_b01_Purge_Layer, or when objects went with their
// layer).
bool ZelDeleteEmptyTexts(ZelTheigaConversion& job, kit::Database& db);
