#include "analysis_drawings.h"

#include "kit/database.h"
#include "kit/ops/entitytools.h"

#include <string>

namespace {

std::string g(int code, const std::string& v) { return std::to_string(code) + "\n" + v + "\n"; }

std::string record(const char* type, const char* handle, const char* owner, const char* sub,
                   const std::string& body)
{
    return g(0, type) + g(5, handle) + g(330, owner) + g(100, "AcDbSymbolTableRecord") + g(100, sub) + body;
}

std::string table(const char* name, const char* handle, const std::string& records)
{
    return g(0, "TABLE") + g(2, name) + g(5, handle) + g(330, "0") + g(100, "AcDbSymbolTable") + g(70, "0") +
           records + g(0, "ENDTAB");
}

std::string layer(const char* h, const char* name, int flags, int colour, const char* linetype, int weight)
{
    return record("LAYER", h, "2", "AcDbLayerTableRecord",
                  g(2, name) + g(70, std::to_string(flags)) + g(62, std::to_string(colour)) + g(6, linetype) +
                      g(370, std::to_string(weight)));
}

std::string ltype(const char* h, const char* name, const std::string& dashes, int count)
{
    return record("LTYPE", h, "5", "AcDbLinetypeTableRecord",
                  g(2, name) + g(70, "0") + g(3, "") + g(72, "65") + g(73, std::to_string(count)) + g(40, "0.75") +
                      dashes);
}

std::string style(const char* h, const char* name, const char* font)
{
    return record("STYLE", h, "3", "AcDbTextStyleTableRecord",
                  g(2, name) + g(70, "0") + g(40, "0.0") + g(41, "1.0") + g(50, "0.0") + g(71, "0") +
                      g(42, "2.5") + g(3, font) + g(4, ""));
}

std::string blockRecord(const char* h, const char* name)
{
    return record("BLOCK_RECORD", h, "1", "AcDbBlockTableRecord", g(2, name));
}

std::string block(const char* h, const char* endH, const char* owner, const char* name)
{
    return g(0, "BLOCK") + g(5, h) + g(330, owner) + g(100, "AcDbEntity") + g(8, "0") +
           g(100, "AcDbBlockBegin") + g(2, name) + g(70, "0") + g(10, "0.0") + g(20, "0.0") + g(30, "0.0") +
           g(3, name) + g(1, "") + g(0, "ENDBLK") + g(5, endH) + g(330, owner) + g(100, "AcDbEntity") +
           g(8, "0") + g(100, "AcDbBlockEnd");
}

// Layers, linetypes, styles and the blocks "*Model_Space", "*Paper_Space" and "Door".
std::unique_ptr<kit::Database> baseDrawing()
{
    std::string s;
    s += g(0, "SECTION") + g(2, "HEADER") + g(9, "$ACADVER") + g(1, "AC1015") + g(9, "$DWGCODEPAGE") +
         g(3, "ANSI_1252") + g(9, "$CLAYER") + g(8, "0") + g(9, "$TEXTSTYLE") + g(7, "Standard") +
         g(9, "$HANDSEED") + g(5, "100") + g(0, "ENDSEC");
    s += g(0, "SECTION") + g(2, "TABLES");
    s += table("VPORT", "8",
               record("VPORT", "29", "8", "AcDbViewportTableRecord",
                      g(2, "*Active") + g(70, "0") + g(12, "0.0") + g(22, "0.0") + g(40, "10.0") + g(41, "1.5")));
    s += table("LTYPE", "5",
               ltype("14", "ByBlock", "", 0) + ltype("15", "ByLayer", "", 0) + ltype("16", "Continuous", "", 0) +
                   ltype("17", "DASHED", g(49, "0.5") + g(74, "0") + g(49, "-0.25") + g(74, "0"), 2));
    s += table("LAYER", "2",
               layer("10", "0", 0, 7, "Continuous", -3) + layer("11", "Walls", 5, -3, "DASHED", 25) +
                   layer("12", "b", 0, 1, "Continuous", -1) + layer("13", "B", 1, 2, "Continuous", 211) +
                   layer("18", "a", 4, 4, "Continuous", 7) + layer("19", "Wall2", 0, 256, "DASHED", -2));
    s += table("STYLE", "3", style("1A", "Standard", "txt") + style("1B", "Romans", "RomanS.shx"));
    s += table("APPID", "9", record("APPID", "1C", "9", "AcDbRegAppTableRecord", g(2, "ACAD") + g(70, "0")));
    s += table("BLOCK_RECORD", "1",
               blockRecord("1F", "*Model_Space") + blockRecord("1D", "*Paper_Space") + blockRecord("30", "Door"));
    s += g(0, "ENDSEC");
    s += g(0, "SECTION") + g(2, "BLOCKS") + block("20", "21", "1F", "*Model_Space") +
         block("22", "23", "1D", "*Paper_Space") + block("31", "32", "30", "Door") + g(0, "ENDSEC");
    s += g(0, "SECTION") + g(2, "ENTITIES") + g(0, "ENDSEC");
    s += g(0, "SECTION") + g(2, "OBJECTS") + g(0, "DICTIONARY") + g(5, "C") + g(330, "0") +
         g(100, "AcDbDictionary") + g(281, "1") + g(0, "ENDSEC");
    s += g(0, "EOF");
    return kit::Database::readDxf(s.data(), s.size());
}

template <class T>
T* add(kit::BlockTableRecord* block, const QString& layer)
{
    T* e = kit::newEntity<T>(block->database());
    e->setLayer(layer);
    return e;
}

kit::Text* addText(kit::BlockTableRecord* block, const QString& layer, const QString& text, double height,
                   const QString& style = QString())
{
    auto* t = add<kit::Text>(block, layer);
    t->setTextString(text);
    t->setHeight(height);
    if (!style.isEmpty())
        t->setStyleName(style);
    kit::ensureSecondTextMarker(t);
    block->appendEntity(t);
    return t;
}

kit::MText* addMText(kit::BlockTableRecord* block, const QString& contents, double height)
{
    auto* m = add<kit::MText>(block, QStringLiteral("0"));
    m->setContents(contents);
    m->setDouble(40, height, "AcDbMText");
    block->appendEntity(m);
    return m;
}

QString save(const kit::Database& db, const QString& path)
{
    db.save(path, kit::SaveType::DXF, kit::Version::AC1015, kit::SaveOptions{});
    return path;
}

}  // namespace

