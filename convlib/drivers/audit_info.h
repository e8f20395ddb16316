#pragma once
// CAppAuditInfo: the audit information of a job's audit. The kit reports each error it finds and
// each informational line through it; it turns each report into one text and hands that text to
// the host services (the job object). The counts of examined objects and of errors found and
// fixed are kept here too, for the job dialog's boxes 1002 to 1004.
#include <QString>

class JobHostServices;

class CAppAuditInfo {
public:
    // The last message reported.
    struct MsgInfo {
        QString strName;
        QString strValue;
        QString strValidation;
        QString strDefaultValue;
        bool bIsError = false;
    };

    CAppAuditInfo() = default;
    virtual ~CAppAuditInfo() = default;

    // The kit's report of one error: stores it as the last message and passes the text built
    // from its non-empty parts to the host services.
    virtual void printError(const QString& name, const QString& value, const QString& validation,
                            const QString& defaultValue);
    // The kit's report of one informational line: stored as the last message and passed on
    // unchanged.
    virtual void printInfo(const QString& info);
    virtual const MsgInfo& getLastInfo() const { return m_lastInfo; }
    virtual void setLastInfo(const MsgInfo& info) { m_lastInfo = info; }

    // The text printError passes on for these parts.
    static QString errorText(const QString& name, const QString& value, const QString& validation,
                             const QString& defaultValue, bool fixErrors);

    // State the conversion driver sets before the audit.
    void setHostAppServices(JobHostServices* services) { m_pHostAppServices = services; }
    JobHostServices* hostAppServices() const { return m_pHostAppServices; }
    void setFixErrors(bool fix) { m_bFixErrors = fix; }
    bool fixErrors() const { return m_bFixErrors; }
    void setPrintDest(int dest) { m_nPrintDest = dest; }
    int printDest() const { return m_nPrintDest; }

    // Counts the kit keeps during the audit.
    int numEntities = 0;
    int numErrors = 0;
    int numFixes = 0;

private:
    JobHostServices* m_pHostAppServices = nullptr;
    bool m_bFixErrors = false;
    int m_nPrintDest = 0;
    MsgInfo m_lastInfo;
};
