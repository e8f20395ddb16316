// The entry point that saves drawings: the kind and version asked for choose the writer (the
// DXF writer of the core, or the DWG writer of kit/dwg), and the DWG rule for versions the DWG
// writer does not write.
#include "atomic_save.h"
#include "kit/database.h"
#include "kit/dwg/write_database.h"
#include "save.h"

namespace kit {

namespace {
struct MeterRun {
    explicit MeterRun(ProgressMeter* m) : meter(m)
    {
        if (meter) {
            meter->start(QStringLiteral("Saving"));
            meter->setLimit(100);
        }
    }
    ~MeterRun()
    {
        if (meter)
            meter->stop();
    }
    ProgressMeter* meter;
};
}  // namespace

void Database::save(const QString& path, SaveType type, Version version) const
{
    save(path, type, version, SaveOptions());
}

void Database::save(const QString& path, SaveType type, Version version, const SaveOptions& options) const
{
    MeterRun run(m_services ? m_services->progressMeter() : nullptr);
    if (type == SaveType::DWG) {
        // R12 DWG holds less than the kit's R12 DXF (no paper-space entities but viewports, no
        // fields of later releases): the kit's own temporary drawings keep the DXF.
        const bool r12Lossless = options.bestLosslessFormat && detail::dxfVersionOf(version) == Version::AC1009;
        if (dwg::canWriteDwg(version) && !r12Lossless) {
            const QByteArray bytes = dwg::writeDatabase(*this, version, options, nullptr, run.meter);
            detail::writeFileAtomically(path, std::string_view(bytes.constData(), size_t(bytes.size())));
            return;
        }
        // The kit's own temporary drawings go out in the best lossless format there is.
        if (!options.bestLosslessFormat)
            throw Error(ErrorCode::NotImplemented, QStringLiteral("DWG output for this version is not available (%1)").arg(path));
    }
    detail::saveDxfFile(*this, path, version, options, run.meter);
}

}  // namespace kit
