// The property row editor: one row of the element-property table field by field, the filter on
// the left and the new properties and switches on the right.
#include "tables/czel86.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "platform/messages.h"
#include "tables/cfunctionbutton.h"
#include "widgets/control_ids.h"
#include "tables/manual_topics.h"
#include "tables/property_field_checks.h"
#include "ui_czel86.h"

namespace {

// Selects what OnFieldLeft does for a field. None returns before any exchange, ReadBack moves the
// values to the members and back without judging them, and the others call a check that may change
// or refuse the text.
enum class Check { None, OldColor, NewColor, OldKind, Number, ReadBack };

// One field of the editor: its control, the member it edits, its pick-list code and "?"
// button, and the check run when it is left.
struct Field {
    // The object name that edit() searches for, so it must match a line edit in the form.
    const char* control;
    // A pointer to member, so that one loop can move all the fields between controls and m_fields.
    QString PropertyRowFields::*member;
    // The value m_iFieldCode takes while the field has the focus. FieldOfCode returns the first
    // match, so a code must not occur twice.
    int code;
    const char* pickButton;  // nullptr: no button
    Check check;
    // Read for Check::Number alone; the other entries leave it at its default.
    NumberField number;
};

// The new lineweight is not listed, because it is a combo box and not a line edit. Code that loops
// over this table to read, show or clear a row has to treat that value separately, as exchange and
// GoToRow do.
constexpr Field kFields[] = {
    {"1075", &PropertyRowFields::oldLayer, 1, "1492", Check::None, {}},
    {"1084", &PropertyRowFields::newLayer, 2, "1118", Check::ReadBack, {}},
    {"1076", &PropertyRowFields::oldLinetype, 3, "1495", Check::None, {}},
    {"1039", &PropertyRowFields::newLinetype, 4, "1494", Check::ReadBack, {}},
    {"1077", &PropertyRowFields::oldColor, 5, "1496", Check::OldColor, {}},
    {"1043", &PropertyRowFields::newColor, 6, "1497", Check::NewColor, {}},
    {"1078", &PropertyRowFields::oldTextStyle, 7, "1502", Check::None, {}},
    {"1044", &PropertyRowFields::newTextStyle, 8, "1503", Check::ReadBack, {}},
    {"1079", &PropertyRowFields::oldBlock, 9, "1506", Check::None, {}},
    {"1045", &PropertyRowFields::newBlock, 10, nullptr, Check::ReadBack, {}},
    {"1036", &PropertyRowFields::oldKind, 11, "1508", Check::OldKind, {}},
    {"1080", &PropertyRowFields::oldTextHeight, 13, "1500", Check::Number, NumberField::OldTextHeight},
    {"1042", &PropertyRowFields::newTextHeight, 14, nullptr, Check::Number, NumberField::NewTextHeight},
    {"1081", &PropertyRowFields::oldObjectHeight, 15, "1498", Check::Number, NumberField::OldObjectHeight},
    {"1041", &PropertyRowFields::newObjectHeight, 16, nullptr, Check::Number, NumberField::NewObjectHeight},
    {"1082", &PropertyRowFields::oldPolyWidth, 17, "1504", Check::Number, NumberField::OldPolyWidth},
    {"1040", &PropertyRowFields::newPolyWidth, 18, nullptr, Check::Number, NumberField::NewPolyWidth},
    {"1083", &PropertyRowFields::oldLtFactor, 19, nullptr, Check::Number, NumberField::OldLtFactor},
    {"1047", &PropertyRowFields::newLtFactor, 20, nullptr, Check::Number, NumberField::NewLtFactor},
    {"1085", &PropertyRowFields::oldLineweight, 32, "1510", Check::Number, NumberField::OldLineweight},
};

// The old fields with their operator buttons and operator lists.
struct OldField {
    QString PropertyRowFields::*member;
    const char* button;
    bool numeric;  // "=", "<=", ">=", "~"; otherwise "=", "~"
};

// Each member here also occurs in kFields, and OnInitDialog pairs the two tables by comparing the
// member pointers. An old field missing here would get no operator mark when a row is stored.
constexpr OldField kOldFields[] = {
    {&PropertyRowFields::oldLayer, "1010", false},      {&PropertyRowFields::oldLinetype, "1011", false},
    {&PropertyRowFields::oldColor, "1012", true},       {&PropertyRowFields::oldObjectHeight, "1013", true},
    {&PropertyRowFields::oldTextHeight, "1014", true},  {&PropertyRowFields::oldLineweight, "1022", true},
    {&PropertyRowFields::oldTextStyle, "1015", false},  {&PropertyRowFields::oldPolyWidth, "1016", true},
    {&PropertyRowFields::oldLtFactor, "1017", true},    {&PropertyRowFields::oldBlock, "1019", false},
    {&PropertyRowFields::oldKind, "1020", false},
};

// The new fields (control ids) in the order the Parts list them for enabling.
constexpr const char* kNewLtFactor = "1047";
constexpr const char* kNewPolyWidth = "1040";
constexpr const char* kNewObjectHeight = "1041";
constexpr const char* kNewTextHeight = "1042";
constexpr const char* kNewTextStyle = "1044";
constexpr const char* kNewColor = "1043";
constexpr const char* kNewLinetype = "1039";
constexpr const char* kNewLayer = "1084";
// Kept apart from the other new fields when enabling, because it also depends on the element kind;
// see UpdateBlockLabel.
constexpr const char* kNewBlock = "1045";

// The check boxes of the six switches.
struct SwitchBox {
    const char* id;
    bool PropertyRowFields::*member;
};
// Delete (1054), lock (1055) and unlock (1059) exclude one another when clicked. 1057 and 1058
// choose between layers and elements as a pair, and 1056 stands alone.
constexpr SwitchBox kSwitchBoxes[] = {
    {"1054", &PropertyRowFields::deleteElement}, {"1055", &PropertyRowFields::lockElement},
    {"1059", &PropertyRowFields::unlockElement}, {"1057", &PropertyRowFields::applyToLayers},
    {"1058", &PropertyRowFields::applyToElements}, {"1056", &PropertyRowFields::display},
};

// Choices offered by the editable new lineweight box. OnStandardButton enters "-1.00 (VONLAYER)"
// and "0.00" by their text, so those spellings should stay the same in both places.
constexpr const char* kNewLineweights[] = {
    "-1.00 (VONLAYER)", "-2.00 (VONBLOCK)", "-3.00 (WIELAYER)", "-4.00 (AUFLAYER)", "-5.00 (WIEINSERT)",
    "0.00", "0.05", "0.09", "0.13", "0.15", "0.18", "0.20", "0.25", "0.30", "0.35", "0.40", "0.50", "0.53",
    "0.60", "0.70", "0.80", "0.90", "1.00", "1.06", "1.20", "1.40", "1.58", "2.00", "2.11",
};

// Returns null for any other control. eventFilter uses that as its gate, so OnFieldFocus and
// OnFieldLeft can use the result without testing it.
const Field* FieldOfControl(const QString& id)
{
    for (const Field& f : kFields)
        if (id == QLatin1String(f.control))
            return &f;
    return nullptr;
}

// Returns null for a code without an entry, such as 12 or 31. TakePick handles 31 itself.
const Field* FieldOfCode(int code)
{
    for (const Field& f : kFields)
        if (f.code == code)
            return &f;
    return nullptr;
}

// Compares the whole text and ignores case: "[NEU]" matches, but " [neu]" with a leading blank
// does not. This text in the old layer field puts the editor into new layer mode.
bool IsNeu(const QString& text) { return text.compare(u"[neu]", Qt::CaseInsensitive) == 0; }

// The "$...$" part of a layer text moves into props; a text without two "$" stays as it is.
void SplitLayerProperties(QString& layer, QString& props)
{
    // For "WALL$c=1$" the signs are found at 4 and 8, so props becomes "c=1" and the layer "WALL".
    // Anything after the second sign is dropped.
    const qsizetype first = layer.indexOf(u'$');
    const qsizetype second = first < 0 ? -1 : layer.indexOf(u'$', first + 1);
    // Here props keeps its earlier value too, which is why GoToRow clears both property strings
    // before it enters another row.
    if (second < 0)
        return;
    props = layer.mid(first + 1, second - first - 1);
    layer.truncate(first);
}

// The reverse of SplitLayerProperties: "WALL" and "c=1" give "WALL$c=1$". Empty properties add
// nothing, so no bare "$$" appears.
void JoinLayerProperties(QString& layer, const QString& props)
{
    if (!props.isEmpty())
        layer += u'$' + props + u'$';
}

// Colours are stored with "WEISS" and "GRUEN" and shown with "WEIß" and "GRÜN".
QString ColorShown(const QString& stored)
{
    // The comparison ignores case, so "weiss" is shown as "WEIß". Any other colour, a number for
    // instance, comes back trimmed but otherwise unchanged.
    const QString t = stored.trimmed();
    if (t.compare(u"WEISS", Qt::CaseInsensitive) == 0)
        return QStringLiteral("WEIß");
    if (t.compare(u"GRUEN", Qt::CaseInsensitive) == 0)
        return QStringLiteral("GRÜN");
    return t;
}

// The reverse of ColorShown. A typed "WEISS" already has the stored form and passes through.
QString ColorStored(const QString& shown)
{
    const QString t = shown.trimmed();
    if (t.compare(u"WEIß", Qt::CaseInsensitive) == 0)
        return QStringLiteral("WEISS");
    if (t.compare(u"GRÜN", Qt::CaseInsensitive) == 0)
        return QStringLiteral("GRUEN");
    return t;
}

}  // namespace

