// The text style and umlaut steps on a drawing ezdxf wrote with visible and invisible texts and
// attribute definitions: in the saved file ezdxf finds every one of them changed.
#include <gtest/gtest.h>

#include "fixture_run.h"

#include <QJsonArray>

namespace {

// The single-line texts of the blocks and spaces (attributes belong to their inserts).
std::vector<QJsonObject> texts(const QJsonArray& entities)
{
    std::vector<QJsonObject> out;
    for (const QJsonValue& v : entities) {
        const QJsonObject e = v.toObject();
        const QString type = e.value(QStringLiteral("type")).toString();
        if (type == u"TEXT" || type == u"ATTDEF")
            out.push_back(e);
    }
    return out;
}

// An attribute definition can be hidden by bit 1 of its flags, while the entity property
// "invisible" is 1 for a hidden entity, so either one counts. Missing keys read as 0, so a TEXT
// without flags depends on the property alone.
bool invisible(const QJsonObject& e)
{
    const QJsonObject a = e.value(QStringLiteral("attribs")).toObject();
    return a.value(QStringLiteral("invisible")).toInt() == 1 || (a.value(QStringLiteral("flags")).toInt() & 1);
}

}  // namespace

TEST(InvisibleTexts, TextStyleAndUmlautStepsTreatEveryText)
{
    const QString input = FixtureDrawing("texts.dxf");
    const std::vector<QJsonObject> before = texts(EzdxfEntitiesOf(input));
    // The two counts guard the test itself: with no invisible text in the fixture, the checks
    // further down would pass without covering the case.
    ASSERT_EQ(before.size(), 4u);
    ASSERT_EQ(std::count_if(before.begin(), before.end(), invisible), 2);

    const QString saved = RunFixtureThroughDriver({.input = input,
                                                   .switches =
                                                       [](ZelTheigaConversion& j) {
                                                           j.m_b08_stilstandard = true;
                                                           j.m_b16_DOStoWIN = true;
                                                           j.m_str16_DOS = QStringLiteral("DOS");
                                                           j.m_str16_WIN = QStringLiteral("Windows");
                                                       },
                                                   .tag = QStringLiteral("texts")});
    ASSERT_FALSE(saved.isEmpty());
    const std::vector<QJsonObject> after = texts(EzdxfEntitiesOf(saved));
    // The loop only looks at what is left in the saved file, so a text lost on the way would go
    // unnoticed without this comparison.
    ASSERT_EQ(after.size(), before.size());
    for (const QJsonObject& e : after) {
        const QJsonObject a = e.value(QStringLiteral("attribs")).toObject();
        const std::string where = e.value(QStringLiteral("type")).toString().toStdString() + " #" +
                                  a.value(QStringLiteral("handle")).toString().toStdString() +
                                  (invisible(e) ? " (invisible)" : "");
        // The first style of the table.
        EXPECT_EQ(a.value(QStringLiteral("style")).toString().toUpper(), QStringLiteral("STANDARD")) << where;
        const QString text = e.value(QStringLiteral("text")).toString();
        // Byte 0x84 is ä in the DOS code pages 437 and 850 but the low quotation mark U+201E in
        // Windows-1252, so that mark in the result means a text was not converted. The converted
        // word is only looked for in TEXT entities; attribute definitions just have to be free of
        // the mark.
        EXPECT_FALSE(text.contains(u'\u201E')) << where << " " << text.toStdString();
        if (e.value(QStringLiteral("type")).toString() == u"TEXT")
            EXPECT_TRUE(text.contains(QStringLiteral("Gr\u00E4n"))) << where << " " << text.toStdString();
    }
}
