/*
 * Renames those objects below a widget whose name is an underscore followed by digits only:
 * "_1285" becomes "1285", while other names stay as they are.
 */
#include "pages/control_ids.h"

#include <QWidget>

namespace pages {

void NameControlsByNumber(QWidget* widget)
{
    for (QObject* child : widget->findChildren<QObject*>()) {
        const QString name = child->objectName();
        if (name.size() < 2 || name.front() != u'_')
            continue;
        bool digits = true;
        for (qsizetype i = 1; i < name.size() && digits; ++i)
            digits = name[i].isDigit();
        if (digits)
            child->setObjectName(name.mid(1));
    }
}

}  // namespace pages
