// ToolPage: what every tool, script and configuration page shares.
#include "pages/tool_page.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>

#include <utility>

#include "helpers/gui_helpers.h"
#include "widgets/control_ids.h"
#include "pages/example_programs.h"
#include "pages/fit_bitmap.h"
#include "pages/page_tables.h"

namespace {

// The opener sits in a function-local static, so it is constructed on first use and can be set
// from any start-up code regardless of static initialisation order.
ManualTopicOpener& manualTopicOpener()
{
    static ManualTopicOpener opener;
    return opener;
}

}  // namespace

void SetManualTopicOpener(ManualTopicOpener opener) { manualTopicOpener() = std::move(opener); }

// Until SetManualTopicOpener has stored a callable, the std::function is empty and tests false, so
// the request is dropped; calling an empty one would throw.
void OpenPageManualTopic(QWidget* window, int topic, bool online)
{
    if (manualTopicOpener())
        manualTopicOpener()(window, topic, online);
}

ToolPage::ToolPage(int templateId, const QString& title, QWidget* parent)
    : PropertyPage(title, parent), m_templateId(templateId)
{
}

// Derived constructors call this after setupUi, because findChild finds only widgets that already
// exist. A button that is not found is left unconnected.
void ToolPage::finishSetup(int examplePage)
{
    widgets::ApplyControlIds(this);
    m_examplePage = examplePage;
    if (const auto help = pages::FindPageHelp(m_templateId)) {
        // The click handlers run long after help has gone out of scope, so they capture a plain
        // copy of the topic number.
        const int topic = help->topic;
        if (auto* b = findChild<QAbstractButton*>(QString::number(help->helpButton)))
            connect(b, &QAbstractButton::clicked, this, [this, topic] { OpenPageManualTopic(this, topic, false); });
        if (help->videoButton != 0)
            if (auto* b = findChild<QAbstractButton*>(QString::number(help->videoButton)))
                connect(b, &QAbstractButton::clicked, this, [this, topic] { OpenPageManualTopic(this, topic, true); });
    }
    if (auto* b = findChild<QAbstractButton*>(QStringLiteral("IDC_BEISPIEL")))
        connect(b, &QAbstractButton::clicked, this, [this] { runExample(); });
}

void ToolPage::initPage()
{
    showPictures();
    initControls();
}

// The picture table covers several templates, so rows of other pages are skipped, as are rows
// whose label this page lacks. Each pixmap is also kept in m_bitmaps under its control number.
void ToolPage::showPictures()
{
    for (const pages::PagePicture& picture : pages::PagePictures()) {
        if (picture.templateId != m_templateId)
            continue;
        auto* label = findChild<QLabel*>(QString::number(picture.control));
        if (!label)
            continue;
        const QPixmap bitmap = pages::LoadPagePicture(picture.resource);
        m_bitmaps[picture.control] = bitmap;
        label->setPixmap(bitmap);
        FitBitmapToStatic(this, label, bitmap);
    }
}

// With toMembers the bound fields are copied into their strings, otherwise the strings fill the
// fields. Nothing is validated, so the result is true in both directions.
bool ToolPage::exchange(bool toMembers)
{
    for (const TextBinding& b : m_textBindings) {
        if (!toMembers)
            b.field->setText(*b.member);
        else if (b.number)
            storeNumber(b.field, b.member);
        else
            *b.member = b.field->text();
    }
    return true;
}

QAbstractButton* ToolPage::button(const char* id) const { return control<QAbstractButton>(id); }
QLineEdit* ToolPage::edit(const char* id) const { return control<QLineEdit>(id); }
QComboBox* ToolPage::combo(const char* id) const { return control<QComboBox>(id); }

// Qt emits clicked for a user's click but not for setChecked, so a handler may refresh check boxes
// without triggering itself.
void ToolPage::onClicked(const char* id, std::function<void()> fn)
{
    if (auto* b = button(id))
        connect(b, &QAbstractButton::clicked, this, [fn = std::move(fn)] { fn(); });
}

void ToolPage::onFocusOut(QWidget* widget, std::function<void()> fn)
{
    if (!widget)
        return;
    QObject* watched = widget;
    if (auto* box = qobject_cast<QComboBox*>(widget); box && box->lineEdit())
        watched = box->lineEdit();
    // One filter per watched object is enough, since eventFilter looks up all callbacks stored for
    // that object.
    if (m_focusOut.find(watched) == m_focusOut.end())
        watched->installEventFilter(this);
    m_focusOut.emplace(watched, std::move(fn));
}