CZel86::CZel86(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::CZel86>())
{
    ui_->setupUi(this);
    // Must come before the first lookup below, because the controls are found by their numeric ids
    // as object names.
    widgets::ApplyControlIds(this);
    for (const OldField& o : kOldFields) {
        CFunctionButton* b = operatorButton(o.button);
        if (o.numeric)
            b->SetTypes({BT_EQUAL, BT_LESS_EQUAL, BT_GREATER_EQUAL, BT_SIMILAR, BT_END});
        else
            b->SetTypes({BT_EQUAL, BT_SIMILAR, BT_END});
        // The button is its own receiver: each click moves it on to the next operator of the list
        // just set, and no handler of the dialog is involved.
        connect(b, &QPushButton::clicked, b, &CFunctionButton::NextType);
    }
    for (const Field& f : kFields) {
        QLineEdit* field = edit(f.control);
        // Focus changes of the field arrive in eventFilter, which shows the pick button on entry
        // and runs the check on leaving.
        field->installEventFilter(this);
        if (f.pickButton) {
            const int code = f.code;
            connect(button(f.pickButton), &QPushButton::clicked, this, [this, code] { OnPickButton(code); });
        }
    }
    // lineEdit() is null for a combo box that is not editable, so this line needs the form to make
    // it editable.
    newLineweightList()->lineEdit()->setMaxLength(32);
    for (const SwitchBox& s : kSwitchBoxes) {
        QCheckBox* box = check(s.id);
        // clicked is sent for the user's click and not for setChecked(), so SyncSwitches can set
        // the boxes without coming back here.
        connect(box, &QCheckBox::clicked, this, [this, box] { OnSwitchClicked(box); });
    }
    connect(edit("1075"), &QLineEdit::textChanged, this, [this](const QString& text) {
        // While exchange or OnInitDialog fills the fields, the text changes are not the user's,
        // and the callers set the mode themselves afterwards.
        if (!filling_)
            SetNewLayerMode(IsNeu(text));
    });
    connect(edit("1036"), &QLineEdit::textChanged, this, [this] {
        if (!filling_)
            OnKindTextChanged();
    });
    connect(newLineweightList(), &QComboBox::activated, this, &CZel86::OnNewLineweightChosen);
    connect(button("1579"), &QPushButton::clicked, this, &CZel86::OnStandardButton);
    connect(button("1362"), &QPushButton::clicked, this, &CZel86::OnNewRow);
    connect(button("1363"), &QPushButton::clicked, this, &CZel86::OnPrevious);
    connect(button("1364"), &QPushButton::clicked, this, &CZel86::OnNext);
    connect(button("1415"), &QPushButton::clicked, this, [this] { norvane::tables::OpenManualTopic(this, 91, false); });
    connect(button("1416"), &QPushButton::clicked, this, [this] { norvane::tables::OpenManualTopic(this, 91, true); });
    connect(button("1"), &QPushButton::clicked, this, &CZel86::accept);
    connect(button("2"), &QPushButton::clicked, this, &CZel86::reject);
}

