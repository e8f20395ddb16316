// The text and font table editors, their pick lists and the colour and layer table page.
#include "layout_registry.h"

#include "tables/clayerslistdialog.h"
#include "tables/clinetypedef.h"
#include "tables/cltypelistdialog.h"
#include "tables/coldcolorlist.h"
#include "tables/coldlayerslist.h"
#include "tables/canwendung.h"
#include "tables/ctextstyledialog.h"
#include "tables/czel72.h"
#include "tables/czel72vorschlag.h"
#include "tables/czel73.h"
#include "tables/czel93.h"
#include "tables/pchangecolorsdlg.h"
#include "tables/czel91.h"
#include "tables/czel86list.h"

namespace {

// Fills the text, font, colour, layer and linetype dialogs with small sample tables so that their
// layouts show real rows. The lambdas set the dialog's fields first, and the table pages run
// ensureInitialized only after that. The two lists here are shared by several dialogs and must
// agree: the layer list is flat, five strings to a layer, with the layer name first and a linetype
// name fourth, as in WAND with DASHED. They stand above the cases so that they are constructed
// before the registrations below them.
const QStringList kLayerDefs{"0", "0", "7", "CONTINUOUS", "0.25", "WAND", "5", "-3", "DASHED", "0.50",
                             "TUER", "0", "1", "DOT", "0.18"};
// Each entry starts with the linetype name, followed by its pattern after a space; CONTINUOUS has
// no pattern. The names must match those used in kLayerDefs.
const QStringList kLinetypeDefs{"CONTINUOUS", "DASHED 0.5 -0.25", "DOT 0 -0.2"};

}  // namespace

NORVANE_LAYOUT_CASE(czel86list_sorted, "czel86list-sorted", [] {
    auto dialog = std::make_unique<CZel86List>();
    dialog->m_iMode = 51;
    dialog->m_arrItems = {"\"Ansicht\"", "\"Schnitt A-A\"", "\"M12\""};
    return std::unique_ptr<QWidget>(std::move(dialog));
})

NORVANE_LAYOUT_CASE(czel86list_unicode, "czel86list-unicode", [] {
    auto dialog = std::make_unique<CZel86List>();
    // With sorting off the items keep the order given here, which already ascends by code point:
    // A1, B0, FF.
    dialog->m_bSortedList = false;
    dialog->m_bUnicodeTable = true;
    dialog->m_arrItems = {"(\\U+00A1) INVERTED EXCLAMATION MARK ¡", "(\\U+00B0) DEGREE SIGN °",
                          "(\\U+00FF) LATIN SMALL LETTER Y WITH DIAERESIS ÿ"};
    return std::unique_ptr<QWidget>(std::move(dialog));
})

NORVANE_LAYOUT_CASE(clayerslistdialog, "clayerslistdialog", [] {
    auto dialog = std::make_unique<CLayersListDialog>();
    // These names repeat the first string of each group of five in kLayerDefs, so that every name
    // has a definition.
    dialog->m_arrUpperNames = {"0", "WAND", "TUER"};
    dialog->m_arrUpperLayerDefs = kLayerDefs;
    dialog->m_arrUpperLinetypeDefs = kLinetypeDefs;
    // The lower list has no layers, only the one text that stands for missing analysis values, and
    // m_iLowerEmpty is set along with it.
    dialog->m_arrLowerNames = {QString::fromUtf16(kNoAnalysisValues)};
    dialog->m_iLowerEmpty = 1;
    return std::unique_ptr<QWidget>(std::move(dialog));
})

NORVANE_LAYOUT_CASE(cltypelistdialog, "cltypelistdialog", [] {
    auto dialog = std::make_unique<CLtypeListDialog>();
    dialog->m_arrUpperNames = {"CONTINUOUS", "DASHED", "DOT"};
    dialog->m_arrUpperLinetypeDefs = kLinetypeDefs;
    dialog->m_arrLowerNames = {"DASHED"};
    // Both halves get the same definitions, although the lower one names only DASHED.
    dialog->m_arrLowerLinetypeDefs = kLinetypeDefs;
    return std::unique_ptr<QWidget>(std::move(dialog));
})

NORVANE_LAYOUT_CASE(ctextstyledialog, "ctextstyledialog", [] {
    auto dialog = std::make_unique<CTextStyleDialog>();
    dialog->m_arrUpperNames = {"STANDARD", "ISO"};
    dialog->m_arrLowerNames = {"NORM"};
    return std::unique_ptr<QWidget>(std::move(dialog));
})

