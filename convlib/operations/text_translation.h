#pragma once
// The translation of a drawing's texts (conversion step 9): the selected texts, attribute values
// and layer names go to the translator in one walk, which leaves a placeholder in each; the
// translator's program translates them all at once; a second walk writes the translations back
// and may move the translated objects to a layer of their own. The number of characters sent is
// added to the counter file "ZelTempTranslationCount.tmp" of the work folder.
#include <QString>
#include <QStringList>

class ZelTheigaConversion;
namespace kit {
class Database;
}

// The name of our translation program in the program folder.
inline constexpr char16_t kTranslationProgramName[] = u"ZelTranslateAPI";
inline constexpr char16_t kTranslationCountFileName[] = u"ZelTempTranslationCount.tmp";

// Translates the texts the job's translation settings select (m_bTranslate and the settings
// after it). True when the step ran and the job has not failed; false when the switch is off or
// the step failed. When the answers do not match the texts the step fails and every text gets
// its original value back, so no placeholder stays in the drawing.
bool ZelTranslateTexts(ZelTheigaConversion& job, kit::Database& db);

// The entries of a layer filter text: the text itself when it holds no comma, else its
// comma-separated parts in lower case.
QStringList TranslationLayerFilterEntries(const QString& filter);
