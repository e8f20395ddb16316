// CAktiveElemente: the active-settings dialog.
#include "app/active_elements.h"

#include <QListWidget>
#include <QPushButton>

#include "widgets/control_ids.h"
#include "platform/messages.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "settings/settings_globals.h"
#include "ui_active_elements.h"

namespace activeelements {
namespace {

using settings::Family;
using settings::KeyEntry;
using settings::MemberKind;

// Both ends count, so {132, 140} covers nine entries.
struct Range {
    int first;
    int last;
};
// The numbers are positions in the TG and RD key tables, not parts of key names. Inserting or
// removing a table entry shifts the ones after it, and the ranges in kKinds then have to move
// along.
struct KindSet {
    std::initializer_list<Range> switches;  // TG entries
    std::initializer_list<Range> radios;    // RD entries
};
// The key sets of the three kinds, as entries of the TG and RD tables.
const KindSet kKinds[] = {
    {{{41, 131}, {141, 145}, {150, 158}}, {{34, 55}, {58, 59}}},
    {{{132, 140}}, {{56, 57}}},
    {{{17, 40}}, {{23, 33}}},
};

bool inRanges(std::initializer_list<Range> ranges, int index)
{
    for (const Range& r : ranges)
        if (index >= r.first && index <= r.last)
            return true;
    return false;
}

const KeyEntry& entryOf(Family family, int index) { return settings::KeyTable(family)[index]; }

// Whether a key of the kind counts as on.
bool isOn(Family family, int index, const SConversionSettings& s)
{
    // A choice key is on while its member holds the entry's own value, so of several entries that
    // share one member but differ in value at most one is on. An entry that is neither choice nor
    // switch is never on.
    const KeyEntry& e = entryOf(family, index);
    if (e.kind == MemberKind::Choice)
        return s.*e.choice == e.value;
    if (e.kind != MemberKind::Switch)
        return false;
    // Of the three layout switches only one counts: the one that is on alone.
    const bool* trio[] = {&s.m_bTGK57_4, &s.m_bTGK57_5, &s.m_bTGK57_6};
    // The entry is recognised by the address of its member in this record. With i = 2 the other
    // two are (2 + 1) % 3 = 0 and (2 + 2) % 3 = 1. If m_bTGK57_4 and m_bTGK57_5 are both set,
    // neither counts as on.
    for (int i = 0; i < 3; ++i)
        if (&(s.*e.flag) == trio[i])
            return *trio[i] && !*trio[(i + 1) % 3] && !*trio[(i + 2) % 3];
    return s.*e.flag;
}

// Tells the two switches that Fill lists by a rule of their own. Callers test for
// MemberKind::Switch first, because flag is read only for that kind.
bool isTwinLayerSwitch(const KeyEntry& e)
{
    return e.flag == &SConversionSettings::m_bTGK31_1 || e.flag == &SConversionSettings::m_bTGK31_2;
}

struct Found {
    Family family;
    int index;
};
// The marker picks the table, then the whole trimmed line is looked up as the key name. Unknown
// names, keys of another kind and entries that are neither switch nor choice give nullopt, so
// callers that have ruled out Switch may use choice without a further test.
std::optional<Found> keyOfLine(const QString& line, int kind)
{
    Family family;
    if (line.contains(QLatin1String("[IDC_TG")))
        family = Family::TG;
    else if (line.contains(QLatin1String("[IDC_RD")))
        family = Family::RD;
    else
        return std::nullopt;
    const auto index = settings::FindKeyIndex(family, line.trimmed());
    if (!index || !InKind(kind, family, *index))
        return std::nullopt;
    const KeyEntry& e = entryOf(family, *index);
    if (e.kind != MemberKind::Switch && e.kind != MemberKind::Choice)
        return std::nullopt;
    return Found{family, *index};
}

}  // namespace

bool InKind(int kind, Family family, int index)
{
    // Keeps kind - 1 inside kKinds. Families other than TG and RD belong to no kind.
    if (kind < 1 || kind > 3)
        return false;
    const KindSet& set = kKinds[kind - 1];
    if (family == Family::TG)
        return inRanges(set.switches, index);
    if (family == Family::RD)
        return inRanges(set.radios, index);
    return false;
}

QString HelpFolder()
{
    // A variable holding only blanks counts as unset and the program folder is used. Callers
    // append file names directly to the result, hence the slash at the end of the relative part.
    QString base = qEnvironmentVariable("MORVEX2006").trimmed();
    if (base.isEmpty())
        base = g_szProgramFolder;
    return platform::joinPath(base, QStringLiteral("PROGRAM/HELP/"));
}

QString DescriptionFilePath() { return HelpFolder() + QStringLiteral("german/prot_g.txt"); }

Lists Fill(const QStringList& lines, int kind, bool extras, const SConversionSettings& s)
{
    Lists lists;
    // The text comes in pairs, a key line and then its description. A key line at the very end has
    // no description and is left out.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        const auto key = keyOfLine(lines[i], kind);
        if (!key)
            continue;
        // Steps over the description as well, so it is never examined as a key line itself.
        const QString& description = lines[++i];
        const bool on = isOn(key->family, key->index, s);
        if (on)
            lists.active << description;
        const KeyEntry& e = entryOf(key->family, key->index);
        // With extras the twin layer switches are offered as possible even while they are on, so
        // one can stand in both lists. Without extras they never appear under possible. Every
        // other key goes into exactly one list.
        if (extras && e.kind == MemberKind::Switch && isTwinLayerSwitch(e))
            lists.possible << description;
        else if (!on && !(e.kind == MemberKind::Switch && isTwinLayerSwitch(e)))
            lists.possible << description;
    }
    return lists;
}

