#pragma once
// The QR code: the module file another program encodes (read into the job, with the outline
// contours of form 1) and the step that draws it into the model space.
#include <QString>

class ZelTheigaConversion;
namespace kit {
class Database;
}

// Reads the QR module file into the job's QR members; false (after a message, also in silent
// jobs) when the file cannot be opened, the members then unchanged.
bool ReadQRCodeFile(ZelTheigaConversion& job, const QString& path);

// Builds m_arrQRLines and m_arrQRPolylines from the dark modules of m_arrQRSolids.
void BuildQRContours(ZelTheigaConversion& job);

// Draws the QR code of m_strQRCodeFile when m_bQRCode is set (false at once otherwise); true
// after drawing, also after an error, which the job's failure flag records.
bool ZelDrawQRCode(ZelTheigaConversion& job, kit::Database& db);
