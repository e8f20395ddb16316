// The constant tables of the rule engine's vocabulary.
#include "rules/rule_vocabulary.h"

#include <cmath>

namespace {

using namespace std::string_view_literals;

// The keywords are kept exactly as the rule files of older releases spelled them
// ("istLayedefinition", "Hight", "Linietyp").
constexpr CdxlCommandEntry kCommands[] = {
    {ValueSwitch, u"istLayedefinition", u"isLayerTable"},
    {ValueSwitch, u"istTextstildefinition", u"isTextStyleTable"},
    {ValueNumber, u"skaliereTexthoehen", u"scaleTextHigh"},
    {ValueNumber, u"skaliereTextbreiten", u"scaleTextWidth"},
    {ValueKind, u"istWie", u"isA"},
    {ValueText, u"istLayerName", u"isLayerName"},
    {ValueText, u"istDisplayLayer", u"isDisplayLayer"},
    {ValueText, u"setzeLayerName", u"setLayerName"},
    {ValueColor, u"istFarbe", u"isColor"},
    {ValueColor, u"istDisplayFarbe", u"isDisplayColor"},
    {ValueColor, u"setzeFarbe", u"setColor"},
    {ValueText, u"istLinientyp", u"isLineType"},
    {ValueText, u"istDisplayLinientyp", u"isDisplayLineType"},
    {ValueText, u"setzeLinientyp", u"setLineType"},
    {ValueNumber, u"istStrichstärke", u"isWeight"},
    {ValueNumber, u"istDisplayStrichstärke", u"isDisplayWeight"},
    {ValueNumber, u"setzeStrichstärke", u"setWeight"},
    {ValueNumber, u"isLinietypfaktor", u"isLtFactor"},
    {ValueNumber, u"setzeLinietypfaktor", u"setLtFactor"},
    {ValueNumber, u"istObjekthöhe", u"isObjectHight"},
    {ValueNumber, u"setzeObjekthöhe", u"setObjectHight"},
    {ValueNumber, u"istTexthöhe", u"isTextHight"},
    {ValueNumber, u"setzeTexthöhe", u"setTextHight"},
    {ValueNumber, u"istTextbreite", u"isTextWidth"},
    {ValueNumber, u"setzeTextbreite", u"setTextWidth"},
    {ValueText, u"istTextstil", u"isTextStyle"},
    {ValueText, u"setzeTextstil", u"setTextStyle"},
    {ValueText, u"istTextfont", u"isTextFont"},
    {ValueText, u"setzeTextfont", u"setTextFont"},
    {ValueText, u"istText", u"isTextString"},
    {ValueText, u"setzeText", u"setTextString"},
    {ValueNumber, u"istZkoordinate", u"isZcoordinate"},
    {ValueNumber, u"setzeZkoordinate", u"setZcoordinate"},
    {ValueNumber, u"istPolylinienBreite", u"isPolyWidth"},
    {ValueNumber, u"setzePolylinienBreite", u"setPolyWidth"},
    {ValueSwitch, u"istLayerAusgeschaltet", u"isLayerOff"},
    {ValueSwitch, u"istLayerGefroren", u"isLayerFrozen"},
    {ValueSwitch, u"istLayerGesperrt", u"isLayerLocked"},
    {ValueSwitch, u"istLayerPlottable", u"isLayerPlottable"},
    {ValueSwitch, u"istLayerInAnwendung", u"isLayerInUse"},
    {ValueSwitch, u"istGesperrt", u"isLocked"},
    {ValueSwitch, u"setzeGesperrt", u"setLock"},
    {ValueSwitch, u"setzeNichtGesperrt", u"setUnlock"},
    {ValueSwitch, u"istGelöscht", u"isPurged"},
    {ValueSwitch, u"setzeGelöscht", u"setPurge"},
    {ValueText, u"istBlockmitglied", u"isBlockMember"},
    {ValueText, u"setzeBlockInsert", u"setBlockInsert"},
};
// Stops the build when a keyword is added or removed without adjusting CdxlCommandCount. Only the
// number of rows is checked: two rows that change places still compile, so the order needs care by
// hand.
static_assert(std::size(kCommands) == CdxlCommandCount);

// Aliases of the kinds. The upper-case keywords among them are those the property row editor of
// the GUI program accepts, so every element kind a user can enter there names a kind here.
constexpr std::u16string_view kEmpty[] = {u""};
// The number in each alias list's name is the position of its row in kKinds, counted from 0: kA0
// belongs to Layer, kA5 to Kreis, kA42 to Alle Elemente. Numbers left out, such as 4, 14 and 26,
// are rows that use kEmpty. Spellings that differ only in case are listed one by one, so the table
// does not depend on a comparison that ignores case.
constexpr std::u16string_view kA0[] = {u"Layerdefinition", u"Layer definition", u"Layer Definition",
                                       u"Layer table", u"Layer Table",
                                       u"LAYERDEFINITIONEN", u"LAYERTABLE"};
constexpr std::u16string_view kA1[] = {u"Textstile", u"Text Style", u"Stile", u"Stil", u"Style"};
// The combined aliases for line and polyline stand here and in kA3, so one text names two kinds. A
// search that ends at the first matching row would find only the line; both lists have to be
// changed together.
constexpr std::u16string_view kA2[] = {u"Linien", u"Linie und PolyLinie", u"Line and Polyline"};
constexpr std::u16string_view kA3[] = {u"Polylinien", u"Linie und PolyLinie", u"Line and Polyline",
                                       u"LWPOLYLINIEN", u"LWPOLYLINE"};
// The plural forms are listed because the row in kKinds holds the singular: Kreis there, Kreise
// here.
constexpr std::u16string_view kA5[] = {u"Kreise"};
constexpr std::u16string_view kA6[] = {u"Bögen"};
constexpr std::u16string_view kA7[] = {u"Punkte"};
constexpr std::u16string_view kA8[] = {u"Solids"};
// Shape is also the English name in this row. Such a repetition is harmless, because both places
// lead to the same kind.
constexpr std::u16string_view kA9[] = {u"Shape", u"Shapes", u"Symbole"};
constexpr std::u16string_view kA10[] = {u"Trace", u"Bänder"};
constexpr std::u16string_view kA11[] = {u"Splines"};
// Shares its two combined aliases with kA13, in the same way as line and polyline, so that one
// text covers both sorts of leader.
constexpr std::u16string_view kA12[] = {u"Führungen", u"Führungslinie", u"Führungslinien", u"Leader",
                                        u"Führung und MultiFührung", u"Leader and MultiLeader"};
constexpr std::u16string_view kA13[] = {u"MultiFührungen", u"MultiFührungslinie", u"MultiFührungslinien",
                                        u"MultiLeader", u"Führung und MultiFührung",
                                        u"Leader and MultiLeader"};
constexpr std::u16string_view kA15[] = {u"Xline", u"Konstruktionslinien", u"XLINIE", u"XLINIEN", u"KLINIE",
                                        u"KLINIEN", u"KLINE"};
constexpr std::u16string_view kA16[] = {u"Strahlen"};
constexpr std::u16string_view kA17[] = {u"Proxies"};
constexpr std::u16string_view kA18[] = {u"Regions", u"Gebiet", u"Gebiete"};
constexpr std::u16string_view kA19[] = {u"Viewport"};
// Holds forms with the umlaut and one written with AE. They are different strings, so each
// accepted form needs its own entry.
constexpr std::u16string_view kA20[] = {u"3D Face", u"3d Fläche", u"3d Flächen", u"Flächen", u"Fläche",
                                        u"FLAECHE", u"3D-FLÄCHE", u"3DFACE"};
constexpr std::u16string_view kA21[] = {u"Vertex"};
constexpr std::u16string_view kA22[] = {u"Image", u"Rasterbilder"};
constexpr std::u16string_view kA23[] = {u"Netz"};
constexpr std::u16string_view kA24[] = {u"Flächenetze"};
// Separate from kA8, whose Solids are the flat kind. The texts have to be compared whole, since
// "3D Solid" contains the name of the other kind.
constexpr std::u16string_view kA25[] = {u"3D Solid"};
constexpr std::u16string_view kA27[] = {u"Mline"};
constexpr std::u16string_view kA29[] = {u"Bemassung", u"Bemaßungen", u"Bemassungen"};
// The strings are data to be matched, not wording for display: changing a spelling such as
// "Schfraffur" takes that text out of the accepted aliases.
constexpr std::u16string_view kA30[] = {u"Schraffuren", u"Schfraffur"};
constexpr std::u16string_view kA31[] = {u"Insert", u"Block Insert", u"BlockInsert", u"Blockinfügereferenz",
                                        u"BLOCKEINFUEGEREFERENZ"};
// The combined aliases are repeated in kA33, so a condition written with one of them can mean
// single-line and multi-line text alike.
constexpr std::u16string_view kA32[] = {u"Texte", u"Text und MultiText", u"Text and MultiText"};
constexpr std::u16string_view kA33[] = {u"MText", u"Text und MultiText", u"Text and MultiText", u"MTEXTE"};
constexpr std::u16string_view kA34[] = {u"AttributeDefinition", u"Attribut Definitionen", u"ATTRIBUTDEFINITION",
                                        u"ATTRIBUTDEFINITIONEN", u"ATTDEF"};
// ATTRIB is the DXF name of an attribute, ATTDEF in kA34 that of its definition. ATTRIB is also
// the beginning of ATTRIBUTDEFINITION, so comparing only the start of a text would mix the two
// kinds.
constexpr std::u16string_view kA35[] = {u"Blockattribut", u"ATTRIB"};
constexpr std::u16string_view kA37[] = {u"SEQEND", u"SequenceEnd"};
// These aliases join words that name other kinds on their own: Schraffur is row 30 and Solid is
// row 8. They name row 38 only as complete texts.
constexpr std::u16string_view kA38[] = {u"Solid Schraffur", u"Schraffur als Solid", u"Schraffursolid",
                                        u"Schraffur Solid"};
constexpr std::u16string_view kA39[] = {u"Externe Referenz", u"Extern reference", u"XRef", u"X Ref"};
constexpr std::u16string_view kA40[] = {u"Block Anfang", u"Blockanfang"};
constexpr std::u16string_view kA41[] = {u"Block Ende", u"Blockende"};
// The asterisk and the number sign are complete aliases of the row for all elements, beside the
// words; the table itself gives them no pattern meaning.
constexpr std::u16string_view kA42[] = {u"Alles", u"Alle", u"All", u"*", u"#"};

// Each row holds the German name, the English name and the alias list. A row inserted in the
// middle moves all later ones, so the numbers in the alias names would no longer agree with the
// positions.
constexpr CdxlKindEntry kKinds[] = {
    {u"Layer", u"Layer", kA0},
    {u"Textstil", u"Text style", kA1},
    {u"Linie", u"Line", kA2},
    {u"Polylinie", u"Polyline", kA3},
    {u"2dPolylinie", u"2dPolyline", kEmpty},
    {u"Kreis", u"Circle", kA5},
    {u"Bogen", u"Arc", kA6},
    {u"Punkt", u"Point", kA7},
    {u"Solid", u"Solid", kA8},
    {u"Symbol", u"Shape", kA9},
    {u"Band", u"Trace", kA10},
    {u"Spline", u"Spline", kA11},
    {u"Führung", u"Leader", kA12},
    {u"MultiFührung", u"MultiLeader", kA13},
    {u"3dPolylinie", u"3dPolyline", kEmpty},
    {u"Konstruktionslinie", u"Xline", kA15},
    {u"Strahl", u"Ray", kA16},
    {u"Proxy", u"Proxy", kA17},
    {u"Region", u"Region", kA18},
    {u"Viewport", u"Viewport", kA19},
    {u"3dFläche", u"Face", kA20},
    {u"Vertex", u"Vertex", kA21},
    {u"Rasterbild", u"Image", kA22},
    {u"Polygonnetz", u"PolygonMesh", kA23},
    {u"Flächennetz", u"PolyFaceMesh", kA24},
    {u"3dSolid", u"3dSolid", kA25},
    {u"Body", u"Body", kEmpty},
    {u"Multilinie", u"Multi line", kA27},
    {u"Ellipse", u"Ellipse", kEmpty},
    {u"Bemaßung", u"Dimension", kA29},
    {u"Schraffur", u"Hatch", kA30},
    {u"Einfügereferenz", u"Insert", kA31},
    {u"Text", u"Text", kA32},
    {u"Multitext", u"Multi text", kA33},
    {u"Attribut Definition", u"Attribute Definition", kA34},
    {u"Attribut", u"Attribute", kA35},
    {u"Bogentext", u"ArcAlignedText", kEmpty},
    {u"SequenceEnd", u"Sequence end", kA37},
    {u"Solidschraffur", u"Solid hatch", kA38},
    {u"Xref", u"Xref", kA39},
    {u"BlockBegin", u"Block Begin", kA40},
    {u"BlockEnd", u"Block End", kA41},
    {u"Alle Elemente", u"All entities", kA42},
    {u"NotSupported", u"NotSupported", kEmpty},
};
// Guards the number of kinds against CdxlObjectKindCount, but not their order or which alias list
// a row uses.
static_assert(std::size(kKinds) == CdxlObjectKindCount);

// Ascending texts with two decimals each. The steps are uneven (0.50, 0.53, 0.60), so a text
// cannot be computed from its position and has to be looked up. Unlike the two tables above, this
// list has no check on its length.
constexpr std::u16string_view kLineweights[] = {
    u"0.00", u"0.05", u"0.09", u"0.13", u"0.15", u"0.18", u"0.20", u"0.25",
    u"0.30", u"0.35", u"0.40", u"0.50", u"0.53", u"0.60", u"0.70", u"0.80",
    u"0.90", u"1.00", u"1.06", u"1.20", u"1.40", u"1.58", u"2.00", u"2.11",
};

}  // namespace

// Hands out a view of the constant table, not a copy. The table lives as long as the program, so
// the span can be kept, and its entries cannot be changed through it.
std::span<const CdxlCommandEntry> CdxlCommandTable()
{
    return kCommands;
}

std::span<const CdxlKindEntry> CdxlKindTable()
{
    // The alias lists have static lifetime like the table itself, so an entry stays usable after
    // the call that delivered it.
    return kKinds;
}

std::span<const std::u16string_view> CdxlLineweightTexts()
{
    // The span takes its length from the array, here 24, so callers that go by its size follow
    // when a text is added.
    return kLineweights;
}
