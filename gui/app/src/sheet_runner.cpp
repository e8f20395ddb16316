// Runs one settings sheet on a settings record (the document's or the wizard's).
#include "app/sheet_runner.h"

#include <functional>
#include <memory>
#include <string_view>

#include "app/settings_copy.h"
#include "launcher/prototype_results.h"
#include "pages/cdxftools.h"
#include "pages/cdxftools3.h"
#include "pages/cdxftools5.h"
#include "pages/cdxftools_dup.h"
#include "pages/cscript2.h"
#include "pages/cscript3.h"
#include "pages/czel31.h"
#include "pages/czel32.h"
#include "pages/czel33.h"
#include "pages/czel34.h"
#include "pages/czel35.h"
#include "pages/czel36.h"
#include "pages/czel38.h"
#include "pages/czel41.h"
#include "pages/czel44.h"
#include "pages/czel51.h"
#include "pages/czel52.h"
#include "pages/czel53.h"
#include "pages/czel54.h"
#include "pages/czel56.h"
#include "pages/czel61.h"
#include "pages/czel62.h"
#include "pages/czel64.h"
#include "pages/czel67.h"
#include "settings/settings_globals.h"
#include "tables/czel71.h"
#include "tables/czel72.h"
#include "tables/czel73.h"
#include "widgets/property_sheet.h"

