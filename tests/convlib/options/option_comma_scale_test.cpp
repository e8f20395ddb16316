// An option file saved with a decimal comma in the coordinate page's scale ("1,5") run through the
// conversion driver on a drawing written by ezdxf: the saved drawing, read back by ezdxf, is
// scaled by 1.5 (the scale read as 1 would leave it as it was).
#include <gtest/gtest.h>

#include "fixture_run.h"

#include <cmath>

TEST(OptionCommaScale, ScaleTypedWithACommaScalesTheDrawing)
{
    // Two texts of heights 2.5 and 3.0, lines from (0,0) to (10,0) and from (0,5) to (10,5).
    FixtureRun run;
    run.input = QDir(testenv::sourceDir()).filePath(QStringLiteral("tests/convlib/rules/data/comma_numbers.dxf"));
    run.options = {QStringLiteral("[IDC_TGK33_2]"), QStringLiteral("1"), QStringLiteral("[IDC_EBK33_2]"),
                   QStringLiteral("1,5")};
    run.tag = QStringLiteral("commascale");
    const QString saved = RunFixtureThroughDriver(run);
    ASSERT_FALSE(saved.isEmpty());

    const std::vector<QJsonObject> entities = ModelSpaceEntities(saved);
    ASSERT_EQ(entities.size(), 4u);
    for (const QJsonObject& e : entities) {
        const QJsonObject a = e["attribs"].toObject();
        if (e["type"].toString() == u"TEXT") {
            const double typed = e["text"].toString() == u"klein" ? 2.5 : 3.0;
            EXPECT_NEAR(a["height"].toDouble(), typed * 1.5, 1e-9) << e["text"].toString().toStdString();
        } else {
            const QJsonArray end = a["end"].toArray();
            EXPECT_NEAR(end[0].toDouble(), 15.0, 1e-9);
            const double y = end[1].toDouble();
            EXPECT_TRUE(std::abs(y) < 1e-9 || std::abs(y - 7.5) < 1e-9) << y;
        }
    }
    const QStringList failures = testenv::ezdxfFailures({saved});
    EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
}