// Defined here because unique_ptr needs the complete Ui::CZel86, which ui_czel86.h supplies.
CZel86::~CZel86() = default;

// These lookups return null when no child has the id and the requested class. The callers use the
// result unchecked, so each id in the tables above has to exist in the form with the matching
// type.
QLineEdit* CZel86::edit(const char* id) const { return findChild<QLineEdit*>(QLatin1String(id)); }
QCheckBox* CZel86::check(const char* id) const { return findChild<QCheckBox*>(QLatin1String(id)); }
QPushButton* CZel86::button(const char* id) const { return findChild<QPushButton*>(QLatin1String(id)); }
CFunctionButton* CZel86::operatorButton(const char* id) const
{
    return findChild<CFunctionButton*>(QLatin1String(id));
}
QComboBox* CZel86::newLineweightList() const { return findChild<QComboBox*>(QStringLiteral("1060")); }

void CZel86::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The fields are filled at the first show and not in the constructor, so the caller can set
    // the rows and m_fields in between. The flag keeps a later show from filling them again over
    // the user's input.
    if (!initialised_) {
        initialised_ = true;
        OnInitDialog();
    }
}

// Moves the whole row between fields and m_fields. After a read the layer members include their
// "$...$" part and colours have the stored form; after a write the layer members have been
// stripped of that part, which then lives in the two property strings. Operator marks are not
// handled here but in exchangeOperators.
void CZel86::exchange(bool toMembers)
{
    PropertyRowFields& f = m_fields;
    if (toMembers) {
        for (const Field& d : kFields)
            f.*d.member = edit(d.control)->text();
        f.newLineweight = newLineweightList()->currentText();
        // The layer text was read afresh from its field just above, so repeated reads do not
        // attach the properties twice.
        JoinLayerProperties(f.oldLayer, m_strOldLayerProps);
        JoinLayerProperties(f.newLayer, m_strNewLayerProps);
        f.oldColor = ColorStored(f.oldColor);
        f.newColor = ColorStored(f.newColor);
        for (const SwitchBox& s : kSwitchBoxes)
            f.*s.member = check(s.id)->isChecked();
        return;
    }
    // Without this flag, setting the kind field would run OnKindTextChanged, whose exchange(true)
    // would read back fields not yet filled and overwrite the new values in m_fields.
    filling_ = true;
    SplitLayerProperties(f.oldLayer, m_strOldLayerProps);
    SplitLayerProperties(f.newLayer, m_strNewLayerProps);
    for (const Field& d : kFields) {
        QString text = f.*d.member;
        if (d.member == &PropertyRowFields::oldColor || d.member == &PropertyRowFields::newColor)
            text = ColorShown(text);
        // setText() moves the cursor to the end and drops the selection and undo history, so a
        // field that already shows the right text is left alone.
        if (edit(d.control)->text() != text)
            edit(d.control)->setText(text);
    }
    newLineweightList()->setEditText(f.newLineweight);
    for (const SwitchBox& s : kSwitchBoxes)
        check(s.id)->setChecked(f.*s.member);
    filling_ = false;
}

