// CMavrin01App: the GUI program's start-up (profile, folders, program-wide tables, command line,
// start-up configuration, document, main frame and view, command-line files) and its end.
#include "app/app.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTimer>

#include <cstdio>

#include "app/batch_message_filter.h"
#include "app/document.h"
#include "app/document_runs.h"
#include "launcher/file_selection.h"
#include "launcher/run_state.h"
#include "app/main_frame.h"
#include "helpers/qt_translation.h"
#include "platform/messages.h"
#include "platform/profile.h"
#include "settings/program_options.h"
#include "settings/settings_globals.h"
#include "helpers/startup_values.h"
#include "app/stderr_messages.h"

CMavrin01App::CMavrin01App() = default;

CMavrin01App::~CMavrin01App()
{
    platform::ProfileStore().writeInt(QLatin1String(kProfileSection), QLatin1String(kWizardFlagEntry), m_iWizardFlag);
}

bool CMavrin01App::InitInstance(const QStringList& arguments)
{
    // The profile lives under the organisation "Marquell Technology" (platform::ProfileStore).
    QCoreApplication::setOrganizationName(QLatin1String(platform::kOrganisation));
    QCoreApplication::setApplicationName(QStringLiteral("Norvane 2020"));
    const QLocale german(QLocale::German, QLocale::Germany);
    QLocale::setDefault(german);
    if (!qtTranslation_)
        qtTranslation_ = InstallQtTranslation(german);

    StartupValues& values = startupValues();
    values.batch = false;
    settings::InitSettingsGlobals();

    launcher::runState().LastRunInputs.clear();
    launcher::runState().LastRunOutputs.clear();
    settings::programOptions().colourTable.fill(-1);
    settings::programOptions().layerTable.clear();

    m_RecentFiles.Load();
    m_iWizardFlag = platform::ProfileStore().readInt(QLatin1String(kProfileSection), QLatin1String(kWizardFlagEntry), 1);

    commandLine_.ParseArguments(arguments);
    if (!CommandLineUsable())
        return false;
    m_bFlagD = commandLine_.m_bFlagD;
    m_bFlagR = commandLine_.m_bFlagR;
    values.flagD = m_bFlagD;
    values.flagR = m_bFlagR;

    const bool slotA = !commandLine_.m_strSlotA.isEmpty();
    const bool minimised = ReadStartupConfig() && slotA;
    values.batch = slotA;
    batchmessages::SetBatch(values.batch);
    if (values.batch) {
        // Nobody answers a box in a batch run: every message goes to standard error.
        platform::installMessageService(std::make_shared<StderrMessageService>());
    }

    document_ = std::make_unique<CMavrin01Doc>();
    document_->AppWizardFlag = &m_iWizardFlag;
    document_->OnNewDocument();
    frame_ = std::make_unique<CMainFrame>(this, document_.get());
    if (minimised)
        frame_->showMinimized();
    else
        frame_->show();

    if (!commandLine_.m_strSlotC.isEmpty())
        batchRefused_ = !document_->LoadOptionFile(commandLine_.m_strSlotC);
    // The wizard changes the current folder before it converts: relative command-line paths are
    // taken from the folder the program was started in.
    if (slotA)
        document_->SetBatchInput(QFileInfo(commandLine_.m_strSlotA).absoluteFilePath());
    if (!commandLine_.m_strSlotB.isEmpty()) {
        const QString target = QFileInfo(commandLine_.m_strSlotB).absoluteFilePath();
        if (slotA && !ProvideBatchTargetFolder(target))
            batchRefused_ = true;
        document_->SetTargetFolder(target);
    }
    if (slotA)
        QCoreApplication::processEvents();

    QTimer::singleShot(0, frame_.get(), [this] { frame_->OnCommand(32855); });
    return true;
}

namespace {

// A line of the command line's own errors, before any window or message service exists.
void printUsageError(const QString& error)
{
    std::fprintf(stderr, "Norvane: %s\n%s\n", error.toLocal8Bit().constData(),
                 CommandLineUsage().toLocal8Bit().constData());
    std::fflush(stderr);
}

}  // namespace

bool CMavrin01App::ProvideBatchTargetFolder(const QString& folder)
{
    if (launcher::IsInProgramsFolder(folder)) {
        platform::showMessage(launcher::TargetFolderError(folder) + u'\n' + folder);
        return false;
    }
    if (QFileInfo(folder).isDir())
        return true;
    if (QFileInfo::exists(folder) || QFileInfo(folder).isSymLink() || !QDir().mkpath(folder)) {
        platform::showMessage(QStringLiteral("Das Zielverzeichnis ") + folder +
                              QStringLiteral(" konnte nicht angelegt werden."));
        return false;
    }
    return true;
}

bool CMavrin01App::CommandLineUsable()
{
    const TessarCommandLineInfo& c = commandLine_;
    QString error;
    if (c.m_cMissingValue != 0)
        error = QStringLiteral("the switch -%1 needs a value").arg(QChar(c.m_cMissingValue));
    // A batch run converts with the option file it is given, never with whatever settings the
    // program happens to hold.
    else if (!c.m_strSlotA.isEmpty() && c.m_strSlotC.isEmpty())
        error = QStringLiteral("a batch run needs an option file (-C)");
    if (error.isEmpty())
        return true;
    printUsageError(error);
    batchExitCode_ = kUsageExitCode;
    batchFinished_ = true;
    return false;
}

void CMavrin01App::OnAppExit()
{
    if (platform::showMessage(QStringLiteral("Norvane 2020 beenden?"), QString(), platform::MessageIcon::Question,
                              platform::MessageButtons::YesNo) == platform::MessageAnswer::Yes)
        frame_->close();
}

void CMavrin01App::OnOpenWizard(int level)
{
    if (!startupValues().batch) {
        document_->RunWizard(level, frame_.get());
        return;
    }
    // The batch start: the wizard's timers select the drawings, convert them and end the program.
    const QString input = commandLine_.m_strSlotA;
    if (!QFileInfo::exists(input))
        platform::showMessage(QStringLiteral("Die Eingabe wurde nicht gefunden: ") + input);
    // A batch run never converts with other settings than the option file it was given, nor
    // into another folder than the one it was given.
    if (!QFileInfo::exists(input) || batchRefused_) {
        batchExitCode_ = 1;
        batchFinished_ = true;
        QCoreApplication::exit(batchExitCode_);
        return;
    }
    const WizardOutcome outcome = document_->RunWizard(level, frame_.get());
    batchExitCode_ = outcome.conversionRan && outcome.conversionSucceeded ? 0 : 1;
    batchFinished_ = true;
    QCoreApplication::exit(batchExitCode_);
}
