#pragma once
// CZel52Lista: the small list dialog that shows an analysis list (frozen, locked or switched-off
// layers, used polyline widths, used object heights).
#include <QDialog>
#include <QStringList>

#include <memory>

namespace Ui {
class CZel52Lista;
}

class CZel52Lista : public QDialog {
    Q_OBJECT
public:
    explicit CZel52Lista(QWidget* parent = nullptr);
    ~CZel52Lista() override;

    // Filled by the caller before the dialog runs.
    QStringList m_arrEntries;
    // 1 frozen, 2 locked, 3 switched-off layers, 4 polyline widths, 5 object heights; any other
    // kind keeps the caption "Dialog".
    int m_nListKind = 0;

    // The title of a list kind; empty for any other kind.
    static QString TitleOfKind(int kind);

    // Fills the list (sorted, duplicates kept, "< Die Liste ist leer >" for none) and the title.
    // exec() runs it first; tests and layout pictures may call it directly.
    void fill();
    int exec() override;

    // Shows a list modally, as every caller does.
    static void ShowList(QWidget* parent, const QStringList& entries, int kind);

private:
    std::unique_ptr<Ui::CZel52Lista> ui;
};
