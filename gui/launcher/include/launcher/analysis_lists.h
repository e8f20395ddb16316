#pragma once
// The analysis lists of the GUI program and their loader: an input analysis leaves the result
// lists "mar.1" to "mar.40" and the marker "mar.AreNewAnalizeData" in the temp folder; the next
// command that opens a tools or table sheet takes them over when the marker is there, and
// deletes the marker first, so the results are taken once.
#include <QString>
#include <QStringList>

#include <array>

// The analysis lists, in the order of the loader; three more that nothing fills follow. The
// document and the wizard each hold a set (AnalysisListSet).
enum AnalysisList {
    m_arrAnaLayerDef, m_arrAnaLayerDefRecords, m_arrAnaLayerUsed, m_arrAnaLayerOff,
    m_arrAnaLayerFrozen, m_arrAnaLayerLocked, m_arrAnaLtypeDef, m_arrAnaLtypeUsed,
    m_arrAnaLtypeDashes, m_arrAnaStyleDef, m_arrAnaStyleUsed, m_arrAnaFontUsed, m_arrAnaTxhUsed,
    m_arrAnaColorUsed, m_arrAnaWeightUsed, m_arrAnaPolyWeightUsed, m_arrAnaObjhUsed,
    m_arrAnaEntityUsed, m_arrAnaEntityCounter, m_arrAnaBlocksDef, m_arrAnaBlocksUsed,
    m_arrAnaCharUsed, m_arrAnaCharCodes, m_arrAnaAcadUsed, m_arrAnaMar4,
    kAnalysisListCount = 28,
};

using AnalysisListSet = std::array<QStringList, kAnalysisListCount>;

// The program-wide tables the loaders fill beside the lists: the defined layers of "mar.1", the
// used layers of "mar.7" and a flag per colour number 0..256 that "mar.6" names (entry 257 is
// never set).
inline constexpr int kAnaColorFlags = 258;
extern QStringList g_arrAnaLayerDef;
extern QStringList g_arrAnaLayerUsed;
extern std::array<quint8, kAnaColorFlags> g_bAnaColorUsed;

namespace launcher {

inline constexpr char16_t kAnalysisMarkerSuffix[] = u".AreNewAnalizeData";

// When tempFolder holds the marker: deletes it and reloads every list of the set (and the
// program-wide tables) from the result lists; returns true. Without the marker nothing changes
// and the result is false. A result list that cannot be opened leaves its list empty.
bool LoadNewAnalysisLists(const QString& tempFolder, AnalysisListSet& lists);

// The entries of single result lines, as the loader forms them.
QString AnalysisDigits(const QString& line);           // "0" to "9" only
QString AnalysisDigitsAndPoints(const QString& line);  // "0" to "9" and "."
QString AnalysisWeightEntry(const QString& line);      // labelled -1.00/-2.00/-3.00, else digits and points

}  // namespace launcher
