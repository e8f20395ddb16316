// The duplicate purge as the GUI's option file asks for it, on a drawing ezdxf wrote: with
// "Elemente nicht löschen sondern auf einen Layer einsortieren" unticked the duplicates are
// erased, ticked (or not named, its default) they are moved to the duplicates layer; ezdxf
// reads the saved file.
#include <gtest/gtest.h>

#include "fixture_run.h"

namespace {

struct Choice {
    const char* name;
    const char* onLayer;  // the value line of [RV-DOUBLE-ONLAYER]; nullptr when the file lacks it
    int moved;            // lines and circles on the duplicates layer
};

const Choice kChoices[] = {{"unticked", "0", 0}, {"ticked", "1", 3}, {"absent", nullptr, 3}};

}  // namespace

TEST(DuplicateChoice, UntickedErasesTickedMoves)
{
    for (const Choice& c : kChoices) {
        SCOPED_TRACE(c.name);
        QStringList options{"[RV-DOUBLE]", "1", "[RV-DOUBLE-TOL]", "0.001", "[RV-DOUBLE-LINE]", "1",
                            "[RV-DOUBLE-CIRCLE]", "1", "[RV-DOUBLE-STRLAYER]", "Doppelt"};
        if (c.onLayer)
            options << QStringLiteral("[RV-DOUBLE-ONLAYER]") << QString::fromLatin1(c.onLayer);
        const QString saved = RunFixtureThroughDriver(
            {.input = FixtureDrawing("duplicates.dxf"), .options = options, .tag = QString::fromLatin1(c.name)});
        ASSERT_FALSE(saved.isEmpty());
        const QJsonArray entities = EzdxfEntitiesOf(saved);
        // One line of each place and the circle stay where they were.
        EXPECT_EQ(CountOnLayer(entities, "LINE", QStringLiteral("A")), 2);
        EXPECT_EQ(CountOnLayer(entities, "CIRCLE", QStringLiteral("A")), 1);
        // A moved duplicate lands on the layer the file names; unticked, the layer stays empty.
        const QString layer = c.onLayer ? QStringLiteral("Doppelt") : QStringLiteral("morvex-purged");
        EXPECT_EQ(CountOnLayer(entities, "LINE", layer) + CountOnLayer(entities, "CIRCLE", layer), c.moved);
        EXPECT_EQ(entities.size() - CountOnLayer(entities, "LINE", layer) - CountOnLayer(entities, "CIRCLE", layer),
                  EzdxfEntitiesOf(FixtureDrawing("duplicates.dxf")).size() - 3);
    }
}
