// The conversion driver: one drawing from its load through the preparation, the prototype and
// the steps of the step table to the saved result, the list of converted drawings and, when
// the user cancelled it, the cancel marker.
#include "drivers/audit_info.h"
#include "drivers/conversion_steps.h"
#include "drivers/driver_hooks.h"
#include "drivers/file_notes.h"
#include "job/job.h"
#include "host/kit_services.h"
#include "util/path_helpers.h"
#include "drivers/save_rules.h"
#include "kit/database.h"
#include "kit/drawing_files.h"

#include <QFile>

namespace {

// The plain read of a drawing (code-page conversion allowed); the damage the read found goes to
// findings.
std::shared_ptr<kit::Database> readPlain(ZelTheigaConversion& job, const QString& path, QStringList& findings)
{
    kit::ReadOptions options;
    options.convertCodePage = true;
    options.services = &job.kitServices();
    return kit::readDrawing(path, options, findings);
}

// The recovering read with the run's audit information; the counts go into the dialog.
std::shared_ptr<kit::Database> readAudited(ZelTheigaConversion& job, const QString& path,
                                           CAppAuditInfo& audit, QStringList& findings)
{
    std::shared_ptr<kit::Database> db = ReadDrawingWithAudit(path, job.kitServices(), audit, findings);
    job.ShowAuditCounts(audit.numEntities, audit.numErrors, audit.numFixes);
    return db;
}
std::shared_ptr<kit::Database> readAudited(ZelTheigaConversion& job, const QString& path,
                                           CAppAuditInfo& audit)
{
    QStringList findings;
    return readAudited(job, path, audit, findings);
}

// The library's own temporary drawings are DWG drawings: the kit writes them in the best
// lossless format it has under the names given. What the save left out goes to notes.
void saveTemporary(const kit::Database& db, const QString& path, kit::Version version,
                   kit::SaveOptions options, QStringList& notes)
{
    options.bestLosslessFormat = true;
    kit::saveDrawing(db, path, kit::SaveType::DWG, version, options, notes);
}
void saveTemporary(const kit::Database& db, const QString& path, kit::Version version)
{
    QStringList notes;
    saveTemporary(db, path, version, {}, notes);
}

// The file at the path can be opened: its status can be read.
bool fileStatusReadable(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly);
}

}  // namespace

