#pragma once
// The search for the files a drawing refers to (fonts, plot configurations, plot styles, external
// references, hatch patterns, embedded images, textures). The drawing kit asks its host services
// for such a file: the kit's host-services hook for a file search must call
// JobHostServices::findFile (the job object's override runs the whole search below) with the
// name as the drawing gives it, the path of the drawing the request belongs to and the kind of
// file it wants.
//
// The search, first hit wins:
//   1. the standard search: the name as an existing path, the drawing's folder, and for font
//      files the system's font folders (fontconfig's folders);
//   2. plot configurations (".PC3") and plot model parameters (".PMP"): the AutoCAD profile's
//      printer folders, and nothing else;
//   3. embedded images: a relative name in the input drawing's folder, or a web address
//      (downloaded only when the user turned downloads on); nothing else;
//   4. the AutoCAD profile's search list ("ACAD"; "AVEMAPS" for texture maps), then AutoCAD's
//      installation folders "Fonts" and "Support";
//   5. the job's own places: the plot-style path, the job's temporary CTB file in the work folder,
//      the program folder's "ctb", the profile's plot-style folder, the external-reference
//      folder, the shape-font folder and the program folder's "Fonts";
//   6. for fonts, the program folder's substitute font "fonts/isocp.shx".
#include <QString>
#include <QStringList>

#include "host/cad_installation.h"
#include "host/web_image_download.h"

// What kind of file the kit asks for. Kinds not named in the search look like the default.
enum class FileSearchHint : int {
    Default = 0,
    FontFile = 1,           // a font of any kind
    CompiledShapeFile = 2,  // a compiled shape font (".shx")
    TrueTypeFontFile = 3,
    EmbeddedImageFile = 4,
    XRefDrawing = 5,
    PatternFile = 6,
    TextureMapFile = 10,
};

// The name the search looks for in the search lists: the file-name part for texture maps; the
// name itself when it ends in ".SHX", ".STB", ".CTB", ".DWG", ".PAT", ".TTF", ".TTC" or ".OTF"
// (any case); a name without an extension with ".shx" added; any other extension replaced by
// ".shx".
QString SearchListName(const QString& name, FileSearchHint hint);

// The system's font folders: the user's and the system's font locations and /usr/share/fonts,
// those that exist.
QStringList systemFontFolders();

// The standard search (the kit's own): the name as a readable file when it is absolute; a
// relative name below the drawing's folder, then the name's file-name part there; for font
// kinds the font folders and their subfolders (file names compared without regard to case).
QString StandardFileSearch(const QString& name, const QString& drawingPath, FileSearchHint hint,
                           const QStringList& fontFolders);

// The places the search looks in besides the job's own fields; tests give their own.
struct FileSearchPlaces {
    const CadRegistry* registry = &cadRegistry();
    QStringList fontFolders = systemFontFolders();
    WebImageDownloadPolicy downloads = webImageDownloadPolicy();
};

// The job's fields the search reads. Where a step completes a folder with its separator it
// completes the job's value itself.
struct FileSearchJobFields {
    QString& programFolder;
    QString& workFolder;
    const QString& inputFile;
    int plotKind;               // [g_iPlotKind]
    const QString& ctbPath;     // [g_strCTBpath]
    QString& xrefPath;          // [g_strXREFpath]
    QString& shxPath;           // [g_strSHXpath]
    QStringList& downloadedFiles;  // downloads, deleted with the job object
};

// The whole search; the full path found, or an empty text.
QString SearchHostFile(const QString& name, const QString& drawingPath, FileSearchHint hint,
                       FileSearchJobFields& job, const FileSearchPlaces& places);