// The list entry must begin with the text, not the reverse: "Layer" finds "LAYER 2", but "Layer 2"
// does not find "Layer". An empty text finds the first entry of a list that has one.
int FindPrefix(const QStringList& list, const QString& text)
{
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list[i].startsWith(text, Qt::CaseInsensitive))
            return int(i);
    return -1;
}

// The chosen indexes refer to source as it was on entry, and both parts keep their order. A moved
// text that target already has leaves source without being added again, which keeps a twin layer
// switch from being listed twice.
void Move(QStringList& source, QStringList& target, const QList<int>& chosen)
{
    QStringList moved;
    QStringList kept;
    for (qsizetype i = 0; i < source.size(); ++i)
        (chosen.contains(int(i)) ? moved : kept) << source[i];
    source = kept;
    for (const QString& text : moved)
        if (FindPrefix(target, text) < 0)
            target << text;
}

// Walks the TG table only, so settings held by RD entries keep their values.
void SwitchKindOff(int kind, SConversionSettings& s)
{
    const auto table = settings::KeyTable(Family::TG);
    for (int i = 0; i < int(table.size()); ++i) {
        if (!InKind(kind, Family::TG, i))
            continue;
        if (table[i].kind == MemberKind::Switch)
            s.*table[i].flag = false;
        else if (table[i].kind == MemberKind::Choice)
            s.*table[i].choice = 0;
    }
}

void ApplyActive(const QStringList& lines, int kind, const QStringList& active, SConversionSettings& s)
{
    // Clearing comes first, so a switch whose description is missing from the active list ends up
    // off.
    SwitchKindOff(kind, s);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // An empty line would match every entry; it describes nothing.
        if (lines[i].isEmpty() || FindPrefix(active, lines[i]) < 0)
            continue;
        // The description is at i and its key one line above, which is why the loop starts at 1.
        // RD keys are passed over here just as SwitchKindOff leaves them alone.
        const auto key = keyOfLine(lines[i - 1], kind);
        if (!key || key->family != Family::TG)
            continue;
        const KeyEntry& e = entryOf(Family::TG, key->index);
        if (e.kind == MemberKind::Switch)
            s.*e.flag = true;
        else
            s.*e.choice = e.value;
    }
}

}  // namespace activeelements

CAktiveElemente::CAktiveElemente(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::CAktiveElemente>())
{
    ui_->setupUi(this);
    widgets::ApplyControlIds(this);
    // The numeric names have to be in place before these lookups, so they follow setupUi and
    // ApplyControlIds. The list pointers are later used without a null check.
    m_ListActive = findChild<QListWidget*>(QStringLiteral("1053"));
    m_ListPossible = findChild<QListWidget*>(QStringLiteral("1064"));
    auto button = [this](const char* id) { return findChild<QPushButton*>(QLatin1String(id)); };
    connect(button("1012"), &QPushButton::clicked, this, &CAktiveElemente::OnActivate);
    connect(button("1011"), &QPushButton::clicked, this, &CAktiveElemente::OnDeactivate);
    connect(button("1014"), &QPushButton::clicked, this, &CAktiveElemente::OnDeactivateAll);
    connect(button("1013"), &QPushButton::clicked, this, &CAktiveElemente::OnActivateAll);
    connect(button("1010"), &QPushButton::clicked, this, &CAktiveElemente::OnDefaults);
    connect(button("1"), &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ListPossible, &QListWidget::itemDoubleClicked, this, &CAktiveElemente::OnActivate);
    connect(m_ListActive, &QListWidget::itemDoubleClicked, this, &CAktiveElemente::OnDeactivate);
}

