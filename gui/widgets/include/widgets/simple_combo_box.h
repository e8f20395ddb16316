#pragma once
// CSimpleComboBox: a "simple" combo box, an edit field with its list always open below it (no
// drop-down button, no pop-up). With listRows 0 only the edit field shows; the up and down keys
// still step through the entries. Everything else is QComboBox: entries, current index, edit
// text and the activated signals, which a click into the list sends like a pick from a pop-up.
#include <QComboBox>

class QListView;

class CSimpleComboBox : public QComboBox {
    Q_OBJECT
    Q_PROPERTY(int listRows READ listRows WRITE setListRows)
public:
    explicit CSimpleComboBox(QWidget* parent = nullptr);

    int listRows() const { return listRows_; }
    void setListRows(int rows);
    QListView* list() const { return list_; }

    void showPopup() override {}
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int editHeight() const;
    int listHeight() const;
    void placeChildren();

    QListView* list_ = nullptr;
    int listRows_ = 6;
};
