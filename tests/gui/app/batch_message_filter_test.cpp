// Qt's own warnings in a batch run: held until the mode is known, then dropped (batch) or passed
// on (interactive); errors always pass at once.
#include <gtest/gtest.h>

#include <QStringList>

#include "app/batch_message_filter.h"

namespace {

QStringList& seen()
{
    static QStringList lines;
    return lines;
}

void record(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    seen() << (type == QtCriticalMsg ? QStringLiteral("error: ") : QStringLiteral("note: ")) + text;
}

TEST(BatchMessageFilter, ABatchRunPassesOnlyErrorsAnInteractiveRunEverything)
{
    const QtMessageHandler before = qInstallMessageHandler(record);
    struct Case {
        bool batch;
        QStringList expected;
    };
    const Case cases[] = {
        {true, {"error: kein Speicherplatz"}},
        {false,
         {"error: kein Speicherplatz", "note: QStandardPaths: XDG_RUNTIME_DIR not set",
          "note: This plugin does not support propagateSizeHints()", "note: zur Info"}},
    };
    const QByteArray rulesBefore = qgetenv("QT_LOGGING_RULES");
    for (const Case& c : cases) {
        qputenv("QT_LOGGING_RULES", "qt.qpa.*=true");
        seen().clear();
        batchmessages::Install();
        qWarning("QStandardPaths: XDG_RUNTIME_DIR not set");
        qCritical("kein Speicherplatz");
        batchmessages::SetBatch(c.batch);
        qWarning("This plugin does not support propagateSizeHints()");
        qInfo("zur Info");
        batchmessages::Uninstall();
        EXPECT_EQ(seen(), c.expected) << c.batch;
        // The programs a batch run starts get the quiet rules in front of the user's own.
        EXPECT_EQ(qgetenv("QT_LOGGING_RULES"),
                  c.batch ? QByteArray(batchmessages::kQuietRules) + ";qt.qpa.*=true" : QByteArray("qt.qpa.*=true"));
    }
    if (rulesBefore.isEmpty())
        qunsetenv("QT_LOGGING_RULES");
    else
        qputenv("QT_LOGGING_RULES", rulesBefore);
    qInstallMessageHandler(before);
}

}  // namespace
