#pragma once
// The comparison operator button in front of each filter field of the property row editor:
// it shows the field's operator and moves to the next one at a click.
#include <QList>
#include <QPushButton>

#include <initializer_list>

enum BUTTONTYPES {
    BT_LESS_EQUAL = 0,     // "<=", mark "<"
    BT_GREATER_EQUAL = 1,  // ">=", mark ">"
    BT_EQUAL = 2,          // "=", no mark
    BT_SIMILAR = 3,        // "~", mark "~"
    BT_QUESTION = 4,       // "?"
    BT_STAR = 5,           // "*"
    BT_MINUS = 6,          // "-", mark "-"
    BT_END = 7,            // ends a list of operators
};

class CFunctionButton : public QPushButton {
    Q_OBJECT
public:
    explicit CFunctionButton(QWidget* parent = nullptr);

    // The operators the button cycles through, in order (a BT_END ends the list early).
    void SetTypes(std::initializer_list<BUTTONTYPES> types);
    void ShowType();
    // Moves to the last entry equal to type; stays when there is none.
    void SelectType(BUTTONTYPES type);
    void NextType();
    BUTTONTYPES CurrentType() const { return m_arrTypes.at(m_iPosition); }

    // The caption of an operator and the mark it puts in front of a value.
    static QString NameOf(BUTTONTYPES type);
    static QString MarkOf(BUTTONTYPES type);

private:
    QList<BUTTONTYPES> m_arrTypes{BT_EQUAL};
    int m_iPosition = 0;
};
