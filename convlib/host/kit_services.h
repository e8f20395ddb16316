#pragma once
// The job's services as the drawing kit sees them: the kit's host services and progress meter,
// forwarding to the job object (JobHostServices, JobProgressMeter). Every drawing a job reads
// gets these services, so the kit's file search, progress reports (with a user break passing
// through the kit) and audit texts reach the job.
#include "kit/services.h"

#include <memory>

class ZelTheigaConversion;
class CAppAuditInfo;
namespace kit {
class Database;
}

class JobKitServices : public kit::HostServices, private kit::ProgressMeter {
public:
    explicit JobKitServices(ZelTheigaConversion& job) : m_job(job) {}

    // The job's file search, for the drawing the kit names (the job's input drawing when the
    // kit names none).
    QString findFile(const QString& fileName, const kit::Database* db,
                     kit::FindFileHint hint) override;
    kit::ProgressMeter* progressMeter() override { return this; }
    void auditPrintReport(const QString& text) override;

private:
    void start(const QString& displayText) override;
    void stop() override;
    void meterProgress() override;
    void setLimit(int max) override;

    ZelTheigaConversion& m_job;
};

// The kit's audit of a drawing with the job's audit information: its reports go through the
// job's audit information, and the counts of entities examined, errors found and errors fixed
// end up in it.
void AuditDrawing(kit::Database& db, CAppAuditInfo& audit);

// The kit's recovering read: the drawing read, audited and repaired, with the audit's reports
// and counts in the job's audit information and the damage the read found in findings. Throws
// the kit's errors.
std::unique_ptr<kit::Database> ReadDrawingWithAudit(const QString& path, kit::HostServices& services,
                                                    CAppAuditInfo& audit, QStringList& findings);
