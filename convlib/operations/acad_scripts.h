#pragma once
// CdxlAcadScripts: the AutoCAD script builder. It turns the drawings converted in a pass into
// script files for the CAD program: for every group of drawings one script "morvexrv-<k>.scr"
// in the work folder, assembled from the templates below the program folder's "RV-Scripts"
// (open, the user's opening script, prototype, scaling, view point, purge, zoom, R12 DXF copy,
// the user's end script, slide, save, close), and the list "morvexrv-scr.txt" of the scripts.
//
// Its switches, factor and user script paths are set from the script pages of the GUI option
// file (ReadOptionKeys, called by the rule filter's option-file reader); the reader only turns
// switches on, so the settings of one library load accumulate.
//
// Names that would break a script line (a double quote, a line break) are never written into a
// script: such a drawing is refused and reported in the result, as is a script or list that
// could not be written, so that the caller can fail the job.
#include <QString>
#include <QStringList>

class GuiOptionLookup;

inline constexpr char16_t kScriptListName[] = u"morvexrv-scr.txt";

// What MakeAcadScripts did.
struct AcadScriptResult {
    QStringList scripts;    // every script named in the list, in order
    QStringList unwritten;  // scripts that could not be created or written
    QStringList refused;    // drawings (and user texts) whose names cannot stand in a script line
    bool listWritten = false;
    bool ok() const { return unwritten.isEmpty() && refused.isEmpty() && listWritten; }
};

class CdxlAcadScripts {
public:
    // The steps of one drawing, in the order AppendDrawing appends them.
    enum class Step {
        Open,
        OpeningScript,
        Prototype,
        Varia,
        ViewPoint,
        Purge,
        Zoom,
        DxfR12,
        EndScript,
        Slide,
        Save,
        Close,
    };

    CdxlAcadScripts();
    // All switches off, factor 1.0, folders and paths emptied, no lines.
    void Reset();

    // Sets switches, the factor and the user script paths from the keys of script pages 29 and
    // 30; switches already on stay on.
    void ReadOptionKeys(const GuiOptionLookup& file);

    // Writes the scripts of the drawings (their base names placed in the output folder, ".dxf"
    // with dxf, else ".dwg") and the list. version is not used; templateVersion names the
    // template folder ("2013"); singleDrawingClose closes the CAD program after a lone drawing.
    AcadScriptResult MakeAcadScripts(const QStringList& drawings, bool dxf, int version, int templateVersion,
                                     const QString& outputFolder, const QString& workFolder,
                                     const QString& programFolder, int drawingsPerScript,
                                     bool singleDrawingClose);
    // Splits the drawings into groups and writes a script per group and the list.
    void WriteScriptFiles(const QString& workFolder, const QString& listPath, const QStringList& drawings,
                          bool singleDrawingClose, AcadScriptResult& result);
    // The steps of one drawing.
    void AppendDrawing(const QString& openPath, const QString& savePath);
    // One step's lines.
    void AppendStep(Step step, const QString& drawingPath);

    // Settings (public for the option reader's tests).
    QString m_strScriptsFolder;
    QString m_strTemplateFolder;
    bool m_bFirstDrawing = false;
    bool m_bClose = false;
    bool m_bVaria = false;
    double m_dVariaFactor = 1.0;
    bool m_bViewSW = false;
    bool m_bViewSE = false;
    bool m_bViewNE = false;
    bool m_bPurge = false;
    bool m_bSlide = false;
    bool m_bZoomExtents = false;
    bool m_bZoom08 = false;
    bool m_bZoom05 = false;
    bool m_bDxfR12 = false;
    bool m_bOpeningScript = false;
    QString m_strOpeningScript;
    bool m_bSecondScript = false;  // held, placed by no step
    QString m_strSecondScript;
    bool m_bPrototype = false;
    QString m_strPrototype;
    bool m_bEndScript = false;
    QString m_strEndScript;
    QStringList m_arrLines;
    int m_nDrawingsPerScript = 10;
    QString m_strScaleText;  // replaces "$ZELSCALE" in user scripts when not empty

private:
    // Appends the lines of a template; a whole line equal to placeholder becomes replacement.
    void AppendTemplate(const QString& path, const QString& placeholder, const QString& replacement);
    // Appends the lines of a user script with the scale text rule.
    void AppendUserScript(const QString& path);
    // The path in double quotes, or nothing (the step left out) when it cannot stand in a line.
    bool Quoted(const QString& path, QString& quoted);

    AcadScriptResult* m_pResult = nullptr;  // the result of the running MakeAcadScripts
};