// Moves an operator between a text and its button. On writing, the mark goes in front of the text,
// but an empty text stays empty, so an unused filter gets no mark. On reading, "<2.5" becomes
// "2.5" with the button on BT_LESS_EQUAL.
void CZel86::ExchangeOperator(QString& text, CFunctionButton& button, bool write)
{
    if (write) {
        if (!text.isEmpty())
            text.prepend(CFunctionButton::MarkOf(button.CurrentType()));
        return;
    }
    // Resetting first matters for a text that is empty or has no mark: without it the button would
    // keep the operator of the previous row.
    button.SelectType(BT_EQUAL);
    if (text.isEmpty())
        return;
    const QChar first = text.at(0);
    if (first == u'<') {
        text.remove(0, 1);
        button.SelectType(BT_LESS_EQUAL);
    } else if (first == u'>') {
        text.remove(0, 1);
        button.SelectType(BT_GREATER_EQUAL);
    } else if (first == u'~') {
        text.remove(0, 1);
        button.SelectType(BT_SIMILAR);
    }
}

// Writing must follow an exchange(true), which replaces the texts with the unmarked ones from the
// fields. A second write without it would put another mark in front.
void CZel86::exchangeOperators(bool write)
{
    for (const OldField& o : kOldFields)
        ExchangeOperator(m_fields.*o.member, *operatorButton(o.button), write);
}

void CZel86::OnInitDialog()
{
    // At this point the old values still have their marks. They are removed further down, and the
    // old fields are then filled a second time.
    exchange(false);
    const int rows = int(m_arrOldRows.size());
    button("1363")->setEnabled(m_iCurrentRow != 0);
    button("1364")->setEnabled(m_iCurrentRow != rows - 1);
    edit("1388")->setText(QString::number(m_uRowNumber));

    // An index outside the array gives an empty text, and then neither of the two tests below
    // matches.
    const QString newRow = m_iCurrentRow >= 0 && m_iCurrentRow < m_arrNewRows.size()
                               ? m_arrNewRows[m_iCurrentRow].toLower()
                               : QString();
    // This entry locks the element, which excludes deletion. UpdateEnabling keeps the delete box
    // disabled for as long as lockElement is set.
    if (newRow.contains(u"&obj:0")) {
        check("1054")->setChecked(false);
        check("1054")->setEnabled(false);
        m_fields.lockElement = true;
        m_fields.deleteElement = false;
        check("1055")->setChecked(true);
    }
    // Here just the box is checked. OnDeleteClicked, called further down, takes the box as its
    // source and sets deleteElement from it.
    if (newRow.contains(u"&obj:-")) {
        check("1054")->setChecked(true);
        setNewFieldsEnabled(false, true);
        check("1055")->setEnabled(false);
    } else {
        setNewFieldsEnabled(true, false);
        check("1055")->setEnabled(true);
    }
    m_iFieldCode = 1;
    for (const OldField& o : kOldFields)
        operatorButton(o.button)->ShowType();
    UpdateBlockLabel();
    SetNewLayerMode(IsNeu(edit("1075")->text()));
    OnDeleteClicked();
    // The marks go to the buttons; the fields show the values alone.
    exchangeOperators(false);
    // The second filling of the old fields, now without marks and with colours in their shown
    // form. filling_ keeps the text handlers from reacting to it.
    filling_ = true;
    for (const OldField& o : kOldFields)
        for (const Field& d : kFields)
            if (d.member == o.member)
                edit(d.control)->setText(d.member == &PropertyRowFields::oldColor ? ColorShown(m_fields.*o.member)
                                                                                   : m_fields.*o.member);
    filling_ = false;
    QComboBox* weights = newLineweightList();
    weights->clear();
    for (const char* w : kNewLineweights)
        weights->addItem(QString::fromLatin1(w));
    // Adding to an empty combo box makes the first entry current and puts its text into the edit
    // line, so the row's own value has to be set after the list is filled.
    weights->setEditText(m_fields.newLineweight);
    SyncSwitches();
    edit("1075")->setFocus();
}

// Switches the new fields as a group. The block field is included on request, since otherwise
// UpdateBlockLabel decides about it from the kind.
void CZel86::setNewFieldsEnabled(bool enabled, bool withBlock)
{
    for (const char* id : {kNewLtFactor, kNewPolyWidth, kNewObjectHeight, kNewTextHeight, kNewTextStyle, kNewColor,
                           kNewLinetype, kNewLayer})
        edit(id)->setEnabled(enabled);
    newLineweightList()->setEnabled(enabled);
    if (withBlock)
        edit(kNewBlock)->setEnabled(enabled);
}

