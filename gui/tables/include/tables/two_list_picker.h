#pragma once
// The pick lists with an upper list (what the analysis found) and a lower list (what the
// prototype holds): the entry selected last is the result. A list the caller filled with the
// single line "<keine Analysewerte vorhanden>" carries its empty flag and never gives that line.
#include <QDialog>
#include <QString>
#include <QStringList>

class QListWidget;

// The line a pick list shows in place of an empty list of analysis values.
inline constexpr char16_t kNoAnalysisValues[] = u"<keine Analysewerte vorhanden>";

class TwoListPicker : public QDialog {
    Q_OBJECT
public:
    QString m_strResult;
    QStringList m_arrUpperNames, m_arrLowerNames;
    int m_iUpperEmpty = 0, m_iLowerEmpty = 0;
    bool m_bUpperChosen = false;

    QListWidget* upperList() const { return upper_; }
    QListWidget* lowerList() const { return lower_; }

protected:
    explicit TwoListPicker(QWidget* parent = nullptr);
    // Binds the two lists (after setupUi) and the OK button.
    void bindLists(QListWidget* upper, QListWidget* lower, QWidget* okButton);
    // Fills the lists (after the definitions were handed to their classes).
    void fillLists();
    // Result "value" and close with OK: the placeholder buttons.
    void closeWith(const QString& value);
    void showEvent(QShowEvent* event) override;
    virtual void OnInitDialog() { fillLists(); }

private:
    void OnOK();
    QListWidget* upper_ = nullptr;
    QListWidget* lower_ = nullptr;
    bool initialised_ = false;
};
