#include "steps/step_guard.h"

#include <QFileInfo>

#include "kit/database.h"
#include "kit/error.h"

QString StepDrawingName(const ZelTheigaConversion& job, const kit::Database& db)
{
    const QString path = job.m_strInputFile.isEmpty() ? db.filename() : job.m_strInputFile;
    return QFileInfo(path).fileName();
}

void HandleDrawingStepException(ZelTheigaConversion& job, const kit::Database& db, std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        if (const std::optional<QString> description = job.kitErrorDescription(e)) {
            job.m_bFailed = true;
            if (!job.m_bSilent)
                job.ShowJobMessage(QStringLiteral("%1: %2").arg(StepDrawingName(job, db), *description));
            return;
        }
    } catch (...) {
    }
    job.HandleStepException(error);
}
