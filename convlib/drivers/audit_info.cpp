#include "drivers/audit_info.h"

#include "job/job_services.h"

QString CAppAuditInfo::errorText(const QString& name, const QString& value,
                                 const QString& validation, const QString& defaultValue,
                                 bool fixErrors)
{
    // Each part only when its text is there; every part but the last ends in a blank, and the
    // text has no line end. "Devault" is the program's own spelling.
    QString text;
    if (!name.isEmpty())
        text += name + QStringLiteral(". ");
    if (!value.isEmpty())
        text += QStringLiteral("An invalid ") + value + QStringLiteral(" was found. ");
    if (!validation.isEmpty())
        text += QStringLiteral("Validation: ") + validation + QStringLiteral(". ");
    if (!defaultValue.isEmpty())
        text += (fixErrors ? QStringLiteral("Replaced by ") : QStringLiteral("Devault value is ")) +
                defaultValue + u'.';
    return text;
}

void CAppAuditInfo::printError(const QString& name, const QString& value,
                               const QString& validation, const QString& defaultValue)
{
    setLastInfo({name, value, validation, defaultValue, true});
    const QString text = errorText(name, value, validation, defaultValue, m_bFixErrors);
    if (m_pHostAppServices)
        m_pHostAppServices->auditPrintReport(this, text, m_nPrintDest);
}

void CAppAuditInfo::printInfo(const QString& info)
{
    setLastInfo({info, QString(), QString(), QString(), false});
    if (m_pHostAppServices)
        m_pHostAppServices->auditPrintReport(this, info, m_nPrintDest);
}
