// The program's manual: the table of help topics, a topic's address in the HTML or online manual,
// and its opening in the desktop's browser.
#include "helpers/manual.h"

#include <QFileInfo>

#include "helpers/desktop_open.h"

#include "platform/paths.h"
#include "platform/profile.h"
#include "settings/settings_globals.h"

namespace {

// Turns a help topic number into the address of a manual page and has the desktop open it.
// OpenManualTopic fetches the online base with OnlineManualBase and passes it to ManualTopicUrl,
// which looks the row up through FindManualTopic and builds either an online page address or a
// place inside the local manual. An unknown topic is no error: the address then leads to the start
// of the manual. The table is constant and shared by all lookups, and its decimal numbers cannot
// serve as keys, since 6.2 stands in two rows.
constexpr _HELPINF kTopics[] = {
    {"TOC", 9999111, 0, 0.0, 4, 4, "main-menu.html", "main-menu.html"},
    {"Lizenzbestimmungen", 9999111, 9999111, 0.0, 13, 13, "", ""},
    {"Allgemeine Konfiguration", 31, 31, 3.1, 18, 18, "path_configuration.html", "programmpfade_definieren.html"},
    {"Script Configuration", 32, 32, 3.2, 20, 20, "cad_configuration.html", "autocad_konfigurationsdialog.html "},
    {"Conversion Steps", 9999078, 41, 4.1, 22, 22, "conversion_steps.html", "konvertierungsschritte.html"},
    {"File Selection", 32786, 42, 4.2, 25, 25, "file_selection.html", "dateiauswahl.html"},
    {"DWG, DXF Prototype Drawing", 32785, 44, 4.4, 27, 27, "dwg_dxf_prototype_drawing.html",
     "dwg_dxf_prototypzeichnung.html"},
    {"Analysis of the DWG, DXF Structure", 50, 50, 5.0, 31, 31, "analysis_of_dwgdxf_structure.html",
     "analyse_der_dwg_dxf_struktur.html"},
    {"Conversion of Text Properties", 32816, 62, 6.2, 36, 36, "conversion_of_text_properties.html",
     "umwandlung_von_texteigenschaften.html"},
    {"Conversion of Text Styles", 32821, 63, 6.3, 40, 40, "conversion_of_text_styles.html",
     "umwandlung_von_textstilen.html"},
    {"Conversion of Colors", 32798, 64, 6.4, 44, 44, "conversion_of_colors.html", "umwandlung_von_farben.html"},
    {"Conversion of Linetypes", 32799, 65, 6.5, 47, 47, "conversion_of_line_types.html",
     "umwandlung_von_linientypen.html"},
    {"Umwandlung von X-,Y-,Z-Koordinaten", 32797, 66, 6.6, 48, 48, "conversion_of_xyz_coodinates.html",
     "umwandlung_von_x_y_z_koordinaten.html"},
    {"Conversions of Blocks and Groups", 32796, 67, 6.7, 50, 50, "conversions_of_blocks_and_groups.html",
     "umwandlungen_von_bloecken_und_gruppen.html"},
    {"Block Manipulations", 9999034, 68, 6.8, 53, 53, "block_manipulation.html",
     "sonstige_umwandlungen_von_bloecken.html"},
    {"Removing 'Scrap Objects'", 32808, 69, 6.9, 56, 56, "removing_scrap_objects.html",
     "entfernen_von_schrottobjekten.html"},
    {"Removing Objects on Layers", 32805, 610, 6.1, 58, 58, "removing_objects_on_layers.html",
     "entfernen_von_objekten_auf_layern.html"},
    {"Removing Texts", 32804, 611, 6.11, 60, 60, "removing_texts.html", "entfernen_von_texten.html"},
    {"Removing Blocks", 32809, 612, 6.12, 62, 62, "removing_blocks.html", "entfernen_von_bloecken.html"},
    {"Removing Objects", 32812, 613, 6.13, 63, 63, "removing_objects.html", "entfernen_von_objekten.html"},
    {"Polylines and Hatchings", 32813, 614, 6.14, 66, 66, "polylines_and_hatchings.html",
     "polylinien_und_schraffuren.html"},
    {"Replacing DWG, DXF Elements", 615, 615, 6.15, 68, 68, "replacing_dwgdxf_elements.html",
     "ersetzen_von_dwg_dxf_elementen.html"},
    {"Replacing of Header Variables", 32811, 616, 6.16, 70, 70, "replacing_header_variable.html",
     "ersetzen_von_headervariablen.html"},
    {"Replacing of Attributes", 32814, 617, 6.17, 73, 73, "replacing_attributes.html",
     "ersetzen_von_attributen.html"},
    {"Clean Polylines", 32824, 618, 6.18, 74, 74, "clean_polylines.html", "polylinen_bereinigen.html"},
    {"Close Contours", 32826, 619, 6.19, 75, 75, "close_contours.html", "konturen_schliessen.html"},
    {"Modify Insertion Points of Blocks", 32828, 620, 6.2, 76, 76, "modify_insertion_points_of_blocks.html",
     "einfügepunkte_von_bloecken_modifizieren.html"},
    {"Doppelte Elemente Entfernen", 999901, 621, 6.21, 78, 78, "remove_duplicate_elements.html",
     "doppelte_elemente_entfernen.html"},
    {"Table: Text and Special Characters Conversion", 999901, 70, 7.0, 81, 81,
     "text_and_special_characters_conversion.html", "umwandlung_von_texten_und_sonderzeichen.html"},
    {"Interface: Text and Special Characters Conversion", 999901, 71, 7.1, 85, 85,
     "text_and_special_characters_conversion_1.html", "umwandlung_von_texten_und_sonderzeichen_1.html"},
    {"Table: Font Conversion", 999901, 80, 8.0, 105, 105, "font_conversion.html", "umwandlung_von_schriftfonts.html"},
    {"Interface: Font Conversion", 999901, 81, 8.1, 108, 108, "font_conversion_1.html",
     "umwandlung_von_schriftfonts_1.html"},
    {"Table: Layer Conversion", 999901, 90, 9.0, 114, 114, "layer_conversion.html",
     "umwandlung_von_zeichnungsstruktur.html"},
    {"Interface: Layer Conversion", 999901, 91, 9.1, 118, 118, "layer_conversion_1.html",
     "umwandlung_von_zeichnungsstruktur_1.html"},
    {"CAD Standard Scripts", 32793, 101, 10.1, 146, 146, "cad_standard_scripts.html", "autocad_standard_Scripts.html"},
    {"CAD User Scripts", 32794, 102, 10.2, 149, 149, "cad_user_scripts.html", "autocad_anwenderscripts.html"},
};

}  // namespace

