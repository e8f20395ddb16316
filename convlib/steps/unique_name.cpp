#include "steps/unique_name.h"

#include "job/job.h"
#include "kit/error.h"
#include "kit/symboltables.h"

QString MakeUniqueName(ZelTheigaConversion& job, const kit::SymbolTable& table, const QString& prefix)
{
    QString name = prefix + QString::number(job.m_nNameCounter);
    while (table.has(name)) {
        if (job.m_nNameCounter >= kLastUniqueNameNumber)
            throw kit::Error(kit::ErrorCode::LimitExceeded,
                             QStringLiteral("every name up to %1%2 is taken").arg(prefix).arg(kLastUniqueNameNumber));
        ++job.m_nNameCounter;
        name = prefix + QString::number(job.m_nNameCounter);
    }
    return name;
}
