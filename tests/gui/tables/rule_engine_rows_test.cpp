// Rows the property row editor composes, read by the conversion library's rule engine: each
// must give the rule the user meant.
#include "rules/filter.h"
#include "tables/element_kinds.h"
#include "tables/property_field_checks.h"
#include "tables/property_row.h"
#include "tables/property_table_file.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "test_env.h"

namespace {

// The row as the option file carries it: old and new part separated by a tab.
QList<RULE_INFO> RulesOf(const PropertyRowFields& fields)
{
    // A new filter for each call, so m_arrRules holds the rules of this one row and nothing from
    // an earlier one.
    CdxlFilter filter;
    filter.m_bInclusive = true;  // as when the option file is read
    const PropertyRowTexts t = ComposePropertyRow(fields);
    filter.ParseTableRow(t.oldText + u'\t' + t.newText, 1);
    return filter.m_arrRules;
}

// Gives the first term with the command, or nullptr. The pointer leads into the list that was
// passed, so the list has to outlive it; the tests therefore keep the result of RulesOf in a local
// variable instead of passing it on as a temporary.
const _CDXLRULE* Term(const QList<_CDXLRULE>& terms, int command)
{
    for (const _CDXLRULE& t : terms)
        if (t.m_iCommand == command)
            return &t;
    return nullptr;
}

TEST(RuleEngineRows, FilterWithOperatorsAndNewProperties)
{
    // The old fields have to come back as conditions in m_arrIf, the new ones as actions in
    // m_arrThen. All of them sit in one row and so give one rule, not one rule per field.
    PropertyRowFields f;
    f.oldLayer = "Mauer 1";
    // The typed number becomes a name behind its operator, and the engine has to turn that back
    // into the number: "<3" is composed as "<grün" and read as value 3 with OpLessEqual.
    f.oldColor = CheckOldColor("<3").text;  // "<grün"
    // The operator is part of the field's text. The engine must split "~2.5" into OpNotEqual and
    // the number 2.5.
    f.oldTextHeight = "~2.5";
    f.oldKind = "Kreis";
    f.newLayer = "Neu";
    f.newColor = CheckNewColor("7").text;  // "weiss"
    f.newLineweight = "0.50";
    f.display = false;
    const QList<RULE_INFO> rules = RulesOf(f);
    ASSERT_EQ(rules.size(), 1);
    const RULE_INFO& r = rules[0];
    ASSERT_TRUE(Term(r.m_arrIf, isLayerName));
    EXPECT_EQ(Term(r.m_arrIf, isLayerName)->m_strValue, "Mauer 1");
    ASSERT_TRUE(Term(r.m_arrIf, isColor));
    EXPECT_EQ(Term(r.m_arrIf, isColor)->m_iValue, 3);
    EXPECT_EQ(Term(r.m_arrIf, isColor)->m_iOperator, OpLessEqual);
    ASSERT_TRUE(Term(r.m_arrIf, isTextHight));
    EXPECT_EQ(Term(r.m_arrIf, isTextHight)->m_iOperator, OpNotEqual);
    EXPECT_DOUBLE_EQ(Term(r.m_arrIf, isTextHight)->m_dValue, 2.5);
    ASSERT_TRUE(Term(r.m_arrIf, isA));
    EXPECT_EQ(Term(r.m_arrIf, isA)->m_iKind, KindCircle);
    EXPECT_EQ(Term(r.m_arrThen, setLayerName)->m_strValue, "Neu");
    EXPECT_EQ(Term(r.m_arrThen, setColor)->m_iValue, 7);
    EXPECT_DOUBLE_EQ(Term(r.m_arrThen, setWeight)->m_dValue, 0.5);
}

TEST(RuleEngineRows, EveryFilterFieldWithEveryOperator)
{
    // One filter field per case: member says which field of the row is set, command which term
    // must come out of it, and numeric whether the ordering marks are tried on it.
    struct FieldCase {
        QString PropertyRowFields::*member;
        QString value;
        int command;
        bool numeric;
    } fields[] = {
        {&PropertyRowFields::oldLayer, "A*", isLayerName, false},
        {&PropertyRowFields::oldLinetype, "DASHED", isLineType, false},
        {&PropertyRowFields::oldColor, QString::fromUtf8("grün"), isColor, true},
        {&PropertyRowFields::oldLineweight, "0.35", isWeight, true},
        {&PropertyRowFields::oldLtFactor, "2", isLtFactor, true},
        {&PropertyRowFields::oldObjectHeight, "1.5", isObjectHight, true},
        {&PropertyRowFields::oldTextHeight, "2.5", isTextHight, true},
        {&PropertyRowFields::oldTextStyle, "Standard", isTextStyle, false},
        {&PropertyRowFields::oldPolyWidth, "0.5", isPolyWidth, true},
        {&PropertyRowFields::oldBlock, "/*D*", isBlockMember, false},
    };
    // The marks the operator buttons write, and the comparison the engine makes of them.
    const std::pair<QString, int> marks[] = {{"", OpEqual}, {"<", OpLessEqual}, {">", OpGreaterEqual}, {"~", OpNotEqual}};
    // Six numeric fields with four marks and four text fields with two give 32 rows, each with a
    // single condition, so a wrong term cannot hide behind another one.
    for (const FieldCase& field : fields) {
        for (const auto& [mark, op] : marks) {
            // Text fields are tried with equality and "~" only; "<" and ">" are left to the fields
            // that hold numbers.
            if (!field.numeric && (mark == "<" || mark == ">"))
                continue;
            // All combinations fail on the same lines below, so the trace names the one at work,
            // such as "~A*" or "<0.35".
            SCOPED_TRACE((mark + field.value).toStdString());
            PropertyRowFields f;
            f.*field.member = mark + field.value;
            // Gives the row something to change; the field under test supplies just the condition.
            f.newColor = "1";
            // With display off, the lineweight condition is isWeight. A row that takes display
            // properties has isDisplayWeight in its place, as the test with decimal commas shows,
            // and the lookup by command would then find nothing.
            f.display = false;
            const QList<RULE_INFO> rules = RulesOf(f);
            ASSERT_EQ(rules.size(), 1);
            const _CDXLRULE* term = Term(rules[0].m_arrIf, field.command);
            ASSERT_TRUE(term);
            EXPECT_EQ(term->m_iOperator, op);
        }
    }
}

TEST(RuleEngineRows, SpecialColoursAndLineweightTargets)
{
    // Colour and lineweight are paired in each case, so one row checks both targets. The special
    // colours have the numbers 0 and 256 to 259, and the special lineweights have negative
    // indices. The last case is an ordinary one: "gruen" without umlaut is 3, and "0.00" is index
    // 0.
    struct Case {
        QString newColor;
        QString newLineweight;
        int color;
        int weightIndex;
    } cases[] = {
        {"wielayer", "-3.00 (WIELAYER)", 257, -3},
        {"wieinsert", "-5.00 (WIEINSERT)", 258, -5},
        {"auflayer", "-4.00 (AUFLAYER)", 259, -4},
        {"VONLAYER", "-1.00 (VONLAYER)", 256, -1},
        {"VONBLOCK", "-2.00 (VONBLOCK)", 0, -2},
        {"gruen", "0.00", 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.newColor.toStdString());
        PropertyRowFields f;
        f.oldLayer = "A";
        // The check runs first, as in the editor, so names typed in small or capital letters reach
        // the row in the form it returns. The lineweight goes in unchecked, with its name in
        // brackets behind the number.
        f.newColor = CheckNewColor(c.newColor).text;
        f.newLineweight = c.newLineweight;
        const QList<RULE_INFO> rules = RulesOf(f);
        ASSERT_EQ(rules.size(), 1);
        ASSERT_TRUE(Term(rules[0].m_arrThen, setColor));
        EXPECT_EQ(Term(rules[0].m_arrThen, setColor)->m_iValue, c.color);
        ASSERT_TRUE(Term(rules[0].m_arrThen, setWeight));
        // Special lineweights are compared as the whole number in m_iValue, not as m_dValue:
        // "-3.00 (WIELAYER)" has to arrive as -3.
        EXPECT_EQ(Term(rules[0].m_arrThen, setWeight)->m_iValue, c.weightIndex);
    }
}

// A table file saved with decimal commas (by hand, or by a version that kept what was typed)
// gives the rules its numbers mean.
TEST(RuleEngineRows, ATableFileSavedWithDecimalCommas)
{
    const QString path = QDir(testenv::testDir()).filePath("Komma.tab");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The blank after "0,35" parts old from new. txh stands on both sides with different numbers,
    // 2,5 as condition and 7,5 as action, so values that land on the wrong side are noticed.
    const QString text = QStringLiteral(";List : Komma.tab\r\n;\r\n&txh:2,5&wid:0,35 &far:1&obj:121&txh:7,5&ltf:1,5\r\n");
    // Byte order mark of UTF-16 with the low byte first. The length is given because these are raw
    // bytes, not text.
    f.write("\xFF\xFE", 2);
    // size() counts 16-bit units, hence twice as many bytes. They are written as they lie in
    // memory, which fits the mark above on a little-endian machine.
    f.write(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    // Closing writes out what is still buffered; the reader opens the file by its path right
    // after.
    f.close();
    const PropertyTableRead read = ReadPropertyTable(path);
    ASSERT_EQ(read.oldRows.size(), 1);
    CdxlFilter filter;
    filter.m_bInclusive = true;
    filter.ParseTableRow(read.oldRows[0] + u'\t' + read.newRows[0], 1);
    ASSERT_EQ(filter.m_arrRules.size(), 1);
    const RULE_INFO& r = filter.m_arrRules[0];
    ASSERT_TRUE(Term(r.m_arrIf, isTextHight));
    EXPECT_DOUBLE_EQ(Term(r.m_arrIf, isTextHight)->m_dValue, 2.5);
    ASSERT_TRUE(Term(r.m_arrIf, isDisplayWeight));  // the row takes display properties
    EXPECT_DOUBLE_EQ(Term(r.m_arrIf, isDisplayWeight)->m_dValue, 0.35);
    ASSERT_TRUE(Term(r.m_arrThen, setTextHight));
    EXPECT_DOUBLE_EQ(Term(r.m_arrThen, setTextHight)->m_dValue, 7.5);
    ASSERT_TRUE(Term(r.m_arrThen, setLtFactor));
    EXPECT_DOUBLE_EQ(Term(r.m_arrThen, setLtFactor)->m_dValue, 1.5);
}

TEST(RuleEngineRows, SwitchesOfTheObjectItem)
{
    // Deleting needs no new property: the kind as condition and the switch alone give a rule with
    // setPurge.
    PropertyRowFields del;
    del.oldKind = "Linie";
    del.deleteElement = true;
    QList<RULE_INFO> rules = RulesOf(del);
    ASSERT_EQ(rules.size(), 1);
    EXPECT_TRUE(Term(rules[0].m_arrThen, setPurge));

    PropertyRowFields layers;
    layers.oldLayer = "[neu]";
    layers.newLayer = "NEU";
    // Applied to layers and not to elements, the rule gets the condition isLayerTable.
    layers.applyToLayers = true, layers.applyToElements = false;
    rules = RulesOf(layers);
    ASSERT_EQ(rules.size(), 1);
    EXPECT_TRUE(Term(rules[0].m_arrIf, isLayerTable));

    PropertyRowFields lock;
    lock.oldLayer = "A";
    lock.lockElement = true;
    rules = RulesOf(lock);
    ASSERT_EQ(rules.size(), 1);
    EXPECT_TRUE(Term(rules[0].m_arrThen, setLock));

    // Unlocking differs from locking in that it also adds a condition: isLocked restricts the rule
    // to elements that are locked, and setUnlock is its action.
    PropertyRowFields unlock;
    unlock.oldLayer = "A";
    unlock.unlockElement = true;
    rules = RulesOf(unlock);
    ASSERT_EQ(rules.size(), 1);
    EXPECT_TRUE(Term(rules[0].m_arrIf, isLocked));
    EXPECT_TRUE(Term(rules[0].m_arrThen, setUnlock));
}

TEST(RuleEngineRows, EveryAcceptedElementKindIsKnown)
{
    // The anonymous-block keywords stand for block names ("/*D*", "/*X*"), not for a kind: the
    // editor's check turns them into the block filter.
    const QStringList blockWords = {QString::fromUtf8("*D(BEMAßUNGSBLOCK)"), "*D(DIMBLOCK)",
                                    "*X(SCHRAFFURBLOCK)", "*X(HATCHBLOCK)"};
    // Used for the kind lookup only; RulesOf makes its own filter for each row.
    CdxlFilter filter;
    for (std::u16string_view kind : AcceptedElementKinds()) {
        // A string view need not end in a zero, so its length is passed along.
        const QString name = QString::fromUtf16(kind.data(), qsizetype(kind.size()));
        if (blockWords.contains(name)) {
            QString block;
            EXPECT_EQ(CheckOldElementKind(name, block).text, "") << name.toStdString();
            EXPECT_TRUE(block.startsWith("/*")) << name.toStdString();
            continue;
        }
        // A pair of kinds gives a rule per kind; each row of it must parse to rules.
        PropertyRowFields f;
        f.oldKind = name;
        f.newColor = "1";
        EXPECT_FALSE(RulesOf(f).isEmpty()) << name.toStdString();
        _CDXLRULE term;
        // A pair such as "x und y" is excused from the lookup of a single kind; for it, the rules
        // parsed from the row above are the proof.
        const bool pair = name.contains(QStringLiteral(" und ")) || name.contains(QStringLiteral(" and "));
        EXPECT_TRUE(pair || filter.LookupObjectKind(name, term)) << name.toStdString();
    }
}

}  // namespace

namespace {

// The presets shipped in the program folder: rows the editor would write alike, each giving
// rules without complaint.
TEST(RuleEngineRows, ShippedPresetsAreSoundRows)
{
    const QDir folder(testenv::sourceDir() + "/data/RV-Standard-Settings/Ger");
    const QStringList files = folder.entryList({"*.tab"}, QDir::Files);
    // Without this, an empty or misplaced folder would let the test pass with no row looked at.
    ASSERT_FALSE(files.isEmpty());
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        const PropertyTableRead read = ReadPropertyTable(folder.filePath(file));
        ASSERT_TRUE(read.opened);
        EXPECT_TRUE(read.skipped.isEmpty());
        ASSERT_FALSE(read.oldRows.isEmpty());
        for (qsizetype i = 0; i < read.oldRows.size(); ++i) {
            // Taking a row apart and composing it again must give the same two texts, character
            // for character. Otherwise a preset row would change by merely being opened in the
            // editor and accepted.
            const PropertyRowFields fields = DecomposePropertyRow(read.oldRows[i], read.newRows[i]);
            const PropertyRowTexts again = ComposePropertyRow(fields);
            EXPECT_EQ(again.oldText, read.oldRows[i]);
            EXPECT_EQ(again.newText, read.newRows[i]);
            QString block;
            EXPECT_TRUE(CheckOldElementKind(fields.oldKind, block).ok());
            EXPECT_TRUE(CheckOldColor(fields.oldColor).ok());
            CdxlFilter filter;
            filter.m_bInclusive = true;
            // Row numbers count from 1, the index from 0.
            filter.ParseTableRow(read.oldRows[i] + u'\t' + read.newRows[i], int(i + 1));
            EXPECT_FALSE(filter.m_arrRules.isEmpty());
        }
    }
    // Looked at once after all files, so a message shown for any row of any preset fails the test.
    EXPECT_TRUE(testenv::recorder().shown().empty());
}

}  // namespace
