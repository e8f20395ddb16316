#pragma once
// The row editor of the text and special-character table: one row at a time as an old text
// (kind, bare text, optional font) and a new text (kind, bare text), with picks from the last
// text analysis and the character lists. OK composes the shown row in the bracket notation.
#include <QDialog>
#include <QStringList>

#include <memory>

namespace Ui {
class CZel91;
}
class CZel86List;
class QLabel;

class CZel91 : public QDialog {
    Q_OBJECT
public:
    explicit CZel91(QWidget* parent = nullptr);
    ~CZel91() override;

    // Copies of the page's rows, edited in place.
    QStringList m_arrOldTexts, m_arrNewTexts;
    int m_iCurrentRow = 0;
    int m_iLineNumber = 1;
    // The shown row: bare texts while shown, composed texts after OK.
    QString m_strOldText, m_strNewText, m_strFontName;
    int m_iFocusSide = 1;
    // Pick sources handed in by the page.
    QStringList m_arrSpecialChars;  // "($228)" ...
    QStringList m_arrFonts;
    quint8 m_byConfigSwitches = 0, m_byUmlautSwitches = 0, m_bySourceCodeSet = 1, m_byTargetCodeSet = 1;
    // Where the analysis files and the character lists lie.
    QString m_strTempFolder;
    QString m_strProgramFolder;

    // Turns the bare texts, kinds and font into the notation (compose) or splits the member text
    // into them.
    void ExchangeOldText(bool compose);
    void ExchangeNewText(bool compose);
    void GoToRow(int index);

    QString oldKind() const;
    QString newKind() const;

signals:
    // A pick list is about to be shown (tests answer it).
    void listOpening(CZel86List* list);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnInitDialog();
    void storeFields();
    void showFields();
    void updateRowButtons();
    void setOldKind(const QString& kind);
    void setNewKind(const QString& kind);
    void OnOldKindChanged();
    void OnNewKindChanged();
    void OnOK();
    bool runList(CZel86List& list);
    void OnAnalysisTexts(bool numbers);
    void OnSpecialCharacters();
    void OnCharacterList(int which);
    void OnFullUnicode();
    void OnFontList();
    void fillContext(int code);

    std::unique_ptr<Ui::CZel91> ui_;
    bool initialised_ = false;
};
