// Saving in a chosen version and kind: version codes to DXF versions, conversion while
// writing, binary DXF, atomic replacement of the target, and the DWG rule.
#include <memory>

#include "atomic_save.h"
#include "dxfwriter.h"
#include "kit/database.h"
#include "kit/dwg/write_database.h"
#include "version_convert.h"

namespace kit {

namespace {
// The DXF version a kit version code is written in: 9 to 16 are all R12 DXF (AC1009).
Version dxfVersionOf(Version v)
{
    const int code = static_cast<int>(v);
    if (code >= 9 && code <= 16)
        return Version::AC1009;
    switch (v) {
    case Version::AC1012: case Version::AC1014: case Version::AC1015: case Version::AC1018:
    case Version::AC1021: case Version::AC1024: case Version::AC1027: case Version::AC1032:
        return v;
    default:
        throw Error(ErrorCode::InvalidArgument, QStringLiteral("unknown version code %1").arg(code));
    }
}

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

// Whether the drawing holds entities of kinds its own version lacks and the conversion turns
// into older ones: lightweight polylines before R14 and multiline texts in R12, made after the
// drawing was read (by the steps of a conversion). Saved as they are, they would make a file
// no reader takes.
bool holdsKindsToConvert(const Database& db, Version target)
{
    const bool lwpolylines = target < Version::AC1014;
    const bool mtexts = target <= Version::AC1009;
    if (!lwpolylines && !mtexts)
        return false;
    for (const SymbolTableRecord* r : db.blockTable()->records()) {
        const auto* b = cast<BlockTableRecord>(r);
        if (!b || b->isErased())
            continue;
        for (const Entity* e : b->entities()) {
            if (e->isErased())
                continue;
            if ((lwpolylines && e->isKindOf<Polyline>()) || (mtexts && e->isKindOf<MText>()))
                return true;
        }
    }
    return false;
}
}  // namespace

void Database::writeDxf(std::string& out, Version version, const SaveOptions& options, ProgressMeter* meter) const
{
    const Version target = dxfVersionOf(version);
    const Version own = m_version <= Version::AC1009 ? Version::AC1009 : m_version;
    std::unique_ptr<detail::VersionConverter> conv;
    if (target != own || (m_version < Version::AC1009 && target == Version::AC1009) || holdsKindsToConvert(*this, target))
        conv = std::make_unique<detail::VersionConverter>(*this, target, options.report, options.keptWhenDrawn);
    DxfWriter writer(*this, out, meter, conv.get(), options.binary);
    if (!options.thumbnail)
        writer.dropThumbnail();
    writer.write();
    if (conv)
        conv->finish(m_services);
}

void Database::save(const QString& path, SaveType type, Version version, const SaveOptions& options) const
{
    MeterRun run(m_services ? m_services->progressMeter() : nullptr);
    if (type == SaveType::DWG) {
        if (dwg::canWriteDwg(version)) {
            const QByteArray bytes = dwg::writeDatabase(*this, version, options, nullptr, run.meter);
            detail::writeFileAtomically(path, std::string_view(bytes.constData(), size_t(bytes.size())));
            return;
        }
        // The kit's own temporary drawings go out in the best lossless format there is.
        if (!options.bestLosslessFormat)
            throw Error(ErrorCode::NotImplemented, QStringLiteral("DWG output for this version is not available (%1)").arg(path));
    }
    std::string out;
    writeDxf(out, version, options, run.meter);
    detail::writeFileAtomically(path, out);
}

}  // namespace kit