// Stores the row on display and then loads the target row, through m_fields in both directions.
// Target may equal the current row, which stores and reloads it. A new row must already be in both
// arrays, otherwise value() yields empty texts and an empty row is shown.
void CZel86::GoToRow(int target)
{
    exchange(true);
    // The row left, composed with the marks of the operator buttons.
    PropertyRowFields marked = m_fields;
    // The marks go into a copy, because ComposeNewPart and IsInsertKind below use m_fields and
    // need the kind without a mark in front.
    for (const OldField& o : kOldFields)
        ExchangeOperator(marked.*o.member, *operatorButton(o.button), true);
    if (m_iCurrentRow >= 0 && m_iCurrentRow < m_arrOldRows.size()) {
        m_arrOldRows[m_iCurrentRow] = ComposeOldPart(marked, OldItemOrder::Editor);
        m_arrNewRows[m_iCurrentRow] = ComposeNewPart(m_fields, IsInsertKind(m_fields.oldKind));
    }
    m_iCurrentRow = target;

    // The row entered.
    for (const Field& d : kFields)
        m_fields.*d.member = QString();
    m_fields.newLineweight.clear();
    // A layer text without "$...$" leaves these strings untouched, so the properties of the row
    // just left would be attached to the new one.
    m_strOldLayerProps.clear();
    m_strNewLayerProps.clear();
    QString empty;
    // An empty text returns each button to BT_EQUAL, so an old field left empty in the target row
    // does not keep the previous operator.
    for (const OldField& o : kOldFields)
        ExchangeOperator(empty, *operatorButton(o.button), false);
    DecomposeOldPart(m_arrOldRows.value(target), m_fields);
    // Has to run before exchange(false) below, otherwise the marks would appear inside the fields.
    exchangeOperators(false);
    setNewFieldsEnabled(true, false);
    for (const char* id : {"1054", "1055"}) {
        check(id)->setChecked(false);
        check(id)->setEnabled(true);
    }
    // Both flags start from off, so those of the row just left do not carry over into the target.
    m_fields.deleteElement = m_fields.lockElement = false;
    DecomposeNewPart(m_arrNewRows.value(target), m_fields);
    // The number shown counts from 1 while the index counts from 0, so target 4 is shown as row 5.
    m_uRowNumber = unsigned(target + 1);
    edit("1388")->setText(QString::number(m_uRowNumber));
    button("1363")->setEnabled(target != 0);
    button("1364")->setEnabled(target != int(m_arrOldRows.size()) - 1);
    exchange(false);
    UpdateBlockLabel();
    SetNewLayerMode(IsNeu(edit("1075")->text()));
    SyncSwitches();
}

// On the first row the target stays 0, and GoToRow stores and reloads that row.
void CZel86::OnPrevious() { GoToRow(qMax(m_iCurrentRow - 1, 0)); }

void CZel86::OnNext()
{
    const int last = int(m_arrOldRows.size()) - 1;
    // Limits the target to the last row. With 3 rows last is 2: from row 0 the target is 1, from
    // row 1 or 2 it is 2.
    GoToRow(m_iCurrentRow + 1 < last ? m_iCurrentRow + 1 : last);
}

// Both arrays grow together, because a row is the pair of texts at one index. They are extended
// before GoToRow, which stores the row being left and then needs the new index to exist.
void CZel86::OnNewRow()
{
    m_arrOldRows.append(QString());
    m_arrNewRows.append(QString());
    GoToRow(int(m_arrOldRows.size()) - 1);
    for (const OldField& o : kOldFields)
        operatorButton(o.button)->SelectType(BT_EQUAL);
    UpdateEnabling();
}

// The fields are read first and the marks added after, exactly once. The result for the current
// row is left in m_fields; its texts in m_arrOldRows and m_arrNewRows are not renewed here, unlike
// in GoToRow.
void CZel86::accept()
{
    exchange(true);
    exchangeOperators(true);
    // Takes the kind from its field because m_fields.oldKind now has its mark, so "~INSERT" would
    // not be recognised. For a kind other than an insert, a new block text still in the field is
    // discarded.
    if (!IsInsertKind(edit("1036")->text()))
        m_fields.newBlock.clear();
    QDialog::accept();
}

// Switches between an ordinary row and one that describes a new layer, for which the layer,
// linetype, colour and lineweight remain to be filled in. Deletion is cleared before the fields
// are enabled, because their state below depends on deleteElement.
void CZel86::SetNewLayerMode(bool on)
{
    if (on) {
        check("1054")->setChecked(false);
        check("1057")->setChecked(true);
        m_fields.applyToLayers = true;
        button("1579")->setText(QStringLiteral("^ Standard ^"));
        m_fields.deleteElement = false;
    } else {
        button("1579")->setText(QStringLiteral("^ VONLAYER ^"));
    }
    for (const char* id : {"1076", "1077", "1081", "1080", "1085", "1078", "1082", "1083", "1079", "1036",
                           kNewObjectHeight, kNewTextHeight, kNewTextStyle, kNewLtFactor, kNewPolyWidth})
        edit(id)->setEnabled(!on);
    // UpdateEnabling can disable the operator buttons but does not enable them again, so leaving
    // the mode has to pass through here.
    for (const OldField& o : kOldFields)
        operatorButton(o.button)->setEnabled(!on);
    for (const SwitchBox& s : kSwitchBoxes)
        check(s.id)->setEnabled(!on);
    for (const char* id : {kNewLayer, kNewLinetype, kNewColor})
        edit(id)->setEnabled(!m_fields.deleteElement);
    newLineweightList()->setEnabled(!m_fields.deleteElement);
    ui_->c1521->setText(on ? QStringLiteral("Layername:") : QStringLiteral("Layerzugehörigkeit:"));
    // Leads through SyncSwitches to UpdateEnabling, which refines the coarse settings above
    // according to the switches.
    if (!on)
        OnDeleteClicked();
}

