/*
 * Turns a count of visited objects into whole percent for the job's progress bar.
 */
#include "operations/operation_progress.h"

#include "job/job.h"
#include "job/message_pump.h"

OperationProgress::OperationProgress(ZelTheigaConversion& job, long long total, long long startSum)
    : m_job(job), m_total(total > 0 ? total : 1), m_sum(startSum)
{
    m_job.view().setProgressRange(0, 100);
}

bool OperationProgress::step()
{
    m_sum += 100;
    // Integer division: with 400 objects the position moves on every fourth step, so most calls
    // return early.
    const long long position = m_sum / m_total;
    if (position == m_last)
        return false;
    m_last = position;
    m_job.view().setProgressPos(int(position));
    PumpWaitingMessages();
    return true;
}

void OperationProgress::finish()
{
    m_job.view().setProgressPos(100);
}
