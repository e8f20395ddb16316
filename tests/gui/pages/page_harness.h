#pragma once
// Shows a page in a property sheet as a sheet function would, and drives its controls by id.
#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include "widgets/property_sheet.h"

namespace pagetest {

template <class T = QWidget>
T* Control(QWidget& page, const char* id)
{
    T* w = page.findChild<T*>(QString::fromLatin1(id));
    EXPECT_NE(w, nullptr) << id;
    return w;
}

inline void Click(QWidget& page, const char* id) { Control<QAbstractButton>(page, id)->click(); }
inline bool Checked(QWidget& page, const char* id) { return Control<QAbstractButton>(page, id)->isChecked(); }
inline bool Enabled(QWidget& page, const char* id) { return Control(page, id)->isEnabled(); }
inline QString Text(QWidget& page, const char* id) { return Control<QLineEdit>(page, id)->text(); }

// Types a text into an edit field and leaves it, as a person tabbing on would.
inline void Type(QWidget& page, const char* id, const QString& text)
{
    QWidget* w = Control(page, id);
    QLineEdit* line = qobject_cast<QLineEdit*>(w);
    if (auto* box = qobject_cast<QComboBox*>(w)) {
        box->setCurrentText(text);
        line = box->lineEdit();
    } else {
        line->setText(text);
    }
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(line, &out);
}

// A sheet with the page as its only tab, shown so the page is set up.
class SheetWith {
public:
    explicit SheetWith(PropertyPage& page) : sheet(QStringLiteral("Test"))
    {
        sheet.addPage(&page);
        sheet.show();
        page.ensureInitialized();
    }
    ~SheetWith() { sheet.hide(); }
    bool ok()
    {
        sheet.okButton()->click();
        return sheet.result() == QDialog::Accepted;
    }
    void cancel() { sheet.cancelButton()->click(); }

    PropertySheet sheet;
};

}  // namespace pagetest