QString WriteSmallAnalysisDrawing(const QString& path)
{
    auto db = baseDrawing();
    kit::BlockTableRecord* model = db->modelSpace();
    kit::BlockTableRecord* door = db->blockRecord(QStringLiteral("Door"));

    auto* leaf = add<kit::Line>(door, QStringLiteral("0"));
    leaf->setEndPoint({1, 0, 0});
    door->appendEntity(leaf);
    auto* tag = add<kit::AttributeDefinition>(door, QStringLiteral("0"));
    tag->setTextString(QStringLiteral("T1"));
    tag->setHeight(0.5);
    tag->setString(2, QStringLiteral("NUMBER"), "AcDbAttributeDefinition");
    door->appendEntity(tag);

    auto* wall = add<kit::Line>(model, QStringLiteral("Walls"));
    wall->setEndPoint({10, 0, 0});
    wall->setThickness(2.0);
    wall->setLineWeight(50);
    model->appendEntity(wall);
    auto* flat = add<kit::Line>(model, QStringLiteral("b"));
    flat->setEndPoint({0, 10, 0});
    flat->setColorIndex(0);
    flat->setLineWeight(kit::DefaultWeight);
    model->appendEntity(flat);
    auto* circle = add<kit::Circle>(model, QStringLiteral("a"));
    circle->setRadius(3.0);
    circle->setThickness(0.75);
    circle->setColorIndex(5);
    circle->setLineWeight(kit::ByBlockWeight);
    circle->setLinetype(QStringLiteral("DASHED"));
    model->appendEntity(circle);
    auto* outline = add<kit::Polyline>(model, QStringLiteral("Wall2"));
    outline->setVertices({{{0, 0}, 0.25, 0.25, 0.0}, {{5, 0}, 0.1, 0.3, 0.0}, {{5, 5}, 0.0, 0.0, 0.5}});
    model->appendEntity(outline);
    auto* band = add<kit::Polyline>(model, QStringLiteral("Wall2"));
    band->setVertices({{{0, 0}, 0.0, 0.0, 0.0}, {{1, 1}, 0.0, 0.0, 0.0}});
    band->setDouble(43, 0.5, "AcDbPolyline");
    model->appendEntity(band);
    for (int i = 0; i < 2; ++i) {
        auto* insert = add<kit::BlockReference>(model, QStringLiteral("0"));
        insert->setString(2, QStringLiteral("Door"), "AcDbBlockReference");
        insert->setPosition({double(i) * 3.0, 5, 0});
        model->appendEntity(insert);
    }
    addText(model, QStringLiteral("0"), QStringLiteral("Ø 20"), 2.5, QStringLiteral("Romans"));
    addText(model, QStringLiteral("0"), QStringLiteral("Wall"), 1.0);
    auto* point = add<kit::PointEntity>(model, QStringLiteral("0"));
    model->appendEntity(point);
    return save(*db, path);
}

QString WriteTextAnalysisDrawing(const QString& path)
{
    auto db = baseDrawing();
    kit::BlockTableRecord* model = db->modelSpace();
    const QString texts[] = {
        QStringLiteral("Größe Ä Ö Ü ä ö ü ß"),
        QStringLiteral("%%c50 %%d %%p0.1 %%u unterstrichen %%o"),
        QStringLiteral("%%D ist kein Steuercode, %%C auch nicht"),
        QStringLiteral("Winkel 90%%176 und %%176 und %%065 und %%032x"),
        QStringLiteral("Ł Polish and %%255 and %%256 and %%031"),
        QStringLiteral("AAAAA"),
        QStringLiteral("\"quoted\" text"),
        QString(),
    };
    double height = 1.0;
    for (const QString& text : texts)
        addText(model, QStringLiteral("0"), text, height += 0.5);
    // "\U+" forms in a DXF of R2000 stand for characters outside the code page.
    addText(model, QStringLiteral("0"), QStringLiteral("Pfeil \u2192 und Ohm \u2126"), 2.0, QStringLiteral("Romans"));
    addMText(model, QStringLiteral("{\\fArial|b1|i0|c0|p34;Fett} normal\\PZweite Zeile %%c10\\P\\H2x;Höhe \\U+00C4"), 3.0);
    return save(*db, path);
}
