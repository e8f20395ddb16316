#include "host/kit_services.h"

#include "drivers/audit_info.h"
#include "host/file_search.h"
#include "job/job.h"
#include "kit/audit.h"
#include "kit/database.h"
#include "kit/drawing_files.h"

QString JobKitServices::findFile(const QString& fileName, const kit::Database* db,
                                 kit::FindFileHint hint)
{
    const QString drawing = db && !db->filename().isEmpty() ? db->filename() : m_job.m_strInputFile;
    return m_job.findFile(fileName, drawing, static_cast<FileSearchHint>(static_cast<int>(hint)));
}

void JobKitServices::auditPrintReport(const QString& text)
{
    // Audit texts printed to both destinations, as the job's audits ask.
    m_job.auditPrintReport(nullptr, text, 3);
}

// The kit's progress reports go to the job's meter; a user break it raises passes through the
// kit to the step that called it.
void JobKitServices::start(const QString& displayText)
{
    if (JobProgressMeter* meter = m_job.progressMeter())
        meter->start(displayText);
}

void JobKitServices::stop()
{
    if (JobProgressMeter* meter = m_job.progressMeter())
        meter->stop();
}

void JobKitServices::meterProgress()
{
    if (JobProgressMeter* meter = m_job.progressMeter())
        meter->meterProgress();
}

void JobKitServices::setLimit(int max)
{
    if (JobProgressMeter* meter = m_job.progressMeter())
        meter->setLimit(max);
}

std::optional<QString> ZelTheigaConversion::kitErrorDescription(const std::exception& error) const
{
    if (const auto* kitError = dynamic_cast<const kit::Error*>(&error))
        return kitError->description();
    return std::nullopt;
}

namespace {

// The kit's audit information, passing each report to the job's audit information. The job's
// audit information hands the texts to the host services itself.
class AuditBridge : public kit::AuditInfo {
public:
    explicit AuditBridge(CAppAuditInfo& audit) : m_audit(audit) { setFixErrors(audit.fixErrors()); }
    void printError(const QString& name, const QString& value, const QString& validation,
                    const QString& defaultValue) override
    {
        m_audit.printError(name, value, validation, defaultValue);
    }
    void printInfo(const QString& info) override { m_audit.printInfo(info); }
    void copyCounts() const
    {
        m_audit.numEntities = numEntities();
        m_audit.numErrors = numErrors();
        m_audit.numFixes = numFixes();
    }

private:
    CAppAuditInfo& m_audit;
};

}  // namespace

void AuditDrawing(kit::Database& db, CAppAuditInfo& audit)
{
    AuditBridge bridge(audit);
    kit::auditDatabase(db, bridge);
    bridge.copyCounts();
}

std::unique_ptr<kit::Database> ReadDrawingWithAudit(const QString& path, kit::HostServices& services,
                                                    CAppAuditInfo& audit, QStringList& findings)
{
    AuditBridge bridge(audit);
    kit::ReadOptions options;
    options.audit = true;
    options.auditInfo = &bridge;
    options.services = &services;
    std::unique_ptr<kit::Database> db = kit::readDrawing(path, options, findings);
    bridge.copyCounts();
    return db;
}
