// The comparison operator button in front of each filter field of the property row editor: it shows
// the field's operator and moves to the next one at a click.
#include "tables/cfunctionbutton.h"

namespace {

struct TypeText {
    const char* name;
    const char* mark;
};
constexpr TypeText kTypes[] = {{"<=", "<"}, {">=", ">"}, {"=", ""}, {"~", "~"}, {"?", ""}, {"*", ""}, {"-", "-"}};

}  // namespace

CFunctionButton::CFunctionButton(QWidget* parent) : QPushButton(parent) {}

void CFunctionButton::SetTypes(std::initializer_list<BUTTONTYPES> types)
{
    m_arrTypes.clear();
    for (BUTTONTYPES t : types) {
        if (t == BT_END)
            break;
        m_arrTypes.append(t);
    }
    if (m_arrTypes.isEmpty())
        m_arrTypes.append(BT_EQUAL);
    m_iPosition = qMin(m_iPosition, int(m_arrTypes.size()) - 1);
}

void CFunctionButton::ShowType() { setText(NameOf(CurrentType())); }

void CFunctionButton::SelectType(BUTTONTYPES type)
{
    for (int i = 0; i < m_arrTypes.size(); ++i)
        if (m_arrTypes[i] == type)
            m_iPosition = i;
    ShowType();
}

void CFunctionButton::NextType()
{
    m_iPosition = m_iPosition + 1 < m_arrTypes.size() ? m_iPosition + 1 : 0;
    ShowType();
}

QString CFunctionButton::NameOf(BUTTONTYPES type)
{
    return type >= 0 && type < BT_END ? QString::fromLatin1(kTypes[type].name) : QString();
}

QString CFunctionButton::MarkOf(BUTTONTYPES type)
{
    return type >= 0 && type < BT_END ? QString::fromLatin1(kTypes[type].mark) : QString();
}