NORVANE_LAYOUT_CASE(coldlayerslist, "coldlayerslist", [] {
    auto dialog = std::make_unique<COldLayersList>();
    dialog->m_arrNames = {"0", "WAND", "TUER"};
    dialog->m_arrLayerDefs = kLayerDefs;
    dialog->m_arrLinetypeDefs = kLinetypeDefs;
    dialog->m_bNoValues = false;
    return std::unique_ptr<QWidget>(std::move(dialog));
})

NORVANE_LAYOUT_CASE(clinetypedef, "clinetypedef", [] {
    auto dialog = std::make_unique<CLineTypeDef>();
    dialog->m_arrNames = {"CONTINUOUS", "DASHED", "DOT"};
    dialog->m_arrLinetypeDefs = kLinetypeDefs;
    return std::unique_ptr<QWidget>(std::move(dialog));
})

NORVANE_LAYOUT_CASE(coldcolorlist, "coldcolorlist", [] {
    auto dialog = std::make_unique<COldColorList>();
    // BuildEntries turns the colour numbers into the entries of the list, so the dialog is not
    // given the bare numbers.
    dialog->m_arrEntries = COldColorList::BuildEntries({"1", "3", "42", "150"});
    return std::unique_ptr<QWidget>(std::move(dialog));
})

NORVANE_LAYOUT_CASE(czel72, "czel72-text-table-page", [] {
    auto page = std::make_unique<CZel72>();
    // Old and new texts pair up by index: ($132) goes with ($228), and {Stahl} with (delete
    // string).
    page->m_arrOldTexts = {"($132)", "(Text$$romans$$)", "{Stahl}"};
    page->m_arrNewTexts = {"($228)", "(Text)", "(delete string)"};
    // Both of the two lowest bits are set, the same value that the CAnwendung case passes to its
    // constructor.
    page->m_byScope = 0x03;
    page->ensureInitialized();
    return std::unique_ptr<QWidget>(std::move(page));
})

NORVANE_LAYOUT_CASE(czel91, "czel91-text-row-editor", [] {
    auto editor = std::make_unique<CZel91>();
    editor->m_arrOldTexts = {"(Text$$romans$$)", "[Wort)"};
    editor->m_arrNewTexts = {"($228)", "(delete string)"};
    // The edited pair is copied from row 0, so the arrays must be filled first and the editor
    // starts in step with its table.
    editor->m_strOldText = editor->m_arrOldTexts[0];
    editor->m_strNewText = editor->m_arrNewTexts[0];
    return std::unique_ptr<QWidget>(std::move(editor));
})

NORVANE_LAYOUT_CASE(czel72vorschlag, "czel72vorschlag", [] { return std::unique_ptr<QWidget>(new CZel72Vorschlag); })

NORVANE_LAYOUT_CASE(canwendung, "canwendung", [] { return std::unique_ptr<QWidget>(new CAnwendung(0x03)); })

NORVANE_LAYOUT_CASE(czel73, "czel73-font-table-page", [] {
    auto page = std::make_unique<CZel73>();
    // The three arguments form one row: old font, new font and a scale text.
    page->m_rows.append("txt.shx", "romans.shx", "1/1");
    page->m_rows.append("&", "DejaVuSans.ttf", "-2.5/3");
    page->ensureInitialized();
    return std::unique_ptr<QWidget>(std::move(page));
})

NORVANE_LAYOUT_CASE(czel93, "czel93-font-row-editor", [] {
    auto editor = std::make_unique<CZel93>();
    editor->m_arrOldFonts = {"txt.shx"};
    editor->m_arrNewFonts = {"romans.shx"};
    editor->m_arrScales = {"-2.5/3"};
    // The three current values repeat the only row of the arrays above, so the editor opens on an
    // existing row.
    editor->m_strOldFont = "txt.shx";
    editor->m_strNewFont = "romans.shx";
    editor->m_strWidth = "-2.5/3";
    // File and family names are parallel by index. The first two places are empty in both, so the
    // one real font sits at index 2 in each.
    editor->m_arrTrueTypeFiles = {"", "", "DejaVuSans.ttf"};
    editor->m_arrTrueTypeFamilies = {"", "", "DejaVu Sans"};
    return std::unique_ptr<QWidget>(std::move(editor));
})

NORVANE_LAYOUT_CASE(pchangecolorsdlg, "pchangecolorsdlg-colour-layer-page", [] {
    auto page = std::make_unique<PChangeColorsDlg>();
    page->m_arrDefinedLayers = {"0", "WAND", "TUER"};
    page->ensureInitialized();
    return std::unique_ptr<QWidget>(std::move(page));
})