namespace {

// One page of a running sheet: the page and how its values go in and come out.
struct PageSlot {
    // The slot owns the page, and the sheet is handed only a plain pointer to it. The page sits on
    // the heap, so moving a slot does not move the page, and the pointer held by copyOut stays
    // valid.
    std::unique_ptr<PropertyPage> page;
    // Writes the page's present values into the record it is given. It is empty when page is null,
    // and calling an empty std::function throws, so test page first.
    std::function<void(SConversionSettings&)> copyOut;
};

struct Inputs {
    // These references are needed only while the pages are being built. The copyOut functions
    // capture the page pointer and not the inputs, so an Inputs object may end before they are
    // called.
    const SConversionSettings& s;
    const AnalysisListArray& lists;
    // Read by tablePage73 alone, which gives its page extra values for the document.
    SheetOwner owner;
};

// The default Fill, which lets a page that needs no lists go through the same template as the
// others.
template <class Page>
void fillNothing(Page&, const Inputs&)
{
}

// Pages with CopyFrom/CopyTo; Fill gives the page the lists it only reads.
template <class Page, void (*Fill)(Page&, const Inputs&) = fillNothing<Page>>
PageSlot standardPage(const Inputs& in)
{
    // Fill comes after CopyFrom, so nothing CopyFrom sets can replace the lists that Fill puts in.
    auto page = std::make_unique<Page>();
    page->CopyFrom(in.s);
    Fill(*page, in);
    // The pointer has to be taken before the move, because std::move into the slot leaves the
    // local page empty when the lambda is created.
    Page* raw = page.get();
    return PageSlot{std::move(page), [raw](SConversionSettings& out) { raw->CopyTo(out); }};
}

// This page's values are carried over member by member instead of through CopyFrom and CopyTo. A
// setting the user can change here needs a line in both directions, and its key in the CZel72 row
// of the sheet table.
PageSlot tablePage72(const Inputs& in)
{
    auto page = std::make_unique<CZel72>();
    const SConversionSettings& s = in.s;
    page->m_arrOldTexts = s.m_arrLBK72_Old;
    // The old texts set the number of rows, and value(i) supplies an empty text where the new list
    // is shorter. Three old and two new texts give a third row with an empty new text; surplus new
    // texts are left out.
    for (qsizetype i = 0; i < s.m_arrLBK72_Old.size(); ++i)
        page->m_arrNewTexts << s.m_arrLBK72_New.value(i);
    page->m_strTableFile = s.m_strTXK72_PLIKNAME;
    // The seven switches become bits 0 to 6. With m_bTGK92_1 and m_bTGK92_3 on, the loop adds 1
    // and 4, giving 5. It only sets bits, so it relies on m_byScope starting at 0.
    const bool scope[] = {s.m_bTGK92_1, s.m_bTGK92_2, s.m_bTGK92_3, s.m_bTGK92_4, s.m_bTGK92_5, s.m_bTGK92_6, s.m_bTGK92_7};
    for (int bit = 0; bit < 7; ++bit)
        if (scope[bit])
            page->m_byScope |= quint8(1u << bit);
    // From here on the values go in only. The function below does not write them back, so a change
    // the page made to them would be lost.
    page->m_byExampleKind = s.m_nRDK26_2;
    page->m_strUserTablesFolder = s.m_strEBK25_1;
    // One bit for each switch: the first and third together give 1 + 4 = 5.
    page->m_byConfigSwitches = quint8((s.m_bTGK25_1 ? 1 : 0) | (s.m_bTGK25_2 ? 2 : 0) | (s.m_bTGK25_3 ? 4 : 0));
    page->m_byUmlautSwitches = quint8((s.m_bTGK20_SOURCE ? 1 : 0) | (s.m_bTGK20_DESTIN ? 2 : 0));
    page->m_bySourceCodeSet = s.m_nRDK20_S;
    page->m_byTargetCodeSet = s.m_nRDK20_D;
    page->m_arrSpecialChars = in.lists[m_arrAnaCharUsed];
    page->m_arrFonts = in.lists[m_arrAnaFontUsed];
    page->m_strProgramFolder = g_szProgramFolder;
    page->m_strTempFolder = g_strTempFolder;
    CZel72* raw = page.get();
    return PageSlot{std::move(page), [raw](SConversionSettings& out) {
                        out.m_arrLBK72_Old = raw->m_arrOldTexts;
                        out.m_arrLBK72_New = raw->m_arrNewTexts;
                        out.m_strTXK72_PLIKNAME = raw->m_strTableFile;
                        bool* scope[] = {&out.m_bTGK92_1, &out.m_bTGK92_2, &out.m_bTGK92_3, &out.m_bTGK92_4,
                                         &out.m_bTGK92_5, &out.m_bTGK92_6, &out.m_bTGK92_7};
                        // All seven switches are written, set or not, so a bit the user cleared
                        // also clears its setting. The order must match the array used on the way
                        // in.
                        for (int bit = 0; bit < 7; ++bit)
                            *scope[bit] = (raw->m_byScope >> bit) & 1u;
                    }};
}

// Built by hand like tablePage72, but with three parallel lists joined into rows, and with some
// inputs that depend on who owns the sheet.
PageSlot tablePage73(const Inputs& in)
{
    auto page = std::make_unique<CZel73>();
    const SConversionSettings& s = in.s;
    // There is one row for each old font. A new font or scale missing at the end of its list comes
    // in as an empty value, so the row is still complete.
    for (qsizetype i = 0; i < s.m_arrLBK73_OldFont.size(); ++i)
        page->m_rows.append(s.m_arrLBK73_OldFont[i], s.m_arrLBK73_NewFont.value(i), s.m_arrLBK73_Scale.value(i));
    page->m_strTableFile = s.m_strTXK73_PLIKNAME;
    page->m_bDefaultRow = s.m_bTGK73_DIFFERENT;
    page->m_strDefaultFont = s.m_strEBK73_DIFFONT;
    page->m_strDefaultScale = s.m_strEBK73_DIFSCALA;
    page->m_arrFonts = in.lists[m_arrAnaFontUsed];
    page->m_strUserTablesFolder = s.m_strEBK25_1;
    page->m_byExampleKind = s.m_nRDK26_2;
    page->m_strProgramFolder = g_szProgramFolder;
    // Only the document's font table gets the CAD program values.
    if (in.owner == SheetOwner::Document) {
        // For any other owner these three members keep the values the page was constructed with.
        page->m_strCadProgram = s.m_strEBK27_1;
        // Five switches in bits 0 to 4: m_bTGK27_2 and m_bTGK27_5 alone give 2 + 16 = 18.
        page->m_byScriptFlags = quint8((s.m_bTGK27_1 ? 1 : 0) | (s.m_bTGK27_2 ? 2 : 0) | (s.m_bTGK27_3 ? 4 : 0) |
                                       (s.m_bTGK27_4 ? 8 : 0) | (s.m_bTGK27_5 ? 16 : 0));
        page->m_byCadKind = s.m_nRDK27;
    }
    CZel73* raw = page.get();
    return PageSlot{std::move(page), [raw](SConversionSettings& out) {
                        // The three lists are replaced together, since the entries at one position
                        // form one row.
                        out.m_arrLBK73_OldFont = raw->m_rows.oldFonts;
                        out.m_arrLBK73_NewFont = raw->m_rows.newFonts;
                        out.m_arrLBK73_Scale = raw->m_rows.scales;
                        out.m_strTXK73_PLIKNAME = raw->m_strTableFile;
                        out.m_bTGK73_DIFFERENT = raw->m_bDefaultRow;
                        out.m_strEBK73_DIFFONT = raw->m_strDefaultFont;
                        out.m_strEBK73_DIFSCALA = raw->m_strDefaultScale;
                    }};
}

// The analysis lists the pages read.
void fillZel71(CZel71& p, const Inputs& in)
{
    // The m_arrAna names are positions in the array of lists, not members of a class.
    const AnalysisListArray& L = in.lists;
    PropertyAnalysisLists& a = p.m_lists;
    a.usedLayers = L[m_arrAnaLayerUsed];
    a.definedLayers = L[m_arrAnaLayerDef];
    a.layerDefinitions = L[m_arrAnaLayerDefRecords];
    a.usedLinetypes = L[m_arrAnaLtypeUsed];
    a.definedLinetypes = L[m_arrAnaLtypeDef];
    a.linetypeDefinitions = L[m_arrAnaLtypeDashes];
    a.usedColors = L[m_arrAnaColorUsed];
    a.usedTextStyles = L[m_arrAnaStyleUsed];
    a.definedTextStyles = L[m_arrAnaStyleDef];
    a.usedBlocks = L[m_arrAnaBlocksUsed];
    a.usedTextHeights = L[m_arrAnaTxhUsed];
    a.usedObjectHeights = L[m_arrAnaObjhUsed];
    a.usedPolyWidths = L[m_arrAnaPolyWeightUsed];
    a.usedLineweights = L[m_arrAnaWeightUsed];
    a.usedElementKinds = L[m_arrAnaEntityUsed];
    a.definedBlocks = L[m_arrAnaBlocksDef];
}

void fillZel31(CZel31& p, const Inputs& in) { p.m_arrLayers = in.lists[m_arrAnaLayerDef]; }

void fillZel52(CZel52& p, const Inputs& in)
{
    p.m_arrDefinedLayers = in.lists[m_arrAnaLayerDef];
    p.m_arrOffLayers = in.lists[m_arrAnaLayerOff];
    p.m_arrFrozenLayers = in.lists[m_arrAnaLayerFrozen];
    p.m_arrLockedLayers = in.lists[m_arrAnaLayerLocked];
}

// The text styles and linetypes of the analysis and the prototype, in one list.
void fillZel41(CZel41& p, const Inputs& in)
{
    // The prototype's names are read when the page is built, so the choice reflects the prototype
    // lists as they are at that moment.
    p.m_arrStyles = appsettings::MergeNamesCaseInsensitive(in.lists[m_arrAnaStyleDef],
                                                           launcher::prototypeLists().m_arrProtoStyle);
}

void fillZel36(CZel36& p, const Inputs& in)
{
    p.m_arrLinetypes = appsettings::MergeNamesCaseInsensitive(in.lists[m_arrAnaLtypeDef],
                                                              launcher::prototypeLists().m_arrProtoLtype);
}

void fillZel51(CZel51& p, const Inputs& in)
{
    p.m_arrStyles = in.lists[m_arrAnaStyleDef];
    p.m_arrFonts = in.lists[m_arrAnaFontUsed];
}

void fillZel67(CZel67& p, const Inputs& in) { p.m_arrFrozenLayers = in.lists[m_arrAnaLayerFrozen]; }

// Every page a sheet can show, registered once with the function that builds it.
struct PageMaker {
    // A view of a literal, which allows the table to be constexpr and to be compared with a
    // QString without converting either text.
    std::u16string_view pageClass;
    // A plain function pointer is enough, because the standardPage instances and the two
    // hand-written builders share one signature.
    PageSlot (*make)(const Inputs&);
};

// The names must match the page class texts in the sheet tables exactly. A new page needs a row in
// both places; with a row only in the sheet table, the page is left out of the sheet.
constexpr PageMaker kPageMakers[] = {
    {u"CZel71", standardPage<CZel71, fillZel71>},
    {u"CZel72", tablePage72},
    {u"CZel73", tablePage73},
    {u"CZel31", standardPage<CZel31, fillZel31>},
    {u"CZel32", standardPage<CZel32>},
    {u"CZel33", standardPage<CZel33>},
    {u"CZel34", standardPage<CZel34>},
    {u"CZel35", standardPage<CZel35>},
    {u"CZel36", standardPage<CZel36, fillZel36>},
    {u"CZel38", standardPage<CZel38>},
    {u"CZel41", standardPage<CZel41, fillZel41>},
    {u"CZel44", standardPage<CZel44>},
    {u"CZel51", standardPage<CZel51, fillZel51>},
    {u"CZel52", standardPage<CZel52, fillZel52>},
    {u"CZel53", standardPage<CZel53>},
    {u"CZel54", standardPage<CZel54>},
    {u"CZel56", standardPage<CZel56>},
    {u"CZel61", standardPage<CZel61>},
    {u"CZel62", standardPage<CZel62>},
    {u"CZel64", standardPage<CZel64>},
    {u"CZel67", standardPage<CZel67, fillZel67>},
    {u"CDXFTools", standardPage<CDXFTools>},
    {u"CDXFTools3", standardPage<CDXFTools3>},
    {u"CDXFTools5", standardPage<CDXFTools5>},
    {u"CDXFTools_Dup", standardPage<CDXFTools_Dup>},
    {u"CScript2", standardPage<CScript2>},
    {u"CScript3", standardPage<CScript3>},
};

// The page of a table row's class; an empty slot for a class no sheet builds.
PageSlot makePage(const QString& pageClass, const Inputs& in)
{
    for (const PageMaker& maker : kPageMakers)
        if (QStringView(pageClass) == QStringView(maker.pageClass.data(), qsizetype(maker.pageClass.size())))
            return maker.make(in);
    // Both members are empty here. The dialog's constructor and MergeBack each test page and pass
    // over such a slot.
    return PageSlot{};
}

}  // namespace