// Defined here because unique_ptr needs the complete Ui class to delete it.
CAktiveElemente::~CAktiveElemente() = default;

// The lists are filled anew on each call from m_nKind and m_settings, so both must be set
// beforehand.
int CAktiveElemente::exec()
{
    OnInitDialog();
    return QDialog::exec();
}

void CAktiveElemente::OnInitDialog()
{
    m_ListActive->clear();
    m_ListPossible->clear();
    static const char* const kTitles[] = {"Aktive Manipulation auflisten", "Aktive Tools auflisten",
                                          "Aktive Scripts auflisten"};
    if (m_nKind >= 1 && m_nKind <= 3)
        setWindowTitle(QString::fromLatin1(kTitles[m_nKind - 1]));
    findChild<QPushButton*>(QStringLiteral("1010"))->setEnabled(m_nKind != 2);
    FillLists(m_nKind, true);
}

// Appends to the lists, so callers clear them first. If the description file cannot be read,
// nothing is added.
void CAktiveElemente::FillLists(int kind, bool extras)
{
    bool ok = false;
    const QStringList lines = platform::readTextLines(activeelements::DescriptionFilePath(), &ok);
    if (!ok)
        return;
    const activeelements::Lists lists = activeelements::Fill(lines, kind, extras, m_settings);
    m_ListActive->addItems(lists.active);
    m_ListPossible->addItems(lists.possible);
}

QStringList CAktiveElemente::entries(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

void CAktiveElemente::setEntries(QListWidget* list, const QStringList& texts)
{
    list->clear();
    list->addItems(texts);
}

// Works on copies of the texts and then rebuilds both lists, so the selection is gone afterwards.
void CAktiveElemente::move(QListWidget* from, QListWidget* to, bool all)
{
    QStringList source = entries(from);
    QStringList target = entries(to);
    QList<int> chosen;
    for (int i = 0; i < from->count(); ++i)
        if (all || from->item(i)->isSelected())
            chosen << i;
    activeelements::Move(source, target, chosen);
    setEntries(from, source);
    setEntries(to, target);
}

// A double click ends here too; its item is not passed on, and what moves is the current
// selection.
void CAktiveElemente::OnActivate() { move(m_ListPossible, m_ListActive, false); }
void CAktiveElemente::OnDeactivate() { move(m_ListActive, m_ListPossible, false); }
void CAktiveElemente::OnDeactivateAll() { move(m_ListActive, m_ListPossible, true); }
void CAktiveElemente::OnActivateAll() { move(m_ListPossible, m_ListActive, true); }

void CAktiveElemente::OnDefaults()
{
    if (m_nKind == 2)
        return;
    const QString question = m_nKind == 1 ? QStringLiteral("Sollen die Standardwerte eingestellt werden?")
                                          : QStringLiteral("Sollen die Standartwerte eingestellt werden?");
    if (platform::showMessage(question, QString(), platform::MessageIcon::Question, platform::MessageButtons::YesNo) !=
        platform::MessageAnswer::Yes)
        return;
    // This happens before the file is tried. If reading fails, the lists still show the former
    // entries, and OnClose sets their TG switches again from there.
    activeelements::SwitchKindOff(m_nKind, m_settings);
    const QString file =
        activeelements::HelpFolder() + (m_nKind == 1 ? QStringLiteral("start.def") : QStringLiteral("script.def"));
    bool ok = false;
    platform::readTextLines(file, &ok);
    if (ok) {
        m_ListActive->clear();
        m_ListPossible->clear();
        FillLists(m_nKind, false);
    } else {
        platform::showMessage(m_nKind == 1 ? QStringLiteral("Datei START.DEF nicht geöffnet.")
                                           : QStringLiteral("Datei SCRIPT.DEF nicht geöffnet."),
                              QString(), platform::MessageIcon::Information);
    }
}

void CAktiveElemente::OnClose()
{
    bool ok = false;
    const QStringList lines = platform::readTextLines(activeelements::DescriptionFilePath(), &ok);
    // Without the description lines ApplyActive would only switch the kind off, so an unreadable
    // file leaves the settings as they are.
    if (!ok)
        return;
    activeelements::ApplyActive(lines, m_nKind, entries(m_ListActive), m_settings);
}

// QDialog's accept and reject both pass through done, so the lists are written into m_settings
// whatever the result; a caller tells the cases apart by the value exec returns.
void CAktiveElemente::done(int result)
{
    OnClose();
    QDialog::done(result);
}
