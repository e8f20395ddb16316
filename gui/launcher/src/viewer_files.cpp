// What the viewer starter shows and starts.
#include "launcher/viewer_files.h"

#include <QFile>
#include <QFileInfo>

#include "launcher/conversion_pass.h"
#include "launcher/run_state.h"
#include "platform/file_identity.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "settings/program_options.h"
#include "settings/settings_globals.h"

namespace launcher {

namespace {

// Works out which drawings a viewer starter lists and which it hands to the viewer. The
// constructor settles the mode, the file list and the viewer program; the later methods branch on
// that mode. Names of converted drawings are not stored but rebuilt on demand from the run state
// of the last pass and the program options, so a new pass or a changed option alters the answers
// of an existing object. Rows from the list come back as selected rows and are matched to their
// inputs again.
bool endsInSeparator(const QString& folder) { return folder.endsWith(u'/') || folder.endsWith(u'\\'); }

bool hasViewerEnding(const QString& path)
{
    // A path that is nothing but an ending, such as ".dxf", is refused.
    if (path.size() <= 4)
        return false;
    const QString ending = path.right(4).toLower();
    return ending == QLatin1String(".dxf") || ending == QLatin1String(".dwg") || ending == QLatin1String(".dgn");
}

bool fileExists(const QString& path) { return !path.isEmpty() && QFileInfo::exists(path); }

}  // namespace

ViewerFiles::ViewerFiles(int mode, const QStringList& files, const QString& targetFolder, const ViewerConfig& config)
    : m_mode(mode), m_targetFolder(targetFolder)
{
    if (!m_targetFolder.isEmpty() && !endsInSeparator(m_targetFolder))
        m_targetFolder += platform::kSeparator;
    const settings::ProgramOptions& o = settings::programOptions();
    // The test uses the mode passed in, so a listed view is never turned into an output view. In
    // the other modes this branch overrides the caller's mode and ignores its files.
    if (mode != kViewerListed && (runState().SimplifierMode || (o.m_bRV_DGN_LAYOUTS && o.m_bRV_DGN_TARGET))) {
        // The output list of the last pass: the drawings it saved (one per layout in simplifier
        // mode), which are outputs already.
        m_mode = kViewerAfter;
        m_listedOutputs = true;
        bool ok = false;
        m_files = platform::readTextLines(platform::withTrailingSeparator(g_strTempFolder) +
                                              QString::fromUtf16(kSimplifierOutputName),
                                          &ok);
    } else {
        // Before and after: the drawings the last pass converted, also when the selection named
        // a folder or a pattern that the pass expanded.
        const QStringList& lastInputs = runState().LastRunInputs;
        for (const QString& file : mode == kViewerBeforeAfter && !lastInputs.isEmpty() ? lastInputs : files)
            if (hasViewerEnding(file))
                m_files.append(file);
    }
    // This can show a message when no viewer is found, so merely constructing the object may open
    // a message box.
    m_viewer = FindViewerProgram(config);
}

// With dgnRule a DGN target wins over the target text. Without it the text alone decides: "DWG
// 2013" gives ".dwg", while "DXF 2009" or an empty text gives ".dxf".
QString ViewerFiles::extension(bool dgnRule) const
{
    if (dgnRule && settings::programOptions().m_bRV_DGN_TARGET)
        return QStringLiteral(".dgn");
    const QString& target = runState().LastTargetText;
    return target.contains(QStringLiteral("DWG")) || target.contains(QStringLiteral("AutoCAD")) ? QStringLiteral(".dwg")
                                                                                              : QStringLiteral(".dxf");
}

QString ViewerFiles::OutputName(const QString& input, bool dgnRule, const QString& prefix) const
{
    // A drawing of the last pass: where that pass sent it (the prefix is already in that name).
    // The library adds "-Norvane" only when the output lands in the input's own folder.
    const ConversionRunState& state = runState();
    // The two run lists are parallel. An input whose index has no output entry falls through to
    // the name built from the target folder.
    if (const qsizetype i = state.LastRunInputs.indexOf(input); i >= 0 && i < state.LastRunOutputs.size()) {
        const QString& output = state.LastRunOutputs[i];
        const QString folder = platform::folderOf(output);
        const QString inputFolder = platform::folderOf(input);
        // The text comparison settles paths that differ only in case; sameFile catches one folder
        // written in two ways. For "C:/in/plan.dxf" an output "C:/out/plan.dwg" keeps its base
        // name, while one in "C:/in/" gets the suffix added.
        const bool beside =
            folder.compare(inputFolder, Qt::CaseInsensitive) == 0 || platform::sameFile(folder, inputFolder);
        return folder + platform::baseNameOf(output) + (beside ? QString::fromUtf16(kNorvaneSuffix) : QString()) +
               extension(dgnRule);
    }
    // A target folder of a single separator means none: the outputs lie beside their inputs.
    const bool ownFolder = m_targetFolder.isEmpty() || m_targetFolder == QLatin1String("\\") ||
                           m_targetFolder == QLatin1String("/");
    // Here the suffix is added whatever the folder: target "C:/out/", prefix "x_" and input
    // "C:/in/plan.dxf" give "C:/out/x_plan", then the suffix and the ending.
    const QString folder = ownFolder ? platform::folderOf(input) : m_targetFolder;
    return folder + prefix + platform::baseNameOf(input) + QString::fromUtf16(kNorvaneSuffix) + extension(dgnRule);
}

// The before-and-after mode yields at most one pair, input then output, from the first drawing for
// which both exist. The first-file mode returns its entry without an existence test;
// StartViewerOnFirst makes that test itself.
QStringList ViewerFiles::CollectViewerFiles() const
{
    QStringList out;
    if (m_files.isEmpty())
        return out;
    switch (m_mode) {
    case kViewerListed:
    case kViewerAfter:
    case kViewerChosen:
        for (const QString& file : m_files)
            if (fileExists(file))
                out.append(file);
        break;
    case kViewerBeforeAfter: {
        const QString prefix = OutputNamePrefix(settings::programOptions());
        for (const QString& input : m_files) {
            const QString output = OutputName(input, true, prefix);
            if (fileExists(input) && fileExists(output)) {
                out << input << output;
                break;
            }
        }
        break;
    }
    case kViewerFirst: out.append(m_files.first()); break;
    default: break;
    }
    return out;
}

// Not a pure query despite being const: in the after mode each call rewrites the copies in the
// temp folder.
QStringList ViewerFiles::ListEntries() const
{
    QStringList rows;
    const QString temp = platform::withTrailingSeparator(g_strTempFolder);
    for (const QString& file : m_files) {
        switch (m_mode) {
        case kViewerListed:
        case kViewerChosen:
        case kViewerFirst: rows.append(file); break;
        case kViewerAfter: {
            // The viewer opens a copy, so the converted drawing itself stays untouched.
            const QString output = m_listedOutputs ? file : OutputName(file, false);
            // The copy takes the output's ending, so "plan.dxf" converted to DWG is listed as
            // "Input-plan.dwg". Files with equal base name and ending share one copy, and the
            // later one replaces the earlier.
            const QString copy = temp + QStringLiteral("Input-") + platform::baseNameOf(file) + platform::extensionOf(output);
            // QFile::copy does not overwrite, so without this removal a copy from an earlier call
            // would be shown again.
            QFile::remove(copy);
            QFile::copy(output, copy);
            rows.append(copy);
            break;
        }
        case kViewerBeforeAfter: {
            // A drawing whose output does not exist gets no row, so row numbers need not match
            // positions in m_files.
            const QString output = OutputName(file, true);
            if (fileExists(output))
                rows.append(output);
            break;
        }
        default: break;
        }
    }
    return rows;
}

QStringList ViewerFiles::CollectSelectedFiles(const QStringList& selectedRows, const QString& currentRow) const
{
    QStringList out;
    switch (m_mode) {
    case kViewerListed:
    case kViewerChosen:
        for (const QString& row : selectedRows)
            if (fileExists(row))
                out.append(row);
        break;
    case kViewerAfter:
    case kViewerBeforeAfter:
        for (const QString& row : selectedRows) {
            const QString rowBase = platform::baseNameOf(row);
            // The walk runs backwards and stops at the first hit, so the last matching file wins.
            // A row without a match adds nothing.
            for (qsizetype i = m_files.size() - 1; i >= 0; --i) {
                // A drawing of the last pass is matched by the output that pass wrote for it.
                if (runState().LastRunInputs.contains(m_files[i])) {
                    // The row is compared with the DGN rule on, but its partner is built with the
                    // rule off. With a DGN target the pair is the ".dgn" file and the ".dwg" or
                    // ".dxf" of the same name; otherwise both are the same path.
                    if (row.compare(OutputName(m_files[i], true), Qt::CaseInsensitive) != 0)
                        continue;
                    out << row << OutputName(m_files[i], false);
                    break;
                }
                const QString inputBase = platform::baseNameOf(m_files[i]);
                // Testing only the end of the name lets a row with a prefix in front still match
                // its input.
                if (!rowBase.endsWith(inputBase + QString::fromUtf16(kNorvaneSuffix), Qt::CaseInsensitive))
                    continue;
                out << row
                    << platform::folderOf(row) + inputBase + QString::fromUtf16(kNorvaneSuffix) + extension(false);
                break;
            }
        }
        break;
    case kViewerFirst:
        if (!currentRow.isEmpty())
            out.append(currentRow);
        break;
    default: break;
    }
    return out;
}

void ViewerFiles::StartViewerOnFirst(const QStringList& list) const
{
    // An empty list or a missing first file ends here without a message.
    if (!list.isEmpty() && fileExists(list.first()))
        StartViewerOnFile(m_viewer, list.first(), QString::fromUtf8("Bitte schließen Sie die Input-Datei (7)!"));
}

}  // namespace launcher