// Defined in this source file, so the class declaration can do with a forward declaration and does
// not need the page classes.
struct SettingsSheetDialog::Pages {
    std::vector<PageSlot> slotList;
};

// Builds the pages from the context's record, either all of them or just startPage. The pages hold
// the edited values themselves, and the record is not changed until MergeBack.
SettingsSheetDialog::SettingsSheetDialog(const SheetRules& rules, SheetContext& context, int startPage, bool onePage)
    : PropertySheet(QString::fromUtf8(rules.caption), context.parent), rules_(rules), context_(context),
      pages_(std::make_unique<Pages>())
{
    const Inputs in{context.settings, context.analysisLists, context.owner};
    // There is one slot for every row, including rows that are not built. This keeps slot
    // positions equal to row positions, which MergeBack and MergeSheetResult depend on.
    pages_->slotList.resize(rules.pages.size());
    setApplyButtonShown(false);
    for (std::size_t i = 0; i < rules.pages.size(); ++i) {
        if (onePage && int(i) != startPage)
            continue;
        PageSlot& slot = pages_->slotList[i];
        // The page is stored in its slot first, so it already has an owner when addPage receives
        // the pointer.
        slot = makePage(QString::fromLatin1(rules.pages[i].pageClass), in);
        if (!slot.page)
            continue;
        slot.page->setTitle(QString::fromUtf8(rules.pages[i].tab));
        addPage(slot.page.get());
    }
    // A sheet with one page has that page at position 0, whatever its row number: opening row 4
    // alone still activates page 0.
    setActivePage(onePage ? 0 : startPage);
}

