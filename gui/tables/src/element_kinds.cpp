// The element kinds a row of the element-property table may filter on: the names the row editor
// accepts (German, English and keywords) and the entries of its pick list.
#include "tables/element_kinds.h"

namespace {

// Holds two fixed name tables and hands them out as spans, one for checking what was typed and one
// for offering a choice. The check compares a name with the accepted table entry by entry and
// stops at the first match. Names that are spelled alike in German and English, such as "Layer" or
// "Spline", stand in the table twice, which does not change the result of the check. The tables
// are constants, so the spans stay valid for the whole run.
constexpr std::u16string_view kAccepted[] = {
    // German names.
    u"Layer", u"Textstil", u"Bogen", u"Kreis", u"Schraffur", u"Einfügereferenz", u"Xref", u"Linie",
    u"Linie und PolyLinie", u"Polylinie", u"Text", u"Text und MultiText", u"Punkt", u"Solid", u"Symbol",
    u"Band", u"Spline", u"Führung", u"Führung und MultiFührung", u"MultiFührung", u"2dPolylinie",
    u"3dPolylinie", u"Konstruktionslinie", u"Strahl", u"Proxy", u"Region", u"Viewport", u"3dFläche",
    u"Vertex", u"Rasterbild", u"Polygonnetz", u"Flächennetz", u"3dSolid", u"Body", u"Multilinie",
    u"Ellipse", u"Bemaßung", u"Multitext", u"MultiText", u"Attribut Definition", u"Attribut",
    u"Bogentext", u"Solidschraffur", u"Alle Elemente",
    // English names.
    u"Layer", u"Text Style", u"Arc", u"Circle", u"Hatch", u"Insert", u"Line", u"Line and Polyline",
    u"Polyline", u"Text", u"Text and MultiText", u"Point", u"Solid", u"Shape", u"Trace", u"Spline",
    u"Leader", u"Leader and MultiLeader", u"MultiLeader", u"2dPolyline", u"3dPolyline", u"Xline", u"Ray",
    u"Proxy", u"Region", u"Viewport", u"Face", u"Vertex", u"Image", u"PolygonMesh", u"PolyFaceMesh",
    u"3dSolid", u"Body", u"Multi line", u"Ellipse", u"Dimension", u"Multi Text", u"Attribute Definition",
    u"Attribute", u"ArcAlignedText", u"Solid Hatch", u"All Entities",
    // Keywords.
    u"LAYER", u"LAYERDEFINITIONEN", u"LAYERDEFINITION", u"LAYERTABLE", u"LINIE", u"LINIEN", u"LINE",
    u"KREIS", u"KREISE", u"CIRCLE", u"TEXTE", u"TEXT", u"BEMASSUNG", u"BEMAßUNG", u"BEMAßUNGEN",
    u"*D(BEMAßUNGSBLOCK)", u"DIMENSION", u"*D(DIMBLOCK)", u"POLYLINIE", u"POLYLINIEN", u"LWPOLYLINIEN",
    u"POLYLINE", u"LWPOLYLINE", u"BOGEN", u"BÖGEN", u"ARC", u"SOLID", u"SOLIDS", u"ELLIPSE", u"FLAECHE",
    u"3D-FLÄCHE", u"3DFACE", u"BAND", u"TRACE", u"BLOCKEINFUEGEREFERENZ", u"INSERT", u"PUNKT", u"PUNKTE",
    u"POINT", u"SYMBOL", u"SHAPE", u"MTEXT", u"MTEXTE", u"STRAHL", u"STRAHLEN", u"RAY", u"XLINIE",
    u"XLINIEN", u"XLINE", u"KLINIE", u"KLINIEN", u"KLINE", u"SCHRAFFUR", u"SCHRAFFUREN",
    u"*X(SCHRAFFURBLOCK)", u"HATCH", u"*X(HATCHBLOCK)", u"ATTRIBUT", u"ATTRIBUTE", u"ATTRIB",
    u"ATTRIBUTDEFINITION", u"ATTRIBUTDEFINITIONEN", u"ATTDEF", u"*", u"#", u"ALLE", u"ALL",
};

// The pick list is kept apart from the accepted names, so a kind added to one table does not
// appear in the other by itself. It holds German names without the English ones and without
// repeats: "Multitext" and "MultiText" are both accepted, but just the second is offered.
constexpr std::u16string_view kPickList[] = {
    u"Layer", u"Textstil", u"Bogen", u"Kreis", u"Schraffur", u"Einfügereferenz", u"Xref", u"Linie",
    u"Linie und PolyLinie", u"Polylinie", u"Text", u"Text und MultiText", u"Punkt", u"Solid", u"Symbol",
    u"Band", u"Spline", u"Führung", u"MultiFührung", u"Führung und MultiFührung", u"2dPolylinie",
    u"3dPolylinie", u"Konstruktionslinie", u"Strahl", u"Proxy", u"Region", u"Viewport", u"3dFläche",
    u"Vertex", u"Rasterbild", u"Polygonnetz", u"Flächennetz", u"3dSolid", u"Body", u"Multilinie",
    u"Ellipse", u"Bemaßung", u"MultiText", u"Attribut Definition", u"Attribut", u"Bogentext",
    u"Solidschraffur", u"Alle Elemente", u"*D(Bemaßungsblock)", u"*X(Schraffurblock)",
};

}  // namespace

std::span<const std::u16string_view> AcceptedElementKinds() { return kAccepted; }

bool IsAcceptedElementKind(const QString& name)
{
    // The view borrows the buffer of name and copies nothing, so it must not outlive this call.
    // Its length is counted in UTF-16 units, as in the table.
    const std::u16string_view text(reinterpret_cast<const char16_t*>(name.utf16()), size_t(name.size()));
    for (std::u16string_view kind : kAccepted)
        if (kind == text)
            return true;
    return false;
}

std::span<const std::u16string_view> PickListElementKinds() { return kPickList; }
