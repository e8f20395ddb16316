/*
 * Renames each descendant whose object name starts with "id_", so "id_1058" becomes "1058".
 */
#include "app/dialog_ids.h"

#include <QWidget>

void ApplyNumericIds(QWidget* root)
{
    for (QObject* child : root->findChildren<QObject*>()) {
        const QString name = child->objectName();
        if (name.startsWith(QLatin1String("id_")))
            child->setObjectName(name.mid(3));
    }
}
