#include "kit/dwg/read_database.h"

#include "kit/dwg/format_error.h"
#include "kit/read_groups.h"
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
            std::string groups = detail::translateR12(bytes, findings);
            auto db = kit::readDxfReleasingInput(groups, options);
            if (options.services)
                for (const QString& finding : findings)
                    options.services->auditPrintReport(finding);
            if (report)
                report->findings = findings;
            return db;
        }
        // The drawing translated into groups; the file's decoded sections and the mapper's
        // indexes are freed before the database is built from the groups.
        std::string groups;
        std::vector<detail::ShapeReference> shapes;
        QStringList findings;
        detail::MapStats stats;
        {
            const File file = File::open(bytes);
            detail::Mapper mapper(file);
            mapper.translate();
            groups = mapper.takeGroups();
            shapes = mapper.shapes();
            findings = mapper.findings();
            stats = mapper.stats();
        }
        auto db = kit::readDxfReleasingInput(groups, options);
        if (options.services && !shapes.empty())
            detail::nameShapes(*db, shapes, *options.services);
        // Damage the read tolerated (checksums, objects kept raw) goes to the host's audit report,
        // so a job that reads the drawing learns of it.
        if (options.services) {
            for (const QString& finding : findings)
                options.services->auditPrintReport(finding);
        }
        if (report) {
            report->findings = findings;
            report->objects = stats.objects;
            report->opaque = stats.opaque;
            report->failed = stats.failed;
            report->opaqueByKind = stats.opaqueByKind;
            report->leftoverByKind = stats.leftoverByKind;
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
