#pragma once
// The general pick list of the row editors: a sorted list, an unsorted list, or a table of one
// Unicode range at a time. The caller hands in the items and reads the chosen line after OK.
#include <QDialog>
#include <QString>
#include <QStringList>

#include <memory>

class QListWidget;
class QListWidgetItem;
namespace Ui {
class CZel86List;
}

class CZel86List : public QDialog {
    Q_OBJECT
public:
    explicit CZel86List(QWidget* parent = nullptr);
    ~CZel86List() override;

    QStringList m_arrItems;        // in: the lines
    QString m_strResult;           // out: the chosen line
    int m_iMode = 0;               // in: the title (see TitleOfMode)
    bool m_bSortedList = true;     // in: the sorted list
    bool m_bUnicodeTable = false;  // in: the Unicode table (with m_bSortedList cleared)
    int m_iRange = 0;              // the Unicode range shown
    bool m_bAsNumber = false;      // out: "Als UNICODE Nummer"

    // The title of a mode; "Liste" for modes the table does not name.
    static QString TitleOfMode(int mode);
    // The Unicode ranges: first code, last code and name ("\U+00A1", "\U+00FF", "ASCII 2").
    struct Range {
        const char16_t* first;
        const char16_t* last;
        const char16_t* name;
    };
    static const Range& RangeAt(int index);
    static constexpr int kRangeCount = 12;
    // The items of one range: from an item holding the first code up to one holding the last.
    static QStringList ItemsOfRange(const QStringList& items, int range);

    void FillLists();
    QListWidget* shownList() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnInitDialog();
    void OnSelectionChanged();
    void OnDoubleClicked(QListWidgetItem* item);
    void OnOK();
    void OnAsNumber();

    std::unique_ptr<Ui::CZel86List> ui_;
    bool initialised_ = false;
};
