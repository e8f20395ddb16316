#pragma once
// CdxlTextTable: the text and special-character table of a conversion. It holds the rows of the
// GUI program's text table ("[IDC_LBK72_LISTA]": replacements of words, word parts, whole texts
// or single characters, each old value in brackets that choose how it matches) and a character
// map per kind of text that turns the German umlauts and "ß" from the code set of the drawing's
// source system into that of the target system. The job holds one table for the library's life;
// the rule step reads it from each drawing's option file, and the text-table application
// (text_table_application.cpp) applies it to texts and names.
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

// One row of one kind's list.
struct _TEXTTABLE {
    int m_iKind = 0;
    int m_iReserved = 0;
    bool m_bEnabled = true;
    QString m_strOld;  // with its brackets
    QString m_strNew;  // with its brackets
    bool m_bHasFont = false;
    QString m_strFont;  // the row applies only to texts of this font
};

class CdxlTextTable {
public:
    // Kinds of text: 0 texts, 1 attribute values, 2 attribute tags, 3 multiline texts, 4 none,
    // 5 dimension texts, 6 layer names, 7 linetype names, 8 text-style names, 9 block names.
    static constexpr int kKinds = 10;

    CdxlTextTable();

    // Empty lists, every kind inactive and unchanged, every map the identity.
    void Reset();
    // Fills the table from an option file (UTF-16). False, after the message "Error during
    // OPT-input!", when the file cannot be read; the table is then left as it was.
    bool ReadOptionFile(const QString& path);
    // The same from the lines of an option file (the first is the header).
    void ReadOptionLines(const QStringList& lines);

    bool HasEntries(int kind) const;
    bool IsMapModified(int kind) const;
    bool IsActive(int kind) const { return kind >= 0 && kind < kKinds && m_bActive[kind]; }
    // The text after the kind's rows (names also made fit by the symbol-name normaliser); the
    // font is that of the text (empty when none). An empty text for an inactive kind.
    QString ApplyTextTable(int kind, const QString& text, const QString& font) const;
    // The text after the kind's character map (names normalised as well); empty for an
    // inactive kind.
    QString ApplyCharacterMap(int kind, const QString& text) const;

    // Adds a row line ("(old) (new)") to every active kind; a line without ") (", "] (" or
    // "} (" is ignored.
    void AddEntryFromLine(const QString& line);
    // Activates the kinds of the switch (1..7), as the option file's "[IDC_TGK92_n]" does.
    void ActivateSwitch(int n);
    // The code-set conversion from one system to another (0 DOS, 1 Windows, 2 Apple, 3 HP-Unix).
    void ConvertCodeSet(int source, int target);
    // The system number of an option text: "DOS" 0, "Windows" 1, "Apple" 2, "HP-Unix" 3,
    // "Unbekannt" 1, anything else 0.
    static int SystemNumber(const QString& text);

    const QList<_TEXTTABLE>& Rows(int kind) const { return m_arrRows[kind]; }

private:
    static bool GetOptionSwitch(const QStringList& lines, const QString& key);
    static QString GetOptionText(const QStringList& lines, const QString& key);
    QString ApplyEntries(int kind, QString text, const QString& font) const;
    QString MapCharacters(int kind, const QString& text) const;
    static bool IsNameKind(int kind);

    int m_iReserved = 0;
    int m_iNameVersion = 14;
    bool m_bRead = false;
    bool m_bActive[kKinds] = {};
    bool m_bMapChanged[kKinds] = {};
    uint32_t m_arrMap[kKinds][256] = {};
    QList<_TEXTTABLE> m_arrRows[kKinds];
};
