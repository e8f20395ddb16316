// The words of the end summary: the module's causes in German, what a dialog cannot show escaped.
#include <gtest/gtest.h>

#include "launcher/failure_texts.h"
#include "startmodule/failure_causes.h"

using namespace launcher;

// Checks the two text helpers of the end summary: EscapeUnprintable makes characters a dialog
// cannot show visible, and FailureText turns a cause of the start module into a German sentence,
// with the module's own message behind it for some causes.
TEST(FailureTexts, UnprintableCharactersAreEscaped)
{
    // Line breaks and tabs get their short form, other control characters two hex digits, U+FFFD
    // and private-use characters four. Umlauts stay.
    const struct {
        QString text;
        const char* escaped;
    } cases[] = {
        {QStringLiteral("plain Ää text"), "plain Ää text"},
        {QString::fromLatin1("LI\x01\x02NE", 6), "LI\\x01\\x02NE"},
        {QStringLiteral("two\nlines\r\tend"), "two\\nlines\\r\\tend"},
        {QString(QChar::ReplacementCharacter) + QChar(0x7f) + QChar(0xE000), "\\uFFFD\\x7F\\uE000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EscapeUnprintable(c.text), QString::fromUtf8(c.escaped)) << c.escaped;
}

TEST(FailureTexts, EachCauseHasItsGermanReason)
{
    // A converted drawing has no reason, even if a message came with it.
    EXPECT_EQ(FailureText(ZelRelayConverted, QStringLiteral("x")), QString());
    // The German sentence replaces the module's English one here; nothing is appended.
    EXPECT_EQ(FailureText(ZelRelayNotADwgDrawing, QStringLiteral("not a DWG drawing")),
              QString::fromUtf8("Keine DWG-Zeichnung (der Dateianfang ist keine DWG-Versionskennung)."));
    EXPECT_EQ(FailureText(ZelRelayInputMissing, QStringLiteral("the input file does not exist")),
              QString::fromUtf8("Die Datei existiert nicht."));
    // The library's messages follow its failure, escaped.
    EXPECT_EQ(FailureText(ZelRelayLibraryFailed, QString::fromLatin1("Error: bad group \x02", 18)),
              QString::fromUtf8("Die Zeichnung konnte nicht konvertiert werden. Error: bad group \\x02"));
    // Without a message the sentence ends at its full stop, with no blank behind it.
    EXPECT_EQ(FailureText(ZelRelayLibraryFailed, QString()), QString::fromUtf8("Die Zeichnung konnte nicht konvertiert werden."));
    EXPECT_EQ(FailureText(ZelRelayOtherFailure, QStringLiteral("why")), QString::fromUtf8("Nicht konvertiert. why"));
    // Layout extraction.
    EXPECT_EQ(FailureText(ZelRelayNoLayout, QStringLiteral("the drawing has no layout that shows anything")),
              QString::fromUtf8("Kein Layout der Zeichnung zeigt etwas."));
    // Unlike the cause before it, this one keeps the message.
    EXPECT_EQ(FailureText(ZelRelayNotSplit, QStringLiteral("bad group")),
              QString::fromUtf8("Die Zeichnung konnte nicht in ihre Layouts zerlegt werden. bad group"));
}
