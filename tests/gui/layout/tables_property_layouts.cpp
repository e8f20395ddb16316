// The element-property table: its page, the row editor and the colour picker.
#include "layout_registry.h"
#include "tables/cselacadcolor.h"
#include "tables/czel71.h"
#include "tables/czel86.h"

// Shows the colour picker, the row editor and the table page with sample property rows, each given
// its data before it is returned.
NORVANE_LAYOUT_CASE(cselacadcolor, "cselacadcolor-colour-picker", [] {
    auto picker = std::make_unique<CSelACadColor>();
    picker->SpecialValueMask = 31;
    picker->SelectedColor = 18;
    return std::unique_ptr<QWidget>(std::move(picker));
})

NORVANE_LAYOUT_CASE(czel86, "czel86-property-row-editor", [] {
    auto editor = std::make_unique<CZel86>();
    editor->m_arrOldRows = {"&lay:~Mauer*&far:<3&obj:Insert", "&lay:[neu]"};
    editor->m_arrNewRows = {"&lay:Wand&far:rot&blo:B1&obj:121&wid:-1.00", "&lay:Neu&obj:111"};
    // Reads the first row of both lists, so the lists must be filled before this call.
    editor->m_fields = DecomposePropertyRow(editor->m_arrOldRows[0], editor->m_arrNewRows[0]);
    return std::unique_ptr<QWidget>(std::move(editor));
})

NORVANE_LAYOUT_CASE(czel71, "czel71-property-table-page", [] {
    auto page = std::make_unique<CZel71>();
    page->m_arrOldRows = {"&lay:~Mauer*&far:<3&obj:Insert", "&lay:[neu]",
                          "&lay:Sehr langer Layername der abgeschnitten wird&far:1"};
    // Old and new rows pair up by index, so both lists need the same length; here the second old
    // row, [neu], belongs to the new row Neu.
    page->m_arrNewRows = {"&lay:Wand&far:rot&blo:B1&obj:121&wid:-1.00", "&lay:Neu&obj:111", "&far:2&obj:121"};
    page->ensureInitialized();
    return std::unique_ptr<QWidget>(std::move(page));
})