// Defaulted here because the unique_ptr can delete Pages only where that type is complete.
SettingsSheetDialog::~SettingsSheetDialog() = default;

void SettingsSheetDialog::MergeBack()
{
    // Every page writes into its own copy of the current record, so pages that share a key do not
    // overwrite each other before the merge decides between them. The vector gets its full size at
    // once, which keeps the addresses stored in given valid.
    std::vector<SConversionSettings> values(rules_.pages.size(), context_.settings);
    // Stays null for pages that were not built, which tells MergeSheetResult to leave their keys
    // alone.
    std::vector<const SConversionSettings*> given(rules_.pages.size(), nullptr);
    for (std::size_t i = 0; i < pages_->slotList.size(); ++i)
        if (pages_->slotList[i].page) {
            pages_->slotList[i].copyOut(values[i]);
            given[i] = &values[i];
        }
    // The merge returns a new record, so the old one is still intact while it is being read.
    context_.settings = MergeSheetResult(rules_, context_.settings, given);
}

bool RunSettingsSheet(const SheetRules& rules, SheetContext& context, int startPage, bool onePage)
{
    SettingsSheetDialog sheet(rules, context, startPage, onePage);
    // Any other way of closing the sheet returns before MergeBack, and the caller's settings stay
    // as they were.
    if (sheet.exec() != QDialog::Accepted)
        return false;
    // Has to happen while the sheet exists, because the values are read from its pages.
    sheet.MergeBack();
    return true;
}
