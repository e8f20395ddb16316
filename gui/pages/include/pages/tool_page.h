#pragma once
// ToolPage: what every tool, script and configuration page shares.
//
// A sheet constructs the page, copies the settings into its public members (flag bytes and
// words whole, radio bytes, texts, name lists and the example kind), runs modally and copies
// the members back only after OK. A page that is never shown is never set up, so its members
// pass through unchanged.
//
// Opening (PropertyPage::ensureInitialized, once): the preview pictures of the page's template
// are loaded and fitted, then initControls() puts the members into the controls, sets the
// enabled states and fills the choice lists; then exchange(false) fills the bound edit fields.
// While the page is open, every handler works on the members; edit fields bound with bindText()
// copy their text into their member when they lose the focus and in exchange(true).
#include <QPixmap>
#include <QString>

#include <functional>
#include <initializer_list>
#include <map>
#include <vector>

#include "widgets/property_sheet.h"

class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;

class ToolPage : public PropertyPage {
    Q_OBJECT
public:
    // templateId: the page's dialog template number, which names its pictures and help topic.
    ToolPage(int templateId, const QString& title, QWidget* parent = nullptr);

    int templateId() const { return m_templateId; }

    // The example kind: 1 "Bauwesen, Anlagenbau", 2 "Maschinenbau", 0 neither.
    quint8 m_nExampleKind = 0;

    // The fitted preview pictures, by control number (the page keeps its loaded bitmaps; the
    // controls own their fitted copies).
    const std::map<int, QPixmap>& loadedBitmaps() const { return m_bitmaps; }

    // Controls to members (true) or members to controls (false) for the fields bound with
    // bindText(). Pages extend it for their own extra steps.
    bool exchange(bool toMembers) override;

protected:
    // Called by the page's constructor after its form was set up: names the controls the form
    // writes "c<number>" by their number (widgets/control_ids.h), connects "&Hilfe" and
    // "&Video" by the help-topic table, and "&Beispiel" (IDC_BEISPIEL) to the example programs
    // of examplePage (0: the page has none).
    void finishSetup(int examplePage = 0);

    // The page's own opening steps (members into controls, enabled states, choice lists).
    virtual void initControls() {}

    // A control of the page's form by its id (its objectName).
    template <class T>
    T* control(const char* id) const
    {
        return findChild<T*>(QString::fromLatin1(id));
    }
    QAbstractButton* button(const char* id) const;
    QLineEdit* edit(const char* id) const;
    QComboBox* combo(const char* id) const;

    // Runs fn when the button is clicked.
    void onClicked(const char* id, std::function<void()> fn);
    // Runs fn when the widget loses the keyboard focus (a combo box: its edit part too).
    void onFocusOut(QWidget* widget, std::function<void()> fn);
    // Binds an edit field to a text member: exchanged by exchange() and copied on focus loss.
    void bindText(QLineEdit* field, QString* member);
    // The same for a field that holds a number: a decimal comma is stored (and shown) as a
    // point, since the conversion library reads "1,5" as 1.
    void bindNumber(QLineEdit* field, QString* member);
    // A focus-loss copy of a number field only (no data exchange), comma as above.
    void copyNumberOnFocusOut(QLineEdit* field, QString* member);
    // A focus-loss copy only (no data exchange).
    void copyOnFocusOut(QLineEdit* field, QString* member);
    void copyOnFocusOut(QComboBox* box, QString* member);

    // The check box rule: checks the box from the bit and enables the dependent controls
    // exactly when it is set.
    static void showLine(bool on, QAbstractButton* box, std::initializer_list<QWidget*> dependents);
    // A click on a line's check box: toggles the bit in the member (the new state is computed
    // from the member, not read from the control), shows it, and either gives the first
    // dependent control the focus with its whole text selected and enables all of them, or
    // disables them (their text stays). Returns the new state.
    template <class Word>
    static bool toggleLine(Word& flags, unsigned bit, QAbstractButton* box,
                           std::initializer_list<QWidget*> dependents)
    {
        flags = static_cast<Word>(flags ^ bit);
        const bool on = (flags & bit) != 0;
        applyToggle(on, box, dependents);
        return on;
    }
    // A click on a check box whose bit has no dependents.
    template <class Word>
    static bool toggleBit(Word& flags, unsigned bit, QAbstractButton* box)
    {
        flags = static_cast<Word>(flags ^ bit);
        const bool on = (flags & bit) != 0;
        setChecked(box, on);
        return on;
    }
    template <class Word>
    static void setBit(Word& flags, unsigned bit, bool on)
    {
        flags = static_cast<Word>(on ? (flags | bit) : (flags & ~bit));
    }
    static void setChecked(QAbstractButton* box, bool on);
    static void setEnabled(std::initializer_list<QWidget*> widgets, bool on);
    // Focus into a field with its whole text selected.
    static void focusAndSelect(QWidget* field);
    // Shows a radio byte: the button whose number equals the value, none for any other value.
    static void showRadio(quint8 value, std::initializer_list<QAbstractButton*> buttons);

    // Starts the page's example programs by the example kind; the page waits for them.
    void runExample() const;

private:
    void initPage() final;
    void showPictures();
    bool eventFilter(QObject* watched, QEvent* event) override;
    static void applyToggle(bool on, QAbstractButton* box, std::initializer_list<QWidget*> dependents);
    static void storeNumber(QLineEdit* field, QString* member);

    int m_templateId;
    int m_examplePage = 0;
    std::map<int, QPixmap> m_bitmaps;
    struct TextBinding {
        QLineEdit* field;
        QString* member;
        bool number;
    };
    std::vector<TextBinding> m_textBindings;
    std::multimap<QObject*, std::function<void()>> m_focusOut;
};

// How the "&Hilfe" and "&Video" buttons open the manual: the application installs its
// OpenManualTopic (window, help topic, online switch) at start-up; until then the buttons do
// nothing.
using ManualTopicOpener = std::function<void(QWidget* window, int topic, bool online)>;
void SetManualTopicOpener(ManualTopicOpener opener);
void OpenPageManualTopic(QWidget* window, int topic, bool online);
