// The element-property rows: items, colour words and names, compose and decompose.
#include "tables/property_row.h"

#include <gtest/gtest.h>

namespace {

// Reading and composing is not the identity: the "again" texts hold the normal form, with
// lower-case German codes, a fixed item order, decimal points and complete object flags.
struct RowCase {
    const char* name;
    QString oldText, newText;  // read
    QString oldAgain, newAgain;  // composed again
};

PropertyRowFields Fresh() { return PropertyRowFields{}; }

TEST(PropertyRow, FreshRecordComposesToTheDefaultFlags)
{
    // An untouched record has no filter, so the old text is empty, but the new text still carries
    // its flags: 121 means no lock or delete, apply to elements, display on.
    const PropertyRowTexts t = ComposePropertyRow(Fresh());
    EXPECT_EQ(t.oldText, "");
    EXPECT_EQ(t.newText, "&obj:121");
}

TEST(PropertyRow, RoundTrips)
{
    // How short flags are completed depends on what follows. "&obj:12" in front of another item
    // becomes 131, at the end of the text it becomes 121, and a lone "-" becomes -31.
    const RowCase cases[] = {
        {"colour word", "", "&far:rot", "", "&far:rot&obj:121"},
        {"upper-case code, mixed case ignored", "&LAY:X&Lin:Y", "", "&lay:X", "&obj:121"},
        {"later item wins", "&lay:A&lay:B", "", "&lay:B", "&obj:121"},
        {"delete flag alone at the end", "", "&obj:-", "", "&obj:-31"},
        {"two flags before an item", "", "&obj:12&txh:3", "", "&obj:131&txh:3"},
        {"two flags at the end", "", "&obj:12", "", "&obj:121"},
        {"neither apply-to", "", "&obj:101", "", "&obj:101"},
        {"lock, layers only, no display", "", "&obj:010", "", "&obj:010"},
        {"unlock", "", "&obj:331", "", "&obj:331"},
        {"lineweight with comma", "&wid:0,35", "&wid:-3,00", "&wid:0.35", "&obj:121&wid:-3.00"},
        {"every number with a decimal comma, names keep theirs", "&lay:A,B&txh:<2,5&obh:1,5&plb:0,5&ltf:2,0",
         "&lay:C,D&txh:3,5&obh:2,5&plb:1,5&ltf:0,5", "&lay:A,B&txh:<2.5&obh:1.5&plb:0.5&ltf:2.0",
         "&lay:C,D&obj:121&txh:3.5&obh:2.5&plb:1.5&ltf:0.5"},
        {"on-layer and like-insert lineweights", "", "&wid:-4.00&lay:L", "", "&lay:L&obj:121&wid:-4.00"},
        {"every old and new kind",
         "&lay:<A&lin:~B&far:>3&sti:S&blo:B1&obj:~Kreis&txh:<2.5&wid:>0.35&obh:1&plb:0.5&ltf:2",
         "&lay:N&lin:L&far:weiss&sti:T&blo:X&obj:121&txh:3&wid:0.50&obh:2&plb:1&ltf:4",
         "&lay:<A&lin:~B&far:>3&sti:S&blo:B1&obj:~Kreis&txh:<2.5&wid:>0.35&obh:1&plb:0.5&ltf:2",
         "&lay:N&lin:L&far:weiss&sti:T&blo:X&obj:121&txh:3&wid:0.50&obh:2&plb:1&ltf:4"},
        {"English codes become German", "&col:3&sty:S&plw:1", "&col:VONLAYER&sty:T&plw:2",
         "&far:3&sti:S&plb:1", "&far:VONLAYER&sti:T&obj:121&plb:2"},
        {"text before the first item ignored, unknown code skipped", "xx&abc:1&lay:A", "", "&lay:A", "&obj:121"},
        {"blank inside a value", "&lay:Mein Layer", "&lay:Neu 1", "&lay:Mein Layer", "&lay:Neu 1&obj:121"},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both directions run in one go, so a failure here may lie in either; the flag and
        // lineweight tests below look at the fields between them.
        const PropertyRowTexts t = ComposePropertyRow(DecomposePropertyRow(c.oldText, c.newText));
        EXPECT_EQ(t.oldText, c.oldAgain);
        EXPECT_EQ(t.newText, c.newAgain);
    }
}

TEST(PropertyRow, ObjectFlagsSetTheSwitches)
{
    // The flags are read by position. The first is - for delete, 0 for lock, 3 for unlock and 1
    // for none. The second adds 1 for layers and 2 for elements. The third is 1 for display. So
    // "010" locks, applies to layers and hides, while "-20" deletes, applies to elements and
    // hides.
    struct Case {
        QString newText;
        bool del, lock, unlock, layers, elements, display;
    } cases[] = {
        {"&obj:-", true, false, false, true, true, true},
        {"&obj:12&txh:1", false, false, false, true, true, true},
        {"&obj:12", false, false, false, false, true, true},
        {"&obj:101", false, false, false, false, false, true},
        {"&obj:010", false, true, false, true, false, false},
        {"&obj:331", false, false, true, true, true, true},
        {"&obj:-20", true, false, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.newText.toStdString());
        const PropertyRowFields f = DecomposePropertyRow({}, c.newText);
        EXPECT_EQ(f.deleteElement, c.del);
        EXPECT_EQ(f.lockElement, c.lock);
        EXPECT_EQ(f.unlockElement, c.unlock);
        EXPECT_EQ(f.applyToLayers, c.layers);
        EXPECT_EQ(f.applyToElements, c.elements);
        EXPECT_EQ(f.display, c.display);
    }
}

TEST(PropertyRow, LineweightWordsOnTheNewSide)
{
    // On the new side a negative width gets its word appended for display, so -3,00 is kept as
    // "-3.00 (WIELAYER)". The old side keeps the bare number.
    EXPECT_EQ(DecomposePropertyRow({}, "&wid:-3,00").newLineweight, "-3.00 (WIELAYER)");
    EXPECT_EQ(DecomposePropertyRow({}, "&wid:-4.00").newLineweight, "-4.00 (AUFLAYER)");
    EXPECT_EQ(DecomposePropertyRow("&wid:-1.00", {}).oldLineweight, "-1.00");
    PropertyRowFields f;
    // Composing takes the number in front and drops the word in brackets. A text with the word
    // alone has no number to take, so the item is written with an empty value.
    f.newLineweight = "-5.00 (WIEINSERT)";
    EXPECT_EQ(ComposePropertyRow(f).newText, "&obj:121&wid:-5.00");
    f.newLineweight = "(VONLAYER)";
    EXPECT_EQ(ComposePropertyRow(f).newText, "&obj:121&wid:");
    PropertyRowFields typed;
    // DecomposeOldPart() fills in the record it is given, which lets the old side be read without
    // touching a new text.
    DecomposeOldPart("&wid:0,25", typed);
    EXPECT_EQ(typed.oldLineweight, "0.25");
}

TEST(PropertyRow, FieldsTypedWithADecimalCommaComposeWithAPoint)
{
    PropertyRowFields f;
    // The comma must change while a sign or an operator mark in front stays: "-1,5" becomes "-1.5"
    // and ">0,5" becomes ">0.5".
    f.oldTextHeight = "2,5", f.oldLineweight = "0,35", f.oldObjectHeight = "-1,5", f.oldPolyWidth = ">0,5";
    f.oldLtFactor = "1,25";
    f.newTextHeight = "5,0", f.newLineweight = "0,50", f.newObjectHeight = "3,5", f.newPolyWidth = "0,7";
    f.newLtFactor = "2,5";
    const PropertyRowTexts t = ComposePropertyRow(f);
    EXPECT_EQ(t.oldText, "&txh:2.5&wid:0.35&obh:-1.5&plb:>0.5&ltf:1.25");
    EXPECT_EQ(t.newText, "&obj:121&txh:5.0&wid:0.50&obh:3.5&plb:0.7&ltf:2.5");
    // The editor order puts the object height before the text height and the lineweight; the table
    // order above puts it after them.
    EXPECT_EQ(ComposeOldPart(f, OldItemOrder::Editor), "&obh:-1.5&txh:2.5&wid:0.35&plb:>0.5&ltf:1.25");
}

TEST(PropertyRow, NumberItemsOfARowTextTakeADecimalPoint)
{
    // Only the number codes are converted, in either letter case and with the code left as typed.
    // Names may contain commas, so "&lay:A,B" must come through unchanged next to "&txh:2.5".
    const std::pair<QString, QString> cases[] = {
        {"&lay:A,B&txh:2,5&WID:0,35&obj:Kreis", "&lay:A,B&txh:2.5&WID:0.35&obj:Kreis"},
        {"&far:1&obh:<1,5&plb:0,5&plw:0,25&ltf:2,0", "&far:1&obh:<1.5&plb:0.5&plw:0.25&ltf:2.0"},
        {"&sti:S,1&blo:B,2&lin:L,3", "&sti:S,1&blo:B,2&lin:L,3"},
        {"", ""},
    };
    for (const auto& [part, expected] : cases)
        EXPECT_EQ(NumberItemsWithDecimalPoint(part), expected) << part.toStdString();
}

TEST(PropertyRow, EditorOrderAndBlockItem)
{
    PropertyRowFields f;
    f.oldLayer = "A", f.oldKind = "Kreis", f.oldBlock = "B", f.oldTextHeight = "2", f.oldTextStyle = "S";
    f.newBlock = "N";
    // The same fields give two orders: for the editor the text height follows the layer and the
    // kind comes last, for the table the kind stands before the text height.
    EXPECT_EQ(ComposeOldPart(f, OldItemOrder::Editor), "&lay:A&txh:2&sti:S&blo:B&obj:Kreis");
    EXPECT_EQ(ComposeOldPart(f, OldItemOrder::Table), "&lay:A&sti:S&blo:B&obj:Kreis&txh:2");
    // The flag decides whether the new block is written. With false the item is left out although
    // newBlock is filled, which suits kinds that are not inserts.
    EXPECT_EQ(ComposeNewPart(f, false), "&obj:121");
    EXPECT_EQ(ComposeNewPart(f, true), "&blo:N&obj:121");
    EXPECT_TRUE(IsInsertKind("insert"));
    EXPECT_TRUE(IsInsertKind("EINFÜGEREFERENZ"));
    EXPECT_TRUE(IsInsertKind("xref"));
    EXPECT_FALSE(IsInsertKind("Kreis"));
}

TEST(PropertyRow, SplitItemsFollowsTableOrder)
{
    ZelDXFEntityCode codes;
    QStringList items;
    // The result is a flat list of code and value pairs in the order of the code table, so the
    // layer comes first although the text starts with the colour. Each call replaces what the list
    // held.
    codes.SplitItems("&far:1&lay:A", items);
    EXPECT_EQ(items, QStringList({"&lay:", "A", "&far:", "1"}));
    codes.SplitItems("&ltf:2", items);
    EXPECT_EQ(items, QStringList({"&ltf:", "2", "&ltf:", "2"}));
    // Of two equal codes this split reports the first value, A, whereas DecomposePropertyRow()
    // above keeps the later one, B.
    codes.SplitItems("&lay:A&lay:B", items);
    EXPECT_EQ(items, QStringList({"&lay:", "A"}));
    EXPECT_EQ(codes.m_arrCode.size(), 15);
}

TEST(ColorNames, WordsNumbersAndNames)
{
    ZelDXFFarbnummer words;
    // Words are matched in any letter case and become numbers as text. A word such as WIELAYER
    // comes back unchanged, and so does a number.
    EXPECT_EQ(words.LookupNumber("WEISS"), "7");
    EXPECT_EQ(words.LookupNumber("Rot"), "1");
    EXPECT_EQ(words.LookupNumber("byblock"), "0");
    EXPECT_EQ(words.LookupNumber("WIELAYER"), "WIELAYER");
    EXPECT_EQ(words.LookupNumber("12"), "12");
    EXPECT_EQ(words.m_arrWord.size(), 24);

    const std::pair<int, QString> names[] = {{0, "VONBLOCK"},   {3, "grün"},       {7, "weiß"},
                                             {256, "VONLAYER"}, {258, "WIELAYER"}, {259, "WIEINSERT"},
                                             {260, "AUFLAYER"}, {257, "257"},      {12, "12"}};
    // Each pair is checked both ways, so every name must lead back to its number. 257 and 12 have
    // no name here and are written as digits.
    for (const auto& [number, name] : names) {
        EXPECT_EQ(ColorNumberToName(number), name);
        EXPECT_EQ(ColorNameToNumber(name), number);
    }
    EXPECT_EQ(ColorNameToNumber(""), 7);
    // ColorNameToNumber() minds the letter case where LookupNumber() does not: "Rot" gives 0 here
    // and "1" there. An empty text gives 7, and of a long number the first three digits count, so
    // "12345" gives 123.
    EXPECT_EQ(ColorNameToNumber("Rot"), 0);
    EXPECT_EQ(ColorNameToNumber("123"), 123);
    EXPECT_EQ(ColorNameToNumber("12345"), 123);
}

TEST(PropertyRow, NewLayerRows)
{
    // The whole text has to be the new-layer item, in either language and any letter case. One
    // further item behind it makes the row an ordinary one.
    EXPECT_TRUE(IsNewLayerRow("&lay:[neu]"));
    EXPECT_TRUE(IsNewLayerRow("&LAY:[NEW]"));
    EXPECT_FALSE(IsNewLayerRow("&lay:[neu]&far:1"));
}

}  // namespace
