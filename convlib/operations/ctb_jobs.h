#pragma once
// The plot-style jobs of the job dispatcher: a CTB file written out as text for the caller, and
// a new CTB file made from the program's template with colour and lineweight changes.
#include <QList>
#include <QString>

class ZelTheigaConversion;
namespace kit {
class PlotStyleTable;
}

// Writes the styles of the CTB file m_strInputFile as "ZelTempCTBfile.txt" in the work folder
// and stores that path in m_strCtbText. 0 when the CTB file cannot be opened (the run fails),
// else 1 (also after an error, which the job's failure flag records).
int ZelReadCTB(ZelTheigaConversion& job);

// Saves the program folder's "ctb/acad.ctb", changed by ApplyCtbChanges, as m_strCtbText.
// False when the template cannot be opened (the run fails), else true.
bool ZelWriteCTB(ZelTheigaConversion& job);

// Applies the change list (read from changeList when m_bCtbWriteOption is set, else the option
// store's lists as they stand) to the table's styles. 0 when the change list cannot be opened.
int ApplyCtbChanges(ZelTheigaConversion& job, const QString& changeList, kit::PlotStyleTable& table,
                    const QList<double>& lineweights);

// The text file's name in the work folder.
inline constexpr char16_t kCtbTextFileName[] = u"ZelTempCTBfile.txt";