// Brings boxes, label and enabling in line with the flags in m_fields, which are the source here.
// A row with neither layers nor elements chosen is set to elements.
void CZel86::SyncSwitches()
{
    PropertyRowFields& f = m_fields;
    if (!f.applyToLayers && !f.applyToElements)
        f.applyToElements = true;
    for (const SwitchBox& s : kSwitchBoxes)
        check(s.id)->setChecked(f.*s.member);
    // This order matters: UpdateBlockLabel may enable the new block field, and UpdateEnabling then
    // disables it again for layers or deletion.
    UpdateBlockLabel();
    UpdateEnabling();
}

// Derives what can be edited from the flags. The steps run from general to special and later ones
// override earlier ones: first layers or elements, then deletion, then the exclusion among the
// switches, and finally new layer mode.
void CZel86::UpdateEnabling()
{
    const PropertyRowFields& f = m_fields;
    const bool elements = f.applyToElements;
    for (const char* id : {"1076", "1077", "1085"})
        edit(id)->setEnabled(true);
    for (const char* id : {"1083", "1081", "1080", "1078", "1082", "1079", "1036", kNewLtFactor, kNewObjectHeight,
                           kNewTextHeight, kNewTextStyle, kNewPolyWidth})
        edit(id)->setEnabled(elements);
    for (QWidget* w : std::initializer_list<QWidget*>{check("1055"), check("1056"), ui_->c1615, ui_->c1616, ui_->c1617,
                                                     ui_->c1618, ui_->c1619, ui_->c1620, ui_->c1621, ui_->c1622,
                                                     ui_->c1623, ui_->c1624, ui_->c1625, ui_->c1626, ui_->c1627,
                                                     ui_->c1628, ui_->c1511})
        w->setEnabled(elements);
    // This method only takes the block field away. Enabling it depends on the kind and is left to
    // UpdateBlockLabel.
    if (!elements)
        edit(kNewBlock)->setEnabled(false);
    check("1054")->setEnabled(!f.unlockElement);
    check("1055")->setEnabled(!f.unlockElement);
    if (check("1054")->isChecked()) {
        for (const char* id : {kNewColor, kNewLinetype, kNewLayer, kNewLtFactor, kNewPolyWidth, kNewObjectHeight,
                               kNewTextHeight, kNewBlock, kNewTextStyle})
            edit(id)->setEnabled(false);
        newLineweightList()->setEnabled(false);
    } else {
        for (const char* id : {kNewColor, kNewLinetype, kNewLayer})
            edit(id)->setEnabled(true);
        if (elements) {
            for (const char* id : {kNewLtFactor, kNewPolyWidth, kNewObjectHeight, kNewTextHeight, kNewTextStyle})
                edit(id)->setEnabled(true);
            newLineweightList()->setEnabled(true);
        }
    }
    // Reading the present state keeps the box disabled where unlocking has already disabled it,
    // and deletion is added as a further reason.
    check("1055")->setEnabled(check("1055")->isEnabled() && !f.deleteElement);
    check("1059")->setEnabled(!f.deleteElement);
    if (f.unlockElement || f.lockElement)
        check("1054")->setEnabled(false);
    // With none of the three set, each can be chosen again, whatever the steps above decided.
    if (!f.unlockElement && !f.lockElement && !f.deleteElement)
        for (const char* id : {"1054", "1055", "1059"})
            check(id)->setEnabled(true);
    ui_->c1521->setText(elements ? QStringLiteral("Layerzugehörigkeit:") : QStringLiteral("Layername:"));
    // New layer mode comes last and overrides everything above. The two lists repeat those in
    // SetNewLayerMode, so a change to one belongs in the other as well.
    if (IsNeu(edit("1075")->text())) {
        for (const char* id : {"1076", "1077", "1081", "1080", "1085", "1078", "1082", "1083", "1079", "1036",
                               kNewObjectHeight, kNewTextHeight, kNewTextStyle, kNewLtFactor, kNewPolyWidth})
            edit(id)->setEnabled(false);
        for (const OldField& o : kOldFields)
            operatorButton(o.button)->setEnabled(false);
        for (const SwitchBox& s : kSwitchBoxes)
            check(s.id)->setEnabled(false);
        for (const char* id : {kNewLayer, kNewLinetype, kNewColor})
            edit(id)->setEnabled(true);
        newLineweightList()->setEnabled(true);
        ui_->c1521->setText(QStringLiteral("Layername:"));
    }
}

