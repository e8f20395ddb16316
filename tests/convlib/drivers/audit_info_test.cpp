// The texts an audit builds from the kit's reports.
#include <gtest/gtest.h>

#include "drivers/audit_info.h"
#include "job/job_services.h"

#include <QStringList>

namespace {

// Stands in for the host and keeps what the audit hands over. The three lists grow together, so
// one index gives the text, sender and destination of the same call. The audit pointers are only
// compared, not owned.
class RecordingHost : public JobHostServices {
public:
    void auditPrintReport(CAppAuditInfo* audit, const QString& text, int printDest) override
    {
        texts << text;
        audits << audit;
        dests << printDest;
    }
    QStringList texts;
    QList<CAppAuditInfo*> audits;
    QList<int> dests;
};

}  // namespace

TEST(AuditReports, ErrorTextsHoldOnlyTheGivenParts)
{
    struct Case {
        QString name, value, validation, defaultValue;
        bool fix;
        QString text;
    };
    // Each part appears only if its field is filled, and the ending depends on the fix flag: with
    // fixing on, default 0 gives "Replaced by 0.", with it off, 2.5 is merely named. Without a
    // default there is no ending, and the space after the previous part remains.
    const Case cases[] = {
        {"AcDbLine(2F)", "layer", "", "0", true,
         "AcDbLine(2F). An invalid layer was found. Replaced by 0."},
        {"AcDbText(3A)", "height 0", "must be positive", "2.5", false,
         "AcDbText(3A). An invalid height 0 was found. Validation: must be positive. "
         "Devault value is 2.5."},
        {"", "", "Validation text", "", true, "Validation: Validation text. "},
        {"Name only", "", "", "", false, "Name only. "},
        {"", "", "", "", true, ""},
    };
    for (const Case& c : cases) {
        // A new host for each case keeps the count at one. It is declared before the audit that
        // points to it and so outlives it.
        RecordingHost host;
        CAppAuditInfo audit;
        audit.setHostAppServices(&host);
        audit.setFixErrors(c.fix);
        audit.setPrintDest(3);
        audit.printError(c.name, c.value, c.validation, c.defaultValue);
        ASSERT_EQ(host.texts.size(), 1);  // an empty text is passed on all the same
        EXPECT_EQ(host.texts[0], c.text);
        EXPECT_EQ(host.audits[0], &audit);
        EXPECT_EQ(host.dests[0], 3);
        EXPECT_TRUE(audit.getLastInfo().bIsError);
        EXPECT_EQ(audit.getLastInfo().strDefaultValue, c.defaultValue);
    }
}

TEST(AuditReports, InfoLinesPassUnchanged)
{
    RecordingHost host;
    CAppAuditInfo audit;
    audit.setHostAppServices(&host);
    audit.setPrintDest(3);
    audit.printInfo(QStringLiteral("Pass 1 1000 objects audited"));
    EXPECT_EQ(host.texts, QStringList{QStringLiteral("Pass 1 1000 objects audited")});
    EXPECT_FALSE(audit.getLastInfo().bIsError);
    // An information line is stored in the name field, where an error keeps its object name.
    EXPECT_EQ(audit.getLastInfo().strName, u"Pass 1 1000 objects audited");

    CAppAuditInfo unattached;  // no host services: nothing to hand the text to
    // The last report is recorded even when there is no host to print it.
    unattached.printError(QStringLiteral("x"), QString(), QString(), QString());
    EXPECT_EQ(unattached.getLastInfo().strName, u"x");
}