int ZelTheigaConversion::RunConversionDriver()
{
    // A failure releases the drawing. The cancel marker asks the caller to stop the whole run,
    // so only the user's Cancel leaves it; a failed drawing is reported by the run's result.
    const auto fail = [this] {
        m_bFailed = true;
        m_pDb.reset();
        if (m_bUserCancelled)
            WriteCancelMarker(m_strWorkFolder);
        return 0;
    };

    m_bHandOffDrawingSaved = false;
    m_strRequestedOutputFile.clear();

    // Options: the GUI option file when the run asks for it, then the switch transfers.
    ResetOptions();
    if (m_bReadOptionFile)
        LoadOptions(m_strOptionFile);
    // What the run function asked for survives the reset.
    if (m_bFormat30Steps)
        m_bTGK56_11 = m_b01_AttribToText = true;
    m_bSplineToPoly |= m_b09_SplineToPoly;
    m_bEllipseToPoly |= m_b09_EllipseToPoly;
    m_bExplodeProxies |= m_b09_ExplodeProxies;
    m_bExplodeGroups |= m_b14_ExplodeGroups;
    m_bExplodeRegions |= m_b14_ExplodeRegion;
    m_bRGBToIndex |= m_b15_RGBToIndex;

    QString input = m_strInputFile;
    if (m_iInputFormat == 1)
        input = m_strWorkFolder + QString::fromUtf16(kTempDwfInput);
    else if (m_iInputFormat == 2)
        input = m_strWorkFolder + QString::fromUtf16(kTempDgnInput);

    m_pDb.reset();
    CAppAuditInfo audit;
    audit.setFixErrors(true);
    audit.setPrintDest(3);
    audit.setHostAppServices(this);
    m_strOutputKind = m_strOutputKind.toUpper();
    view().setControlText(jobdlg::Version, QStringLiteral("Version: %1").arg(m_iOutputVersion));
    // The version label names the target's format ("Konvertierung in DXF Version" for DXF).
    if (m_strOutputKind.contains(u"DXF"))
        view().setControlText(jobdlg::LabelVersion,
                              JobText(QStringLiteral("ELL_CONVERT_STATIC1")).replace(QStringLiteral("DWG"), QStringLiteral("DXF")));

    // Load. What the read of the drawing and its save met is told with the saved drawing.
    QStringList readFindings;
    QStringList saveNotes;
    try {
        if (m_bAudit) {
            SetStepText(QStringLiteral("First Load and Auditing"));
            m_pDb = readAudited(*this, input, audit, readFindings);
            view().repaintNow();
        } else {
            SetStepText(QStringLiteral("First Load of File"));
            m_pDb = readPlain(*this, input, readFindings);
            if (!m_pDb)
                ShowJobMessage(QStringLiteral("Error"));
        }
    } catch (const std::exception& e) {
        const std::optional<QString> description = kitErrorDescription(e);
        ShowJobMessage(description ? QStringLiteral("Error: %1").arg(*description)
                                   : QStringLiteral("Abort!"));
        m_bUserBreak = true;
        return fail();
    } catch (...) {
        ShowJobMessage(QStringLiteral("Abort!"));
        m_bUserBreak = true;
        return fail();
    }

    m_iSaveType = m_strOutputKind.contains(u"DXF") ? 1 : 0;
    if (!m_pDb)
        return fail();
    m_iSaveVersion = KitSaveVersion(m_iOutputVersion, static_cast<int>(m_pDb->version()));
    m_bFailed = false;
    SetStepText(QStringLiteral("Preparation of Conversion"));
    ZelPrepareConversion(*m_pDb, true, false, false);
    if (m_bFailed)
        return fail();

    // The steps.
    bool stepError = false;
    try {
        if (!m_bAnalysis) {
            if (m_bTranslateArialUnicode && m_bTranslate) {
                m_bReplaceFont = true;
                m_strReplaceFont = QStringLiteral("arialuni.ttf");
            }
            if (m_bExplodeLongMTextsOnly)
                m_bExplodeMTexts = true;
            if (m_bExplodeGroups)
                m_bAudit = true;

            // Prototype.
            if (m_bPrototypeFile) {
                if (!m_hooks.mergePrototype) {
                    ShowJobMessage(FixedText(u"Das Zusammenführen mit der Prototypzeichnung ist in "
                                             u"dieser Programmversion nicht verfügbar.",
                                             u"Merging with the prototype drawing is not "
                                             u"available in this version of the program."));
                    return fail();
                }
                // Both copies in the 2013 format, under the names the merge expects.
                const QString prototypeCopy = m_strWorkPath + QString::fromUtf16(kTempPrototype);
                const QString inputCopy = m_strWorkPath + QString::fromUtf16(kTempPrototypeInput);
                {
                    const std::shared_ptr<kit::Database> prototype =
                        readAudited(*this, m_strPrototypeFile, audit);
                    saveTemporary(*prototype, prototypeCopy, kit::Version::AC1027);
                }
                saveTemporary(*m_pDb, inputCopy, kit::Version::AC1027);
                m_pDb.reset();
                const QString merged = m_hooks.mergePrototype(*this, inputCopy, prototypeCopy, m_strWorkPath);
                SetStepText(QStringLiteral("First Load and Auditing"));
                m_pDb = readAudited(*this, merged, audit);
            } else {
                SetStepText(QStringLiteral("Conversion Step: REad Prototype"));
                ZelReadPrototype(*m_pDb);
            }
            SetStepText(QStringLiteral("Conversion Step 11"));
            if (m_bFailed)
                return fail();

            // The step table, with the failure test after every step.
            bool dimensionsRan = false;
            for (const ConversionStepRow& row : m_steps) {
                const bool holds = StepConditionHolds(*this, row.condition, dimensionsRan);
                if (row.stepText && (holds || row.textInAnyCase))
                    SetStepText(QString::fromUtf16(row.stepText));
                if (!holds)
                    continue;
                if (row.condition == StepCondition::CoordinatesChange) {
                    // Dimensions become blocks before the coordinates change, and only once.
                    m_bTGK56_11 = true;
                    dimensionsRan = true;
                }
                if (row.function) {
                    row.function(*this, *m_pDb);
                } else if (row.requested && row.requested(*this)) {
                    // Asked for but not built: saving the drawing without it would pass an
                    // unchanged drawing off as converted.
                    ShowJobMessage(FixedText(u"Der Umwandlungsschritt %1 ist in dieser "
                                             u"Programmversion nicht verfügbar.",
                                             u"The conversion step %1 is not available in this "
                                             u"version of the program.")
                                       .arg(QLatin1StringView(row.step)));
                    return fail();
                }
                if (m_bFailed)
                    return fail();
            }
        }

        // Final audit.
        if (m_bAudit) {
            SetStepText(QStringLiteral("Last File Auditing"));
            AuditDrawing(*m_pDb, audit);
            ShowAuditCounts(audit.numEntities, audit.numErrors, audit.numFixes);
            view().repaintNow();
        }
    } catch (...) {
        stepError = true;
        HandleStepException(std::current_exception());
    }

    // Save phase. An output file that is there but cannot be opened is held by another program.
    if (CheckFileExists(m_strOutputFile) && !fileStatusReadable(m_strOutputFile)) {
        ShowJobMessage(FixedText(u"Bitte die Zieldatei schließen (3)!",
                                 u"Please close the output file (3)!"));
        m_bUserBreak = true;
        return fail();
    }
    if (m_bAnalysis && !stepError && !m_bFailed) {
        m_pDb.reset();
        return 0;
    }
    // A step that failed, and a break nobody turned into a failure, leave nothing saved: the
    // run fails.
    if (stepError || m_bUserBreak || m_bFailed)
        return fail();

    // The message of a save that failed without a kit description.
    const auto showSaveException = [this] {
        ShowJobMessage(FixedText(u"Behandelte Ausnahme an der Position (4).\nAktiviere "
                                 u"alternative Fehlerkorrektur!",
                                 u"Handled exception at position (4).\nActivate alternative "
                                 u"DWG Error Correction"));
    };
    // A save that would replace the drawing read (whatever spelling names it) is refused: the
    // original would be lost and the run would look like a success.
    const auto refuseOverwrite = [&](const QString& path) {
        if (!SavePathIsAnInput(path, {m_strInputFile, input}))
            return false;
        ShowJobMessage(FixedText(u"Die Zieldatei %1 ist die Eingabezeichnung und wird nicht "
                                 u"überschrieben.",
                                 u"The output file %1 is the input drawing and is not "
                                 u"overwritten.")
                           .arg(path));
        return true;
    };
    try {
        SetStepText(QStringLiteral("Last File Saving"));
        if (m_hooks.zoomExtents)
            m_hooks.zoomExtents(*this, *m_pDb);
        const kit::Version version = static_cast<kit::Version>(m_iSaveVersion);
        // A converted drawing carries no thumbnail image: the one read shows the drawing as it
        // was before the conversion.
        kit::SaveOptions saveOptions;
        saveOptions.thumbnail = false;
        const bool forHandOff = !m_strOutputKind.contains(u"DXF") && !m_strOutputKind.contains(u"DWG");
        if (forHandOff) {
            // The drawing the PDF hand-off and the raster export take up, under the very name
            // they read.
            m_strRequestedOutputFile = m_strOutputFile;
            m_strOutputFile = m_strWorkFolder + QString::fromUtf16(kTempPdfRasterDrawing);
            if (refuseOverwrite(m_strOutputFile))
                return fail();
            saveTemporary(*m_pDb, m_strOutputFile, version, saveOptions, saveNotes);
        } else {
            m_strOutputFile = OutputPathRule(m_strOutputFile, m_strInputFile);
            if (refuseOverwrite(m_strOutputFile))
                return fail();
            kit::saveDrawing(*m_pDb, m_strOutputFile, static_cast<kit::SaveType>(m_iSaveType), version, saveOptions,
                             saveNotes);
        }
        const QString& path = m_strOutputFile;
        m_bHandOffDrawingSaved = forHandOff;
        if (!m_strConvertedList.isEmpty())
            AppendConvertedDrawing(m_strConvertedList, path, m_iSaveType == 1, m_iOutputVersion);
        const QString notes = FileNotesMessage(*this, m_strInputFile, readFindings, saveNotes);
        if (!notes.isEmpty() && !m_bSilent)
            ShowJobMessage(notes);
    } catch (const std::exception& e) {
        if (const std::optional<QString> description = kitErrorDescription(e)) {
            if (!m_bSilent)
                ShowJobMessage(*description);
        } else {
            showSaveException();
        }
        m_bUserBreak = true;
        return fail();
    } catch (...) {
        showSaveException();
        m_bUserBreak = true;
        return fail();
    }
    m_pDb.reset();
    return 0;
}

int ZelTheigaConversion::ZelReadPrototype(kit::Database& db)
{
    if (!m_bProtoName)
        return 0;
    if (!m_hooks.applyPrototype) {
        m_bFailed = true;
        ShowJobMessage(FixedText(u"Das Übernehmen der Prototypzeichnung ist in dieser "
                                 u"Programmversion nicht verfügbar.",
                                 u"Applying the prototype drawing is not available in this "
                                 u"version of the program."));
        return 0;
    }
    kit::ReadOptions options;
    options.convertCodePage = false;
    options.services = &kitServices();
    const std::shared_ptr<kit::Database> prototype = kit::readDrawing(m_strProtoName, options);
    if (!prototype)
        return 0;
    m_hooks.applyPrototype(*this, *prototype, db);
    return 1;
}
