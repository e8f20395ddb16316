#pragma once
// ZelTranslateString: the texts of one drawing turned into translations by our translation
// program. The translation step registers every text it wants translated and writes the
// placeholder it gets back into the drawing; the translator then writes one request file with
// all texts, starts the program with an argument list and a time limit, and pairs the answers
// with the texts by their order. The step hands each placeholder back and gets the text to write.
//
// The service key never goes into the request file (its key parameter stays empty): the
// translation program takes the key from the user's secret store or its environment. Texts and
// language codes are percent-encoded in the request lines, so no text can break a line or the
// request form.
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

class ZelTranslateString {
public:
    struct _ersatz {
        bool changed = false;  // the translation differs from the text
        bool noLower = false;  // the trimmed text holds no lower-case letter
        bool noUpper = false;  // the trimmed text holds no upper-case letter
        QString placeholder;
        QString text;         // the normalised text as registered
        QString trimmed;      // without white space at its end: what is sent
        QString translation;  // the answer after the case adaptation
        QString spare;
    };

    ZelTranslateString();

    void SetProgramFile(const QString& path) { m_strProgramFile = path; }
    void SetRequestFile(const QString& path) { m_strRequestFile = path; }
    void SetAnswerPrefix(const QString& prefix) { m_strAnswerPrefix = prefix; }
    void SetSourceLanguage(const QString& code) { m_strSource = code; }
    void SetTargetLanguage(const QString& code) { m_strTarget = code; }
    // Kept for the run; never written anywhere.
    void SetServiceKey(const QString& key);
    // How long the program may take per request line (the whole run gets a minute more).
    void SetProgramTimePerRequest(int ms) { m_iTimePerRequestMs = ms; }

    void LoadAbbreviations(const QString& path);
    void LoadWordFile(bool on, const QString& path);
    void Reset();

    // True when the text is to be translated; it has then been replaced by its placeholder.
    bool RegisterText(QString& text);
    // Writes the request, runs the program, reads the answers; true when translations were read.
    // False without a message when nothing was registered; false after a message when the
    // answers are missing or their count does not match the texts (HasFailed then holds).
    bool RunTranslator();
    // True when the text is a known placeholder; it has then been replaced by the text to write.
    bool ReplacePlaceholder(QString& text) const;
    int GetCharacterCount() const { return m_nCharacters; }
    // The last run had texts to translate and did not get a matching answer for each.
    bool HasFailed() const { return m_bFailed; }

    // The steps of registration, public for their tests.
    QString NormalizeText(const QString& text);
    bool IsTranslatable(const QString& text);
    QString ApplyWordFile(const QString& text) const;
    static QString DecodeUnicodeEscapes(const QString& text);

    const QList<_ersatz>& entries() const { return m_arrEntries; }
    const QList<int>& textsPerRequestLine() const { return m_arrTextsPerLine; }

    // The service address the request lines name; our translation program sends them to the
    // address of its own setting.
    static QString PublicServiceAddress();

private:
    bool WriteRequestFile();
    bool ReadAnswers();
    QStringList ReadAnswerList(bool* found) const;
    void Fail(const QString& message);

    QString m_strProgramFile;
    QString m_strCurrentText;
    QString m_strPlaceholderFormat;
    QString m_strTarget;
    QString m_strSource;
    QString m_strRequestFile;
    QString m_strAnswerPrefix;
    bool m_bWordFile = false;
    QString m_strWordFile;
    QStringList m_arrWordSource;
    QStringList m_arrWordTarget;
    QStringList m_arrSeparators;
    bool m_bKeySet = false;
    QString m_strServiceKey;
    QStringList m_arrAbbreviations;
    QSet<QString> m_abbreviationSet;  // the same words, for the test of each text
    QStringList m_arrNoLetters;
    QStringList m_arrSingleOrAmpersand;
    QStringList m_arrAbbreviated;
    QList<_ersatz> m_arrEntries;
    QHash<QString, int> m_entryOfText;  // trimmed text -> entry
    QList<int> m_arrTextsPerLine;
    int m_nCharacters = 0;
    int m_nPlaceholder = -1;
    int m_iTimePerRequestMs = 30000;
    bool m_bFailed = false;
};
