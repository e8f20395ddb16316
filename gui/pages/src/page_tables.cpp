// The frame's data: which preview pictures each page template fits into which control, and the help
// topic and help buttons of each page or dialog.
#include "pages/page_tables.h"

#include <algorithm>

// The pictures live in the library's resource file, which a static library registers itself.
static void registerPagePictures() { Q_INIT_RESOURCE(pages); }

namespace pages {

namespace {

constexpr PagePicture kPictures[] = {
    {139, 1663, 456},                                                    // CZel31 "Layer 1"
    {151, 1663, 523},                                                    // CZel32
    {152, 1663, 452}, {152, 1664, 451},                                  // CZel33
    {1543, 1663, 457}, {1543, 1664, 458},                                // CZel34
    {153, 1663, 510},                                                    // CZel35
    {154, 1663, 461},                                                    // CZel36
    {1544, 1663, 464},                                                   // CZel38
    {159, 1663, 453}, {159, 1664, 454}, {159, 1665, 455},                // CZel44
    {160, 1663, 465},                                                    // CZel51
    {162, 1663, 350},                                                    // CZel52
    {163, 1663, 515},                                                    // CZel53
    {164, 1663, 468},                                                    // CZel54
    {165, 1663, 469},                                                    // CZel56
    {166, 1663, 471}, {166, 1664, 472}, {166, 1665, 473}, {166, 1666, 474},
    {166, 1667, 475},                                                    // CZel61
    {167, 1663, 478}, {167, 1664, 480}, {167, 1665, 479}, {167, 1666, 493},
    {167, 1667, 476}, {167, 1668, 477}, {167, 1669, 460}, {167, 1670, 481},
    {167, 1671, 482}, {167, 1672, 485},                                  // CZel62
    {168, 1663, 512}, {168, 1664, 486},                                  // CZel64
    {342, 1663, 487},                                                    // CZel67
    {172, 1663, 508}, {172, 1664, 507},                                  // CDXFTools
    {174, 1663, 489},                                                    // CDXFTools3
    {176, 1663, 449},                                                    // CDXFTools5
    {440, 1663, 450},                                                    // CDXFTools_Dup
};

constexpr PageHelp kHelp[] = {
    {139, 610, 1136, 1138},      // CZel31 "Layer 1"
    {151, 67, 1301, 1302},       // CZel32 "Blöcke, Gruppen"
    {152, 66, 1027, 1028},       // CZel33 "Koordinaten, 3D in 2D"
    {1543, 68, 1567, 1568},      // CZel34 "Blockeigenschaften"
    {153, 64, 1303, 1304},       // CZel35 "Farben "
    {154, 65, 1304, 1305},       // CZel36 "Linienarten"
    {156, 32801, 1305, 0},       // CZel37 "Skalierungen"
    {1544, 66, 1568, 1569},      // CZel38 "3D-Kreise"
    {157, 63, 1020, 1022},       // CZel41 " Text&stile"
    {159, 62, 1313, 1318},       // CZel44 " &Texte 1"
    {160, 611, 1318, 1320},      // CZel51 "&Texte 2"
    {162, 610, 1390, 1391},      // CZel52 "Layer 2"
    {163, 68, 1321, 1323},       // CZel53 "Externe Referenzen und Blocke"
    {164, 69, 1323, 1325},       // CZel54 "  &Schrottobjekte   "
    {165, 613, 1031, 1032},      // CZel56 "&Objekte entfernen"
    {191, 32810, 1325, 0},       // CZel57 "Layouts  "
    {166, 616, 1327, 1328},      // CZel61 " &Headervariable  "
    {167, 615, 1328, 1330},      // CZel62 "&Objekte ersetzen"
    {168, 618, 1333, 1334},      // CZel64 "Polylinien und Schraffuren  "
    {342, 617, 1409, 1411},      // CZel67 "Blockattribute "
    {172, 618, 1276, 1278},      // CDXFTools "Polylinien"
    {173, 32825, 1288, 0},       // CDXFTools2 "&HPGL in DXF    "
    {174, 619, 1292, 1278},      // CDXFTools3 "&Konturen schließen"
    {175, 32827, 1296, 0},       // DXFTools4 "&Linien ausrichten"
    {176, 620, 1299, 1301},      // CDXFTools5 "Blockeinfügepunkt"
    {440, 621, 1296, 1297},      // CDXFTools_Dup "Doppelte Elemente"
    {497, 9999777, 1014, 0},     // ZelDlgDwgFirewall "   Security   "
    {517, 32784, 1011, 0},       // ZelDlgRasterToVector
    {519, 9999222, 1327, 0},     // ZelGoogleTranslation "Übersetzungen"
    {520, 9999223, 1327, 0},     // ZelGoogleTranslationExtra
    {141, 31, 1412, 1413},       // CZelAnalyse01 "CAD Konfiguration"
    {142, 32790, 1413, 0},       // CZelAnalyse02 "Netzwerk"
    {144, 32, 1414, 1413},       // CZelAnalyse03 "Script-Konfiguration"
    {177, 32792, 1370, 0},       // CScript1 "&Bemaßungs-Scripts"
    {178, 101, 1374, 1376},      // CScript2 "CAD Standard-Scripts"
    {179, 102, 1382, 1383},      // CScript3 "CAD Anwender-Scripts"
    {131, 90, 1335, 1346},       // CZel71
    {134, 70, 1356, 1358},       // CZel72
    {133, 80, 1361, 1362},       // CZel73
    {132, 91, 1415, 1416},       // CZel86 row editor
    {135, 71, 1416, 1012},       // CZel91 row editor
    {136, 81, 1010, 1011},       // CZel93 row editor
    {145, 32817, 1010, 0},       // CZel72Vorschlag
    {405, 9999174, 1014, 0},     // CLayersListDialog
    {433, 9999175, 3, 0},        // CLtypeListDialog
    {529, 9999176, 1039, 0},     // CSelACadColor "Farbauswahl"
    {161, 9999444, 1020, 0},     // PChangeColorsDlg "Farben und Layer"
};

}  // namespace

std::span<const PagePicture> PagePictures() { return kPictures; }

std::span<const PageHelp> PageHelpTopics() { return kHelp; }

std::optional<PageHelp> FindPageHelp(int templateId)
{
    const auto* it = std::find_if(std::begin(kHelp), std::end(kHelp),
                                  [templateId](const PageHelp& h) { return h.templateId == templateId; });
    if (it == std::end(kHelp))
        return std::nullopt;
    return *it;
}

QPixmap LoadPagePicture(int resource)
{
    static const bool registered = (registerPagePictures(), true);
    Q_UNUSED(registered);
    return QPixmap(QStringLiteral(":/pages/bmp_") + QString::number(resource) + QStringLiteral(".png"));
}

}  // namespace pages