// The span points into the constant table, which lasts for the whole program run, so callers may
// keep it and own nothing.
std::span<const _HELPINF> BuildManualTopics() { return kTopics; }

// Searches the rows from the top and returns the first match, so a second row with the same topic
// number would never be reached. The pointer refers to the table itself and must not be freed; an
// unknown number gives null, which callers have to check.
const _HELPINF* FindManualTopic(qint32 topic)
{
    for (const _HELPINF& row : BuildManualTopics())
        if (row.topic == topic)
            return &row;
    return nullptr;
}

// The two manuals are addressed differently: online each topic has a page of its own, named by the
// table, while the local manual is one HTML file in which the topic is a fragment. Only the local
// branch uses programFolder, only the online branch onlineBase.
QUrl ManualTopicUrl(qint32 topic, bool online, const QString& programFolder, const QString& onlineBase)
{
    const _HELPINF* row = FindManualTopic(topic);
    if (online) {
        // One page name of the table ends in a blank, which no address carries.
        const QString page = row ? QString::fromUtf8(row->germanPage).trimmed() : QString();
        // The parts are joined without a separator, so onlineBase must already end in a slash,
        // which OnlineManualBase ensures. With no row the page is empty and the base alone is
        // opened.
        return QUrl(onlineBase + page);
    }
    // The fragment is set separately below because fromLocalFile takes its whole argument as a
    // file name; a "#" written into the path would become part of that name instead of starting a
    // fragment.
    QUrl url = QUrl::fromLocalFile(platform::joinPath(programFolder, QStringLiteral("manual/index.html")));
    // A row with topic 44 leads to "manual/index.html#thema-44"; without a row the file opens at
    // its top.
    if (row)
        url.setFragment(QStringLiteral("thema-%1").arg(row->topic));
    return url;
}

// The address comes from the profile, with a built-in one as the default, and is read again on
// each call, so a changed entry takes effect the next time a topic is opened.
QString OnlineManualBase()
{
    QString base = platform::ProfileStore().readString(QStringLiteral("Settings"),
                                                       QStringLiteral("Norvane-2020-ManualAddress"),
                                                       QStringLiteral("https://handbuch.norvane.de/"));
    // ManualTopicUrl appends the page name directly; a base ending in "hilfe" would otherwise run
    // together with "toc.html" into "hilfetoc.html".
    if (!base.endsWith(u'/'))
        base += u'/';
    return base;
}

void OpenManualTopic(qint32 topic, bool online)
{
    // The online base is read for local topics too, where ManualTopicUrl ignores it. The last
    // argument is the text for a failed opening and depends on which manual was asked for.
    OpenWithDesktop(ManualTopicUrl(topic, online, g_szProgramFolder, OnlineManualBase()),
                    online ? QString::fromUtf8("Das Video konnte nicht geöffnet werden:")
                           : QString::fromUtf8("Das Handbuch konnte nicht geöffnet werden:"));
}
