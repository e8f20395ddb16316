#include "kit/dwg/read_database.h"

#include "kit/dwg/format_error.h"
#include "kit/services.h"
#include "mapper.h"
#include "r12/read_r12.h"

namespace kit::dwg {

namespace {

kit::ErrorCode kitCode(ErrorCode code)
{
    switch (code) {
    case ErrorCode::Truncated: return kit::ErrorCode::Truncated;
    case ErrorCode::NotDwg: return kit::ErrorCode::UnsupportedFormat;
    case ErrorCode::UnsupportedVersion: return kit::ErrorCode::NotImplemented;
    case ErrorCode::LimitExceeded: return kit::ErrorCode::LimitExceeded;
    default: return kit::ErrorCode::BadDwg;  // the drawing's structure is broken
    }
}

}  // namespace

std::unique_ptr<kit::Database> readDatabase(const QByteArray& bytes, const kit::ReadOptions& options,
                                            ReadReport* report)
{
    try {
        if (detail::isR12Drawing(bytes)) {
            QStringList findings;
            const std::string groups = detail::translateR12(bytes, findings);
            auto db = kit::Database::readDxf(groups.data(), groups.size(), options);
            if (options.services)
                for (const QString& finding : findings)
                    options.services->auditPrintReport(finding);
            if (report)
                report->findings = findings;
            return db;
        }
        const File file = File::open(bytes);
        detail::Mapper mapper(file);
        const std::string& groups = mapper.translate();
        auto db = kit::Database::readDxf(groups.data(), groups.size(), options);
        if (options.services && !mapper.shapes().empty())
            detail::nameShapes(*db, mapper.shapes(), *options.services);
        // Damage the read tolerated (checksums, objects kept raw) goes to the host's audit report,
        // so a job that reads the drawing learns of it.
        if (options.services) {
            for (const QString& finding : mapper.findings())
                options.services->auditPrintReport(finding);
        }
        if (report) {
            report->findings = mapper.findings();
            report->objects = mapper.stats().objects;
            report->opaque = mapper.stats().opaque;
            report->failed = mapper.stats().failed;
            report->opaqueByKind = mapper.stats().opaqueByKind;
            report->leftoverByKind = mapper.stats().leftoverByKind;
        }
        return db;
    } catch (const FormatError& e) {
        throw kit::Error(kitCode(e.code()), QString::fromStdString(e.what()));
    } catch (const kit::Error& e) {
        // The translated drawing did not build: the DWG holds something inconsistent. A group
        // stream the DXF reader finds malformed is a fault of the DWG, not of any DXF.
        if (e.code() == kit::ErrorCode::BadDxf) {
            const QString detail = e.description().mid(kit::errorDescription(e.code()).size() + 2);
            throw kit::Error(kit::ErrorCode::BadDwg, QStringLiteral("the drawing's objects do not fit together: %1").arg(detail));
        }
        throw kit::Error(e.code(), QStringLiteral("DWG drawing: %1").arg(e.description()));
    }
}

}  // namespace kit::dwg
