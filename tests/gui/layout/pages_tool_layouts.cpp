// The tool pages and the analysis list dialog, opened as a person first sees them.
#include "layout_registry.h"
#include "pages/czel31.h"
#include "pages/czel32.h"
#include "pages/czel33.h"
#include "pages/czel34.h"
#include "pages/czel35.h"
#include "pages/czel36.h"
#include "pages/czel37.h"
#include "pages/czel38.h"
#include "pages/czel41.h"
#include "pages/czel44.h"
#include "pages/czel51.h"
#include "pages/czel52.h"
#include "pages/czel52lista.h"
#include "pages/czel53.h"
#include "pages/czel54.h"
#include "pages/czel56.h"
#include "pages/czel57.h"
#include "pages/czel61.h"
#include "pages/czel62.h"
#include "pages/czel64.h"
#include "pages/czel67.h"

namespace {

// Builds the tool pages and the analysis list for their layout cases. openPage creates a page from
// its default constructor, initialises it and passes ownership on as a QWidget, and one instance
// of the template serves each page type. The analysis list needs entries before it can show
// anything, so analysisList fills its fields by hand and then calls fill().
template <class Page>
std::unique_ptr<QWidget> openPage()
{
    auto page = std::make_unique<Page>();
    page->ensureInitialized();
    return page;
}

std::unique_ptr<QWidget> analysisList()
{
    auto dialog = std::make_unique<CZel52Lista>();
    // The entries are unsorted and ACHSEN stands twice, so the picture also covers how the list
    // treats order and repeats.
    dialog->m_arrEntries = {"MAUERWERK", "ACHSEN", "ACHSEN"};
    dialog->m_nListKind = 1;
    // fill() takes no arguments and works from the dialog's own fields, so the entries and the
    // list kind must be set first.
    dialog->fill();
    return dialog;
}

}  // namespace

// The function itself is the factory. Its declared return type is already unique_ptr<QWidget>, so
// no lambda or conversion is needed.
NORVANE_LAYOUT_CASE(czel31, "czel31-layer-1", openPage<CZel31>)
NORVANE_LAYOUT_CASE(czel32, "czel32-bloecke-gruppen", openPage<CZel32>)
NORVANE_LAYOUT_CASE(czel33, "czel33-koordinaten", openPage<CZel33>)
NORVANE_LAYOUT_CASE(czel34, "czel34-blockeigenschaften", openPage<CZel34>)
NORVANE_LAYOUT_CASE(czel35, "czel35-farben", openPage<CZel35>)
NORVANE_LAYOUT_CASE(czel36, "czel36-linienarten", openPage<CZel36>)
NORVANE_LAYOUT_CASE(czel37, "czel37-skalierungen", openPage<CZel37>)
NORVANE_LAYOUT_CASE(czel38, "czel38-3d-kreise", openPage<CZel38>)
NORVANE_LAYOUT_CASE(czel41, "czel41-textstile", openPage<CZel41>)
NORVANE_LAYOUT_CASE(czel44, "czel44-texte-1", openPage<CZel44>)
NORVANE_LAYOUT_CASE(czel51, "czel51-texte-2", openPage<CZel51>)
NORVANE_LAYOUT_CASE(czel52, "czel52-layer-2", openPage<CZel52>)
NORVANE_LAYOUT_CASE(czel52lista, "czel52lista-analyseliste", analysisList)
NORVANE_LAYOUT_CASE(czel53, "czel53-xref-bloecke", openPage<CZel53>)
NORVANE_LAYOUT_CASE(czel54, "czel54-schrottobjekte", openPage<CZel54>)
NORVANE_LAYOUT_CASE(czel56, "czel56-objekte-entfernen", openPage<CZel56>)
NORVANE_LAYOUT_CASE(czel57, "czel57-layouts", openPage<CZel57>)
NORVANE_LAYOUT_CASE(czel61, "czel61-headervariable", openPage<CZel61>)
NORVANE_LAYOUT_CASE(czel62, "czel62-objekte-ersetzen", openPage<CZel62>)
NORVANE_LAYOUT_CASE(czel64, "czel64-polylinien-schraffuren", openPage<CZel64>)
NORVANE_LAYOUT_CASE(czel67, "czel67-blockattribute", openPage<CZel67>)