// The meaning of the block fields follows the kind: block name for an insert, path for an Xref,
// otherwise the block the element belongs to. A new block can be entered for the first two alone.
// The comparison takes the whole text, so the kind must not have an operator mark.
void CZel86::UpdateBlockLabel()
{
    const QString kind = edit("1036")->text();
    const bool insert = kind.compare(u"INSERT", Qt::CaseInsensitive) == 0 ||
                        kind.compare(u"Einfügereferenz", Qt::CaseInsensitive) == 0;
    const bool xref = kind.compare(u"Xref", Qt::CaseInsensitive) == 0;
    ui_->c1511->setText(insert ? QStringLiteral("Blockname:")
                               : xref ? QStringLiteral("Xref Pfad:") : QStringLiteral("Blockzugehörigkeit:"));
    edit(kNewBlock)->setEnabled(insert || xref);
}

void CZel86::OnSwitchClicked(QCheckBox* box)
{
    PropertyRowFields& f = m_fields;
    const bool on = box->isChecked();
    const QString id = box->objectName();
    // OnDeleteClicked reads the box itself and ends with SyncSwitches, so nothing remains to be
    // done here.
    if (id == u"1054") {
        OnDeleteClicked();
        return;
    }
    if (id == u"1055") {
        // Setting one of delete, lock and unlock clears the other two, while clearing one leaves
        // the others as they are.
        if (on)
            f.lockElement = true, f.deleteElement = false, f.unlockElement = false;
        else
            f.lockElement = false;
        check("1054")->setEnabled(!on);
    } else if (id == u"1059") {
        if (on) {
            f.unlockElement = true, f.deleteElement = false, f.lockElement = false;
            check("1055")->setChecked(false);
        } else {
            f.unlockElement = false;
        }
    } else if (id == u"1057") {
        // The two targets are always opposites after a click: unchecking 1057 gives applyToLayers
        // false and applyToElements true, so one of them stays chosen.
        f.applyToLayers = on, f.applyToElements = !on;
    } else if (id == u"1058") {
        f.applyToElements = on, f.applyToLayers = !on;
    } else if (id == u"1056") {
        f.display = on;
    }
    SyncSwitches();
}

// Takes the state from the box, so that OnInitDialog and SetNewLayerMode can call it too after
// setting the box. An unchecked box clears deletion alone and leaves lock and unlock as they are.
void CZel86::OnDeleteClicked()
{
    PropertyRowFields& f = m_fields;
    if (check("1054")->isChecked())
        f.deleteElement = true, f.lockElement = false, f.unlockElement = false;
    else
        f.deleteElement = false;
    SyncSwitches();
}

// Enters default values: fixed ones for a new layer, "0.00", "CONTINUOUS" and "7", and otherwise
// references to the layer. They go into the controls, and m_fields receives them at the next
// exchange(true).
void CZel86::OnStandardButton()
{
    exchange(true);
    const bool neu = IsNeu(m_fields.oldLayer);
    newLineweightList()->setEditText(neu ? QStringLiteral("0.00") : QStringLiteral("-1.00 (VONLAYER)"));
    edit(kNewLinetype)->setText(neu ? QStringLiteral("CONTINUOUS") : QStringLiteral("VONLAYER"));
    edit(kNewColor)->setText(neu ? QStringLiteral("7") : QStringLiteral("VONLAYER"));
}

void CZel86::OnKindTextChanged()
{
    QLineEdit* kind = edit("1036");
    if (kind->text() == u"*D(Bemaßungsblock)" || kind->text() == u"*D(Dimblock)") {
        // clear() changes the text and would call this method again in the middle of the
        // replacement.
        filling_ = true;
        kind->clear();
        filling_ = false;
        // A dimension block is stored as a filter on the old block name and not as a kind of its
        // own, so the kind stays empty.
        edit("1079")->setText(QStringLiteral("/*D*"));
    }
    UpdateBlockLabel();
    exchange(true);
}

bool CZel86::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        auto* field = qobject_cast<QLineEdit*>(watched);
        if (field && FieldOfControl(field->objectName())) {
            if (event->type() == QEvent::FocusIn)
                OnFieldFocus(field);
            else
                OnFieldLeft(field);
        }
    }
    // The event is passed on after the handling above, so the field still gets its normal focus
    // behaviour.
    return QDialog::eventFilter(watched, event);
}

// A code without a field or without a button is ignored, so callers need not know which fields
// have one. The same holds for HidePickButton.
void CZel86::ShowPickButton(int code)
{
    const Field* f = FieldOfCode(code);
    if (f && f->pickButton)
        button(f->pickButton)->setVisible(true);
}

void CZel86::HidePickButton(int code)
{
    const Field* f = FieldOfCode(code);
    if (f && f->pickButton)
        button(f->pickButton)->setVisible(false);
}

void CZel86::OnFieldFocus(QWidget* widget)
{
    const Field* f = FieldOfControl(widget->objectName());
    // m_iFieldCode still names the previous field here, so its button has to be hidden before the
    // code is replaced. The new code also decides which field TakePick fills.
    HidePickButton(m_iFieldCode);
    m_iFieldCode = f->code;
    auto* field = static_cast<QLineEdit*>(widget);
    field->selectAll();
    if (f->code != 10 && f->code != 14 && f->code != 16 && f->code != 18)
        ShowPickButton(f->code);
}

