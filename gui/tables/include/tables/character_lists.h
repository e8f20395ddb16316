// What the text row editor offers in its pick lists: the texts and numbers of the last text
// analysis, the special characters found and their context, and the character lists of the
// program's data folder (win_g.cas, acad_g.cas, unicode_g.cas).
#pragma once

#include <QString>
#include <QStringList>

namespace norvane::tables {

// The three character lists below the program folder.
enum class CharacterList { Windows, AutoCad, Unicode };
QString CharacterListPath(const QString& programFolder, CharacterList list);

// The entries of a character list: the lines that begin with the list's bracket group ("($228)",
// "(%%c)", "(\U+00E4)"). Lines that begin with "(" but carry no such group are counted in
// *malformed and left out. Lines not beginning with "(" are comments. Empty when the file
// cannot be opened (*opened false).
QStringList ReadCharacterList(const QString& path, CharacterList list, int* malformed = nullptr,
                              bool* opened = nullptr);

// A picked line of a character list: the kind and the bare text the editor takes. Unicode lines
// give the number (kind "UNICODE-Nummer") when asNumber is set, else the character itself.
struct CharacterPick {
    QString kind;
    QString text;
};
CharacterPick PickFromCharacterList(CharacterList list, const QString& line, bool asNumber);

// The lines of the text analysis "ZelTextAnalysis.temp" of one class: the numbers (second
// character a digit) or the texts.
QStringList ReadAnalysisTexts(const QString& path, bool numbers);
// A picked analysis line without its quotes; empty for a line of fewer than two characters.
QString AnalysisPickText(const QString& line);

// Code sets of the umlaut correction: 1 DOS, 2 Windows, 3 HP-Unix, 4 Apple.
// The codes of ä, Ä, ü, Ü, ö, Ö, ß in a code set (empty for another number).
QList<int> UmlautCodes(int codeSet);
// The code set a proposal name stands for ("DOS", "WINDOWS", "APPLE", "UNIX"; any case); 0 for
// any other name.
int CodeSetOfName(const QString& name);

// The items of the special-character pick: each entry "($228)" as "($228) - ä". When the
// special-character check of the configuration is on, the target correction off and the two
// code sets differ, the source set's umlaut codes are left out.
struct UmlautSettings {
    quint8 configurationSwitches = 0;  // bit 2: [IDC_TGK25_3]
    quint8 umlautSwitches = 0;         // bit 1: [IDC_TGK20_DESTIN]
    quint8 sourceCodeSet = 1, targetCodeSet = 1;
};
QStringList SpecialCharacterItems(const QStringList& entries, const UmlautSettings& settings);
// The code digits of a picked special-character line ("228" of "($228) - ä"); empty when the
// line carries none.
QString SpecialCharacterCode(const QString& line);
// The context texts of a special character in the result list "mar.14": groups of four lines,
// the character first, then three lines of two five-place numbers and a text.
QStringList ReadSpecialCharacterContext(const QString& path, int code);

}  // namespace norvane::tables
