// Element-property rows typed with a decimal comma ("2,5"), as option files written before hold
// them, run through the conversion driver on a drawing written by ezdxf; the saved drawing is
// read back by ezdxf.
#include <gtest/gtest.h>

#include "fixture_run.h"

TEST(DecimalCommaRows, NumbersOfOldAndNewPartsAreTheNumbersTyped)
{
    FixtureRun run;
    run.input = QDir(testenv::sourceDir()).filePath(QStringLiteral("tests/convlib/rules/data/comma_numbers.dxf"));
    run.options = {QStringLiteral("[IDC_LBK71_LISTA]"),
                   QStringLiteral("&txh:2,5\t&txh:7,5"),    // the 2.5 text only, to 7.5
                   QStringLiteral("&wid:0,35\t&far:1"),     // the 0.35 line only, red
                   QStringLiteral("&wid:0,50\t&wid:0,70"),  // the 0.50 line only, to 0.70
                   QStringLiteral("@")};
    run.tag = QStringLiteral("comma");
    const QString saved = RunFixtureThroughDriver(run);
    ASSERT_FALSE(saved.isEmpty());

    const std::vector<QJsonObject> entities = ModelSpaceEntities(saved);
    ASSERT_EQ(entities.size(), 4u);
    for (const QJsonObject& e : entities) {
        const QJsonObject a = e["attribs"].toObject();
        if (e["type"].toString() == u"TEXT") {
            const bool lower = a["insert"].toArray()[1].toDouble() < 1.0;
            EXPECT_DOUBLE_EQ(a["height"].toDouble(), lower ? 7.5 : 3.0) << e["text"].toString().toStdString();
        } else {
            const bool lower = a["start"].toArray()[1].toDouble() < 1.0;
            EXPECT_EQ(a.contains("color") ? a["color"].toInt() : 256, lower ? 1 : 7);
            EXPECT_EQ(a.contains("lineweight") ? a["lineweight"].toInt() : -1, lower ? 35 : 70);
        }
    }
    const QStringList failures = testenv::ezdxfFailures({saved});
    EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
}