void CZel86::refuse(QWidget* field, const QString& message)
{
    // The message takes the focus away and setFocus() moves it once more. Both can cause focus-out
    // events, so the flag must stay set until the focus is back in the refused field.
    refusing_ = true;
    platform::showMessage(message, kFieldCheckCaption, platform::MessageIcon::Error);
    field->setFocus();
    // Null for the new lineweight box, which also comes through here and then only gets the focus
    // back.
    if (auto* e = qobject_cast<QLineEdit*>(field))
        e->selectAll();
    refusing_ = false;
}

// Reads the whole row, checks the one field and shows the row again. Nothing is checked once the
// dialog is no longer visible, so closing it brings up no messages.
void CZel86::OnFieldLeft(QWidget* widget)
{
    // A refused field takes the focus back; the field that had it meanwhile is not checked.
    if (refusing_ || !isVisible())
        return;
    const Field* f = FieldOfControl(widget->objectName());
    if (f->check == Check::None)
        return;
    exchange(true);
    // A reference into m_fields: assigning to it below changes the member that exchange(false)
    // then shows.
    QString& value = m_fields.*f->member;
    // Starts with the value unchanged and no error, and ReadBack keeps exactly that.
    FieldCheck result{value, {}};
    switch (f->check) {
    case Check::OldColor: result = CheckOldColor(value); break;
    case Check::NewColor: result = CheckNewColor(value); break;
    case Check::OldKind: {
        // The kind check can also change the old block, so it gets a copy that is stored back and
        // shown together with the kind.
        QString block = m_fields.oldBlock;
        result = CheckOldElementKind(value, block);
        m_fields.oldBlock = block;
        break;
    }
    case Check::Number: result = CheckNumber(f->number, value); break;
    case Check::None:
    case Check::ReadBack: break;
    }
    // The text from the check is taken over and shown even when the field is refused, so the user
    // sees it before the message appears.
    value = result.text;
    exchange(false);
    // exchange(false) suppresses the handler of the kind field, so the label has to be updated
    // explicitly.
    if (f->check == Check::OldKind)
        UpdateBlockLabel();
    if (!result.ok())
        refuse(widget, result.error);
}

// Replaces the chosen list entry with the text the check returns, or empties the box when the
// entry is refused. setEditText() does not send activated, so this does not call itself.
void CZel86::OnNewLineweightChosen(int index)
{
    QComboBox* list = newLineweightList();
    const FieldCheck result = CheckNewLineweight(list->itemText(index));
    if (!result.ok()) {
        list->setEditText(QString());
        refuse(list, result.error);
    } else {
        list->setEditText(result.text);
    }
    exchange(true);
}

// Puts a picked value into the field whose code is in m_iFieldCode. Appending applies to the new
// layer, code 2, alone; elsewhere the pick replaces the value. Code 31 also belongs to the old
// lineweight, whose field is listed under 32.
void CZel86::TakePick(const QString& text, bool append)
{
    const int code = m_iFieldCode;
    if (code == 2 && append)
        m_fields.newLayer += text;
    else if (code == 31)
        m_fields.oldLineweight = text;
    else if (const Field* f = FieldOfCode(code))
        m_fields.*f->member = text;
    exchange(false);
    const Field* focus = code == 31 ? FieldOfCode(32) : FieldOfCode(code);
    // Codes 19, 20 and 32 are left out: their fields take the text but do not get the focus back.
    if (focus && ((code >= 1 && code <= 11) || (code >= 13 && code <= 18) || code == 31)) {
        QLineEdit* field = edit(focus->control);
        field->setFocus();
        field->selectAll();
    }
}

// Gives five strings for each new layer: name, a fixed "0", colour number, linetype and
// lineweight. The list is flat, so a reader has to step through it by five.
void CZel86::CollectNewLayers(QStringList& layers) const
{
    layers.clear();
    ZelDXFEntityCode codes;
    ZelDXFFarbnummer words;
    QStringList items;
    for (qsizetype i = 0; i < m_arrOldRows.size(); ++i) {
        // Row numbers count from 1, hence i + 1. The row being edited is skipped; its stored text
        // is renewed when GoToRow leaves it, not while its fields are being changed.
        if (unsigned(i + 1) == m_uRowNumber || !IsNewLayerRow(m_arrOldRows[i]))
            continue;
        codes.SplitItems(m_arrNewRows.value(i), items);
        // These stand in for whatever a row leaves out. Items "&lay:", "WALL" alone give WALL with
        // colour 255, CONTINUOUS and 0.0.
        QString name = QStringLiteral("0"), color = QStringLiteral("255"), linetype = QStringLiteral("CONTINUOUS"),
                weight = QStringLiteral("0.0");
        // Items alternate between code and value. The test on k + 1 skips a trailing code without
        // a value, and if a code occurs twice the later value counts.
        for (qsizetype k = 0; k + 1 < items.size(); k += 2) {
            const QString& code = items[k];
            if (code == u"&lay:")
                name = items[k + 1];
            else if (code == u"&far:" || code == u"&col:")
                color = items[k + 1];
            else if (code == u"&lin:")
                linetype = items[k + 1];
            else if (code == u"&wid:")
                weight = items[k + 1];
        }
        layers << name << QStringLiteral("0") << words.LookupNumber(color) << linetype << weight;
    }
}
