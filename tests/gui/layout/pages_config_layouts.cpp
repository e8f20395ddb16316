// The configuration, script, polyline, duplicate, security and special-function pages and the
// option dialogs as a person first sees them.
#include "layout_registry.h"
#include "pages/cdxftools_dup.h"
#include "pages/ckatalog.h"
#include "pages/configuration_sheet.h"
#include "pages/cscript1.h"
#include "pages/cscript2.h"
#include "pages/cscript3.h"
#include "pages/cdxftools.h"
#include "pages/cdxftools2.h"
#include "pages/cdxftools3.h"
#include "pages/cdxftools5.h"
#include "pages/dxftools4.h"
#include "pages/zeldlgbruvik.h"
#include "pages/zeldlgdwgfirewall.h"
#include "pages/zeldlgrastertovector.h"
#include "pages/zelgoogletranslation.h"
#include "pages/zelgoogletranslationextra.h"

namespace {

// Builds each configuration, script, polyline and option page for a layout case and hands it over
// as a QWidget. Pages that need nothing but a default constructor go through shownPage, which
// creates the page, runs its initialisation and gives ownership to the caller. Widgets that need a
// settings record or program options have a factory of their own that prepares the data before the
// widget receives it. The translation, raster and folder dialogs are returned straight from their
// constructors, without an ensureInitialized call.
template <class Page>
std::unique_ptr<QWidget> shownPage()
{
    auto page = std::make_unique<Page>();
    page->ensureInitialized();
    // The local is moved out and converted from unique_ptr<Page> to unique_ptr<QWidget>, so Page
    // must derive from QWidget.
    return page;
}

}  // namespace

NORVANE_LAYOUT_CASE(czelanalyse01, "czelanalyse01-cad-configuration", [] { return shownPage<CZelAnalyse01>(); })
NORVANE_LAYOUT_CASE(czelanalyse02, "czelanalyse02-address", [] { return shownPage<CZelAnalyse02>(); })
NORVANE_LAYOUT_CASE(czelanalyse03, "czelanalyse03-script-configuration", [] { return shownPage<CZelAnalyse03>(); })
NORVANE_LAYOUT_CASE(czelanalyse04, "czelanalyse04-start-scripts", [] { return shownPage<CZelAnalyse04>(); })
NORVANE_LAYOUT_CASE(configuration_sheet, "configuration-sheet", [] {
    auto sheet = std::make_unique<ConfigurationSheet>();
    // A default record, so the sheet shows the settings of an untouched configuration.
    SConversionSettings settings;
    sheet->copyIn(settings);
    // The lambda deduces its return type, so returning sheet itself would give a
    // unique_ptr<ConfigurationSheet>. The explicit conversion yields the QWidget pointer that
    // shownPage returns too.
    return std::unique_ptr<QWidget>(std::move(sheet));
})
NORVANE_LAYOUT_CASE(cscript1, "cscript1-dimension-scripts", [] { return shownPage<CScript1>(); })
NORVANE_LAYOUT_CASE(cscript2, "cscript2-standard-scripts", [] { return shownPage<CScript2>(); })
NORVANE_LAYOUT_CASE(cscript3, "cscript3-user-scripts", [] { return shownPage<CScript3>(); })
NORVANE_LAYOUT_CASE(cdxftools, "cdxftools-polylines", [] { return shownPage<CDXFTools>(); })
NORVANE_LAYOUT_CASE(cdxftools2, "cdxftools2-hpgl", [] { return shownPage<CDXFTools2>(); })
NORVANE_LAYOUT_CASE(cdxftools3, "cdxftools3-close-contours", [] { return shownPage<CDXFTools3>(); })
NORVANE_LAYOUT_CASE(dxftools4, "dxftools4-align-lines", [] { return shownPage<DXFTools4>(); })
NORVANE_LAYOUT_CASE(cdxftools5, "cdxftools5-block-point", [] { return shownPage<CDXFTools5>(); })
NORVANE_LAYOUT_CASE(cdxftools_dup, "cdxftools-dup-duplicates", [] {
    auto page = std::make_unique<CDXFTools_Dup>();
    page->ensureInitialized();
    return std::unique_ptr<QWidget>(std::move(page));
})
NORVANE_LAYOUT_CASE(zeldlgdwgfirewall, "zeldlgdwgfirewall-security", [] {
    // Static, so that the options passed to the page still exist after the factory has returned.
    static settings::ProgramOptions options;
    // The switch goes on before the constructor receives the options, so the page starts from the
    // active state.
    options.m_bRV_SECURE_ACTIVE = true;
    auto page = std::make_unique<ZelDlgDwgFirewall>(nullptr, options);
    page->ensureInitialized();
    return std::unique_ptr<QWidget>(std::move(page));
})
NORVANE_LAYOUT_CASE(zeldlgbruvik, "zeldlgbruvik-special-functions", [] { return shownPage<ZelDlgBruvik>(); })
NORVANE_LAYOUT_CASE(zelgoogletranslation, "zelgoogletranslation", [] {
    static settings::ProgramOptions options;
    options.g_bTranslationActive = true;
    return std::unique_ptr<QWidget>(new ZelGoogleTranslation(nullptr, options));
})
NORVANE_LAYOUT_CASE(zelgoogletranslationextra, "zelgoogletranslationextra", [] {
    // A static of this lambda alone: the translation switch set in the case above does not reach
    // it.
    static settings::ProgramOptions options;
    return std::unique_ptr<QWidget>(new ZelGoogleTranslationExtra(nullptr, options));
})
NORVANE_LAYOUT_CASE(zeldlgrastertovector, "zeldlgrastertovector", [] {
    static settings::ProgramOptions options;
    return std::unique_ptr<QWidget>(new ZelDlgRasterToVector(nullptr, options));
})
NORVANE_LAYOUT_CASE(ckatalog, "ckatalog-folder-selection", [] { return std::unique_ptr<QWidget>(new Ckatalog); })
