// Controls whose id is a number are named "c" + number in the Designer forms (a C++ member cannot
// be called "1053"); after setupUi this gives every such control its id as its object name
// ("1053"), so tests and code find it by the id.
#include "widgets/control_ids.h"

#include <QWidget>

namespace widgets {

void ApplyControlIds(QWidget* root)
{
    for (QObject* child : root->findChildren<QObject*>()) {
        const QString name = child->objectName();
        if (name.size() < 2 || name.at(0) != u'c')
            continue;
        bool digits = true;
        for (qsizetype i = 1; i < name.size() && digits; ++i)
            digits = name.at(i).isDigit();
        if (digits)
            child->setObjectName(name.mid(1));
    }
}

}  // namespace widgets
