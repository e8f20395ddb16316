// Umlaut code-page conversion: the letters (as their bytes show in Windows-1252) and their
// "%%nnn" codes go from the source system's code page to the target's, each character once;
// MTEXT and the switch off leave the texts.
#include <gtest/gtest.h>

#include "steps/entity_steps.h"
#include "step_support.h"

TEST(Umlauts, LettersAndCodesMoveToTheTargetCodePageOnce)
{
    struct Case {
        const char* name;
        const char* source;
        const char* target;
        const char16_t* text;
        const char16_t* expected;
    };
    const Case cases[] = {
        // DOS 0x84 shows as U+201E; 0xE1 (DOS sharp s) as U+00E1.
        {"DOS to Windows", "DOS", "Windows", u"Gr\u201Ene Stra\u00E1e %%132 %%1320", u"Gr\u00E4ne Stra\u00DFe %%228 %%2280"},
        {"Windows to DOS", "Windows", "DOS", u"\u00FC\u00D6 %%252", u"\u0081\u2122 %%129"},
        // Mac Ü (0x86) becomes DOS Ü (0x9A), which is Mac ö: it is not taken up a second time.
        {"Mac to DOS, no chain", "MAC", "DOS", u"\u2020\u0161 %%134%%154", u"\u0161\u201D %%154%%148"},
        {"HP to Windows", "Unix", "Windows", u"\u00CC\u00DE", u"\u00E4\u00DF"},
        {"unknown names are DOS", "dos", "Windows", u"\u201E", u"\u00E4"},
        {"same system", "Windows", "Windows", u"\u00E4 %%228 %%%132", u"\u00E4 %%228 %%%132"},
        {"codes below 128 and short codes stay", "DOS", "Windows", u"%%100 %%13 %%", u"%%100 %%13 %%"},
    };
    for (const Case& c : cases) {
        StepJob s;
        auto db = opsfix::emptyDrawing();
        kit::Text* text = opsfix::addText(db->modelSpace(), {0, 0, 0}, 1, QString::fromUtf16(c.text));
        auto* mtext = kit::newEntity<kit::MText>(db.get());
        mtext->setContents(QString::fromUtf16(c.text));
        db->modelSpace()->appendEntity(mtext);
        s.job.m_b16_DOStoWIN = true;
        s.job.m_str16_DOS = QString::fromLatin1(c.source);
        s.job.m_str16_WIN = QString::fromLatin1(c.target);
        ZelConvertUmlautCodePage(s.job, *db);
        EXPECT_FALSE(s.job.m_bFailed) << c.name;
        EXPECT_EQ(text->textString(), QString::fromUtf16(c.expected)) << c.name;
        EXPECT_EQ(mtext->contents(), QString::fromUtf16(c.text)) << c.name;
    }
}

TEST(Umlauts, SwitchOffLeavesTheTexts)
{
    StepJob s;
    auto db = opsfix::emptyDrawing();
    kit::Text* text = opsfix::addText(db->modelSpace(), {0, 0, 0}, 1, QStringLiteral("\u201E %%132"));
    s.job.m_str16_DOS = QStringLiteral("DOS");
    s.job.m_str16_WIN = QStringLiteral("Windows");
    ZelConvertUmlautCodePage(s.job, *db);
    EXPECT_EQ(text->textString(), QStringLiteral("\u201E %%132"));
}
