// ZelExtPDFtoDWG2019: the handed-over drawing rendered into the requested PDF, one page per
// space of the layout choice, through the kit's rendering device.
#include "zelmwqllib64.h"

#include <QFileInfo>
#include <QGuiApplication>

#include "kit/database.h"
#include "kit/symboltables.h"
#include "kit/render/render.h"
#include "pdf_settings.h"

namespace {

QString text(const char16_t* s) { return s ? QString::fromUtf16(s) : QString(); }

// The spaces of the choice; layouts without anything on them are left out, and a drawing
// without any page to print prints its model space.
// The window of a view choice: the drawing limits of the space, or the last view of the
// active viewport (model space only); nothing (the extents) when the drawing has no usable one.
std::optional<kit::Extents3d> windowOf(const kit::Database& db, pdfmodule::ViewChoice view, bool model)
{
    kit::Extents3d w;
    if (view == pdfmodule::ViewChoice::Limits) {
        const auto& h = db.header();
        const QString lo = model ? QStringLiteral("$LIMMIN") : QStringLiteral("$PLIMMIN");
        const QString hi = model ? QStringLiteral("$LIMMAX") : QStringLiteral("$PLIMMAX");
        if (!h.has(lo) || !h.has(hi))
            return std::nullopt;
        const kit::Point3d a = h.getPoint(lo), b = h.getPoint(hi);
        w.addPoint({a.x, a.y, 0});
        w.addPoint({b.x, b.y, 0});
    } else if (view == pdfmodule::ViewChoice::LastView && model) {
        const kit::SymbolTable* vports = db.viewportTable();
        const kit::ObjectId id = vports ? vports->getAt(QStringLiteral("*ACTIVE")) : kit::ObjectId();
        const auto* vp = id.as<kit::ViewportTableRecord>();
        if (!vp || !(vp->height() > 0))
            return std::nullopt;
        const kit::Point2d c = vp->centerPoint();
        const double hh = vp->height() / 2, hw = hh * (vp->aspectRatio() > 0 ? vp->aspectRatio() : 1.0);
        w.addPoint({c.x - hw, c.y - hh, 0});
        w.addPoint({c.x + hw, c.y + hh, 0});
    } else {
        return std::nullopt;
    }
    if (!w.isValid() || !(w.maxPoint.x > w.minPoint.x) || !(w.maxPoint.y > w.minPoint.y))
        return std::nullopt;
    return w;
}

std::vector<kit::render::RenderOptions> spacesOf(const kit::Database& db, const pdfmodule::PdfSettings& settings,
                                                 const kit::render::RenderOptions& base)
{
    const pdfmodule::SpaceChoice choice = settings.spaces;
    std::vector<kit::render::RenderOptions> out;
    auto add = [&](bool model, const QString& layout) {
        kit::render::RenderOptions o = base;
        o.modelSpace = model;
        o.layoutName = layout;
        if (!model && !kit::render::spaceExtents(db, o).isValid())
            return;
        o.window = windowOf(db, settings.view, model);
        out.push_back(o);
    };
    using C = pdfmodule::SpaceChoice;
    if (choice == C::ModelSpace || choice == C::AllLayoutsAndModel)
        add(true, QString());
    if (choice == C::CurrentLayout && db.paperSpace())
        add(false, QString());
    if (choice == C::AllLayouts || choice == C::AllLayoutsAndModel) {
        const QStringList layouts = kit::render::layoutNames(db);
        for (const QString& name : layouts)
            add(false, name);
        if (layouts.isEmpty() && db.paperSpace())  // drawings without layout objects (R12)
            add(false, QString());
    }
    if (out.empty())
        add(true, QString());
    return out;
}

}  // namespace

extern "C" int ZelExtPDFtoDWG2019(const char16_t* drawing, const char16_t* outputPath, const char16_t* workFolder,
                                  const char16_t* programFolder, const char16_t* optionFile, bool mode30)
try {
    (void)workFolder;
    (void)programFolder;
    (void)mode30;
    const QString in = text(drawing);
    QString out = text(outputPath);
    if (in.isEmpty() || out.isEmpty())
        return ZelPdfBadArguments;
    if (!out.endsWith(QLatin1StringView(".pdf"), Qt::CaseInsensitive)) {
        const QFileInfo fi(out);
        out = fi.path() + u'/' + fi.completeBaseName() + QStringLiteral(".pdf");
    }
    // Fonts need a GUI application; a host without one gets an offscreen one for the call.
    std::unique_ptr<QGuiApplication> app;
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "ZelmWQLlib64";
        static char* argv[] = {name, nullptr};
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    }

    pdfmodule::OptionPairs pairs;
    pairs.read(text(optionFile));  // a missing file: the defaults
    pdfmodule::PdfSettings settings = pdfmodule::readSettings(pairs);

    std::unique_ptr<kit::Database> db;
    try {
        db = kit::readDrawing(in);
    } catch (const kit::Error&) {
        return ZelPdfNoDrawing;
    }
    if (settings.page.title.isEmpty())
        settings.page.title = QFileInfo(out).completeBaseName();
    const std::optional<kit::render::PlotStyleTable> pens = pdfmodule::plotStyleOf(settings);
    kit::render::RenderOptions base;
    base.colorMode = settings.colorMode;
    base.lineWeights = settings.lineWeights;
    base.showOffLayers = settings.offLayers;
    base.plotStyle = pens ? &*pens : nullptr;
    base.shxTextAsGeometry = settings.shxAsGeometry;
    base.trueTypeTextAsGeometry = settings.ttfAsGeometry;
    base.unitsPerMm = settings.unitsPerMm;
    try {
        kit::render::renderToPdf(*db, out, settings.page, spacesOf(*db, settings, base));
    } catch (const kit::Error& e) {
        return e.code() == kit::ErrorCode::CannotWriteFile ? ZelPdfCannotWrite : ZelPdfFailed;
    }
    return ZelPdfOk;
} catch (...) {
    return ZelPdfFailed;
}
