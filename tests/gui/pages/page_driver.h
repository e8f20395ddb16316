#pragma once
// Drives a tool page as a sheet does and a person would: the settings are copied in, the page
// is shown in a sheet, controls are clicked and typed into by id, and the sheet closes with OK
// (the members are copied back) or with Abbrechen (nothing is copied back).
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QWidget>

#include <functional>

#include "settings/conversion_settings.h"
#include "widgets/property_sheet.h"

namespace pagetest {

template <class T = QWidget>
T* find(QWidget* page, const char* id)
{
    T* w = page->findChild<T*>(QString::fromLatin1(id));
    if (!w)
        ADD_FAILURE() << "no control " << id;
    return w;
}

inline void click(QWidget* page, const char* id)
{
    if (auto* b = find<QAbstractButton>(page, id))
        b->click();
}

inline bool checked(QWidget* page, const char* id) { return find<QAbstractButton>(page, id)->isChecked(); }
inline bool enabled(QWidget* page, const char* id) { return find<QWidget>(page, id)->isEnabled(); }

// The widget loses the keyboard focus (a combo box: its edit part).
inline void leave(QWidget* w)
{
    if (auto* box = qobject_cast<QComboBox*>(w); box && box->lineEdit())
        w = box->lineEdit();
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(w, &out);
}

// Types a text into an edit field or the edit part of a choice list and leaves it.
inline void type(QWidget* page, const char* id, const QString& text)
{
    QWidget* w = find<QWidget>(page, id);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        edit->setText(text);
        emit edit->textEdited(text);
    } else if (auto* box = qobject_cast<QComboBox*>(w)) {
        box->setEditText(text);
        emit box->lineEdit()->textEdited(text);
    }
    leave(w);
}

inline QString text(QWidget* page, const char* id)
{
    QWidget* w = find<QWidget>(page, id);
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text();
    if (auto* box = qobject_cast<QComboBox*>(w))
        return box->currentText();
    return {};
}

// Copies the settings into the page, shows it in a sheet, runs the actions and closes the sheet
// with OK (copying back) or Abbrechen. Pages hold CopyFrom/CopyTo.
template <class Page>
void runSheet(Page& page, SConversionSettings& settings, const std::function<void(Page&)>& actions, bool ok = true)
{
    page.CopyFrom(settings);
    {
        PropertySheet sheet(QStringLiteral("Tools"));
        sheet.addPage(&page);
        sheet.show();
        page.ensureInitialized();
        if (actions)
            actions(page);
        if (ok)
            sheet.accept();
        else
            sheet.reject();
        if (sheet.result() == QDialog::Accepted)
            page.CopyTo(settings);
    }
}

}  // namespace pagetest
