#pragma once
// A job with a store of its own, a kit session and dispatch targets that record what they do.
#include "job/job.h"
#include "job/kit_session.h"
#include "options/library_options.h"

#include <QStringList>

#include <memory>
#include <stdexcept>

class RecordingKitSession : public KitSession {
public:
    explicit RecordingKitSession(QStringList& log) : m_log(log) {}
    void start(JobHostServices&) override
    {
        if (failStart)
            throw std::runtime_error("no licence");
        m_log << QStringLiteral("kit start");
    }
    void stop() override { m_log << QStringLiteral("kit stop"); }
    bool failStart = false;

private:
    QStringList& m_log;
};

struct RecordedJob {
    LibraryOptions store;
    ZelTheigaConversion job{&store};
    QStringList log;
    std::shared_ptr<RecordingKitSession> kit = std::make_shared<RecordingKitSession>(log);

    // Every target records its name; the conversion also notes the audit switch it met.
    RecordedJob()
    {
        job.setKitSession(kit);
        const struct {
            JobTarget target;
            const char* name;
        } targets[] = {
            {JobTarget::ScriptJob, "scripts"},   {JobTarget::ReadCtb, "read CTB"},
            {JobTarget::WriteCtb, "write CTB"},  {JobTarget::Conversion, "conversion"},
            {JobTarget::Analysis, "analysis"},   {JobTarget::RasterExport, "raster export"},
            {JobTarget::PdfHandOff, "PDF hand-off"},
        };
        for (const auto& t : targets) {
            const QString name = QString::fromLatin1(t.name);
            job.setJobTarget(t.target, [this, name](ZelTheigaConversion& j) {
                log << (name == u"conversion" && j.m_bAudit ? name + QStringLiteral(" (audit)") : name);
            });
        }
    }
};

#include <QCoreApplication>
#include <QTimer>

// A quit request to the application leaves every later event loop of the process ending at
// once; an application loop that starts and ends clears that again.
inline void ClearQuitRequest()
{
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}
