// Text style assignment: single-line texts and attribute definitions get the named style
// (STANDARD for a name the table lacks) or the first style of the table; MTEXT keeps its style.
#include <gtest/gtest.h>

#include "steps/entity_steps.h"
#include "step_support.h"

namespace {

// A text in the model space, an attribute definition inside a block and an MTEXT, all starting in
// the style "Unused". Having the definition in a block record shows that the step reaches beyond
// the model space.
struct Drawing {
    std::unique_ptr<kit::Database> db = opsfix::emptyDrawing();
    kit::Text* text = nullptr;
    kit::AttributeDefinition* definition = nullptr;
    kit::MText* mtext = nullptr;

    Drawing()
    {
        text = opsfix::addText(db->modelSpace(), {0, 0, 0}, 1, QStringLiteral("T"));
        text->setStyleName(QStringLiteral("Unused"));
        kit::BlockTableRecord* b = kit::createBlockRecord(db.get(), QStringLiteral("B"));
        definition = kit::newEntity<kit::AttributeDefinition>(db.get());
        definition->setStyleName(QStringLiteral("Unused"));
        b->appendEntity(definition);
        mtext = kit::newEntity<kit::MText>(db.get());
        mtext->setString(7, QStringLiteral("Unused"), "AcDbMText");
        db->modelSpace()->appendEntity(mtext);
    }
};

}  // namespace

TEST(TextStyles, TextsGetTheNamedOrTheFirstStyle)
{
    struct Case {
        const char* name;
        bool named, first;
        const char* style;     // m_str08_stil
        const char* expected;  // the style of the texts afterwards
    };
    // The name is found without regard to case, and the entity gets the table's spelling: "unused"
    // gives "Unused".
    const Case cases[] = {
        {"first style of the table", false, true, "", "STANDARD"},
        {"named style", true, false, "unused", "Unused"},
        {"name the table lacks", true, false, "Nowhere", "STANDARD"},
        {"both: the named style wins", true, true, "Unused", "Unused"},
    };
    for (const Case& c : cases) {
        StepJob s;
        Drawing d;
        // Moves the text away from the fixture's style. Otherwise the cases expecting "Unused"
        // would pass even if the step did nothing; the definition stays at "Unused" and cannot
        // show that difference.
        d.text->setStyleName(QStringLiteral("Other"));
        s.job.m_b08_stil = c.named;
        s.job.m_b08_stilstandard = c.first;
        s.job.m_str08_stil = QString::fromLatin1(c.style);
        // A name the table lacks still counts as a step that ran: it returns true and the job is
        // not failed.
        EXPECT_TRUE(ZelAssignTextStyle(s.job, *d.db)) << c.name;
        EXPECT_FALSE(s.job.m_bFailed) << c.name;
        EXPECT_EQ(d.text->styleName(), QLatin1StringView(c.expected)) << c.name;
        EXPECT_EQ(d.definition->styleName(), QLatin1StringView(c.expected)) << c.name;
        EXPECT_EQ(d.mtext->styleName(), u"Unused") << c.name;
    }
}

TEST(TextStyles, SwitchesOffLeaveTheTexts)
{
    StepJob s;
    Drawing d;
    // With both switches off the step returns false and sends no progress position to the view.
    EXPECT_FALSE(ZelAssignTextStyle(s.job, *d.db));
    EXPECT_EQ(d.text->styleName(), u"Unused");
    EXPECT_TRUE(s.view.positionsSent.isEmpty());
}
