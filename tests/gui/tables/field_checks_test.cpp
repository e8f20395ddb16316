// The checks of the property row editor's fields, as a table of typed texts.
#include "tables/element_kinds.h"
#include "tables/property_field_checks.h"

#include <gtest/gtest.h>

namespace {

// Each row pairs a typed text with what the colour check must return. kept is compared even where
// error is set, because a refused text comes back in the result too; an empty error means the text
// was accepted.
struct Case {
    QString typed;
    QString kept;
    QString error;
};

const QString kColour = QStringLiteral("Unbekannte Farbe.");

// The number 3 is rewritten to its name and a leading < stays in front of it, so <3 gives <grün.
// Leading zeros are dropped: >012 gives >12. 256 turns into VONLAYER and 257 passes as typed,
// while 300, 0 and -1 are refused.
TEST(FieldChecks, OldColour)
{
    const Case cases[] = {
        {"3", "grün", ""},         {"<3", "<grün", ""},      {"300", "300", kColour}, {"0", "0", kColour},
        {"Rot", "Rot", ""},        {"bylayer", "bylayer", ""}, {"257", "257", ""},    {"256", "VONLAYER", ""},
        {"-1", "-1", kColour},     {"12", "12", ""},         {">012", ">12", ""},     {"", "", ""},
        // A word that is no colour is refused, not turned into an empty filter.
        {"pink", "pink", kColour}, {"~orange", "~orange", kColour},
        // 0 would filter no colour at all: the row would match (and delete) every colour.
        {"<0", "<0", kColour},     {"~00", "~00", kColour},
    };
    for (const Case& c : cases) {
        const FieldCheck r = CheckOldColor(c.typed);
        EXPECT_EQ(r.text, c.kept) << c.typed.toStdString();
        EXPECT_EQ(r.error, c.error) << c.typed.toStdString();
    }
}

// The new value follows other rules than the old one: 0 is valid and becomes VONBLOCK, 257 is
// refused, and 3 is spelled gruen without the umlaut. Typed words come back in lower case, even a
// refused one such as Pink, yet a typed Grün keeps its umlaut.
TEST(FieldChecks, NewColour)
{
    const Case cases[] = {
        {"7", "weiss", ""},          {"WIELAYER", "wielayer", ""}, {"257", "257", kColour},
        {"0", "VONBLOCK", ""},       {"3", "gruen", ""},           {"256", "VONLAYER", ""},
        {"AufLayer", "auflayer", ""}, {"Grün", "grün", ""},        {"200", "200", ""},
        // A word that is no colour is refused, not turned into "by block".
        {"Pink", "pink", kColour},
    };
    for (const Case& c : cases) {
        const FieldCheck r = CheckNewColor(c.typed);
        EXPECT_EQ(r.text, c.kept) << c.typed.toStdString();
        EXPECT_EQ(r.error, c.error) << c.typed.toStdString();
    }
}

// Case matters here, so kreis is refused although Kreis passes. Block kinds leave the text empty
// and hand back a pattern through the second argument instead. A refused kind loses its ~ in the
// result.
TEST(FieldChecks, OldElementKind)
{
    const QString unknown = QStringLiteral("Unbekanntes Objekt.");
    struct KindCase {
        QString typed, kept, error, block;
    } cases[] = {
        {"~Kreis", "~Kreis", "", ""},
        {"~Kreisbogen", "Kreisbogen", unknown, ""},
        {"*X(Hatchblock)", "", "", "/*X*"},
        {QString::fromUtf8("*D(Bemaßungsblock)"), "", "", "/*D*"},
        {"kreis", "kreis", unknown, ""},
        {"*D(DIMBLOCK)", "", "", "/*D*"},
        {"*X(SCHRAFFURBLOCK)", "", "", "/*X*"},
        {"LWPOLYLINE", "LWPOLYLINE", "", ""},
    };
    for (const KindCase& c : cases) {
        // Declared inside the loop so that a pattern left by one row cannot hide a missing one in
        // the next.
        QString block;
        const FieldCheck r = CheckOldElementKind(c.typed, block);
        EXPECT_EQ(r.text, c.kept) << c.typed.toStdString();
        EXPECT_EQ(r.error, c.error) << c.typed.toStdString();
        EXPECT_EQ(block, c.block) << c.typed.toStdString();
    }
    // Adding or dropping a kind changes these totals, so they have to be updated together with the
    // tables.
    EXPECT_EQ(AcceptedElementKinds().size(), 153u);
    EXPECT_EQ(PickListElementKinds().size(), 45u);
}

// Unlike a refused colour, a refused number leaves the text empty. Whether a negative value passes
// depends on the field: -2 is fine as an object height but not as a text height. A lineweight of
// -1,00 is completed to -1.00 (VONLAYER), but behind an operator it is not: <-1 stays <-1.
TEST(FieldChecks, Numbers)
{
    struct NumberCase {
        NumberField field;
        QString typed, kept, error;
    } cases[] = {
        {NumberField::OldObjectHeight, "-2", "-2", ""},
        {NumberField::OldTextHeight, "-2", "", "Falscher Wert für Alt: &txh:"},
        // A decimal comma is stored as a point (the library would read "1,5" as 1).
        {NumberField::OldTextHeight, "1,5", "1.5", ""},
        {NumberField::OldTextHeight, "<2,5", "<2.5", ""},
        {NumberField::NewTextHeight, "-0,5", "", "Falscher Wert für Neu: &txh:"},
        {NumberField::NewPolyWidth, "0,5", "0.5", ""},
        {NumberField::OldLtFactor, "1,5,3", "", "Falscher Wert für Alt: &ltf:"},
        {NumberField::OldLineweight, "0,35", "0.35", ""},
        {NumberField::OldTextHeight, "<2.5", "<2.5", ""},
        {NumberField::NewPolyWidth, "-1", "", "Falscher Wert für Neu: &plb:"},
        {NumberField::NewTextHeight, "1.2.3", "", "Falscher Wert für Neu: &txh:"},
        {NumberField::OldLtFactor, "1a", "", "Falscher Wert für Alt: &ltf:"},
        {NumberField::NewLtFactor, "1a", "", "Falscher Wert für Neu: &ltf:"},
        {NumberField::NewObjectHeight, "", "", ""},
        {NumberField::OldLineweight, "-1,00", "-1.00 (VONLAYER)", ""},
        {NumberField::OldLineweight, "<-1", "<-1", ""},
        {NumberField::OldLineweight, "-4.00 (AUFLAYER)", "-4.00 (AUFLAYER)", ""},
        {NumberField::OldLineweight, "0.35mm", "", "Falscher Wert für Alt: &wid:"},
    };
    for (const NumberCase& c : cases) {
        const FieldCheck r = CheckNumber(c.field, c.typed);
        EXPECT_EQ(r.text, c.kept) << c.typed.toStdString();
        EXPECT_EQ(r.error, c.error) << c.typed.toStdString();
    }
}

// A listed special entry passes unchanged although its number is negative; a plain number only has
// its comma replaced.
TEST(FieldChecks, NewLineweightEntries)
{
    EXPECT_TRUE(CheckNewLineweight("-5.00 (WIEINSERT)").ok());
    EXPECT_EQ(CheckNewLineweight("-5.00 (WIEINSERT)").text, "-5.00 (WIEINSERT)");
    EXPECT_TRUE(CheckNewLineweight("0,35").ok());
    EXPECT_EQ(CheckNewLineweight("0,35").text, "0.35");
    EXPECT_EQ(CheckNewLineweight("dick").error, "Falscher Wert für Neu: &wid:");
}

}  // namespace