// The binding and the focus handler both keep the raw pointers, so the string must live as long as
// the page can use it.
void ToolPage::bindText(QLineEdit* field, QString* member)
{
    if (!field)
        return;
    m_textBindings.push_back({field, member, false});
    copyOnFocusOut(field, member);
}

void ToolPage::bindNumber(QLineEdit* field, QString* member)
{
    if (!field)
        return;
    m_textBindings.push_back({field, member, true});
    copyNumberOnFocusOut(field, member);
}

void ToolPage::copyNumberOnFocusOut(QLineEdit* field, QString* member)
{
    onFocusOut(field, [field, member] { storeNumber(field, member); });
}

// A decimal comma becomes a point in both the field and the member: "1,5" is stored and shown as
// "1.5". Text without a comma is not set again, which leaves the cursor alone. Whether the text is
// a number is not checked.
void ToolPage::storeNumber(QLineEdit* field, QString* member)
{
    QString text = field->text();
    if (text.contains(u',')) {
        text.replace(u',', u'.');
        field->setText(text);
    }
    *member = text;
}

void ToolPage::copyOnFocusOut(QLineEdit* field, QString* member)
{
    onFocusOut(field, [field, member] { *member = field->text(); });
}

void ToolPage::copyOnFocusOut(QComboBox* box, QString* member)
{
    onFocusOut(box, [box, member] { *member = box->currentText(); });
}

// The callbacks run before the field handles the event itself. Returning the base class result
// instead of true lets the focus change continue normally.
bool ToolPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        const auto range = m_focusOut.equal_range(watched);
        for (auto it = range.first; it != range.second; ++it)
            it->second();
    }
    return PropertyPage::eventFilter(watched, event);
}

void ToolPage::setChecked(QAbstractButton* box, bool on)
{
    if (box)
        box->setChecked(on);
}

void ToolPage::setEnabled(std::initializer_list<QWidget*> widgets, bool on)
{
    for (QWidget* w : widgets)
        if (w)
            w->setEnabled(on);
}

// Shows a stored state without moving the focus; applyToggle is the variant for a user's click,
// which also selects the first dependent field.
void ToolPage::showLine(bool on, QAbstractButton* box, std::initializer_list<QWidget*> dependents)
{
    setChecked(box, on);
    setEnabled(dependents, on);
}

void ToolPage::focusAndSelect(QWidget* field)
{
    if (!field)
        return;
    field->setFocus(Qt::OtherFocusReason);
    if (auto* line = qobject_cast<QLineEdit*>(field))
        line->selectAll();
    else if (auto* box = qobject_cast<QComboBox*>(field); box && box->lineEdit())
        box->lineEdit()->selectAll();
}

void ToolPage::applyToggle(bool on, QAbstractButton* box, std::initializer_list<QWidget*> dependents)
{
    setChecked(box, on);
    if (on) {
        // Enabling comes before focusing because a disabled widget cannot take the focus.
        setEnabled(dependents, true);
        if (dependents.size() > 0)
            focusAndSelect(*dependents.begin());
    } else {
        setEnabled(dependents, false);
    }
}

// Buttons count from 1, and a null entry still uses up its number. With value 2 the second button
// is checked and the others cleared; 0 or a number beyond the list clears them all.
void ToolPage::showRadio(quint8 value, std::initializer_list<QAbstractButton*> buttons)
{
    int number = 1;
    for (QAbstractButton* b : buttons) {
        if (b) {
            // A radio button of an exclusive group cannot be unchecked on its own.
            const bool exclusive = b->autoExclusive();
            b->setAutoExclusive(false);
            b->setChecked(value == number);
            b->setAutoExclusive(exclusive);
        }
        ++number;
    }
}

// Page number 0 means that the page has no examples. The kind is read at the click, so a later
// change of m_nExampleKind takes effect.
void ToolPage::runExample() const
{
    if (m_examplePage == 0)
        return;
    pages::RunExamplePrograms(
        pages::ExampleProgramPaths(GetProgramFolder(), m_examplePage, m_nExampleKind));
}
