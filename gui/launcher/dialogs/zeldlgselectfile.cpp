// ZelDlgSelectFile: the batch file selection (dialog 516 "Dateiauswahl").
#include "launcher/zeldlgselectfile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>

#include "helpers/startup_values.h"
#include "launcher/dialog_services.h"
#include "launcher/viewer_program.h"
#include "platform/messages.h"
#include "platform/paths.h"
#include "settings/program_options.h"
#include "settings/settings_globals.h"
#include "ui_zeldlgselectfile.h"
#include "widgets/control_ids.h"

namespace {

// The version buttons of the two formats, in the order of the version group.
constexpr const char* kDwgVersionButtons[8] = {"1057", "1058", "1059", "1060", "1061", "1062", "1074", "1077"};
// Both tables share one index: slot 6 is "1074" for DWG and "1075" for DXF, and chooseVersion gets
// 6 from either. Each text must be the object name of an existing radio button, because the result
// of findChild is used without a null test.
constexpr const char* kDxfVersionButtons[8] = {"1063", "1064", "1065", "1066", "1067", "1068", "1075", "1078"};

constexpr int kBatchTimerMs = 50;

}  // namespace

// Handlers change m_switches first and then let UpdateFormatControls redraw from it, so the
// controls follow the switches and not the other way round.
ZelDlgSelectFile::ZelDlgSelectFile(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::ZelDlgSelectFile>())
{
    ui_->setupUi(this);
    widgets::ApplyControlIds(this);

    connect(ui_->c1, &QPushButton::clicked, this, &ZelDlgSelectFile::OnOK);
    connect(ui_->c2, &QPushButton::clicked, this, &ZelDlgSelectFile::reject);
    connect(ui_->c1030, &QPushButton::clicked, this, &ZelDlgSelectFile::OnAddFiles);
    connect(ui_->c1034, &QPushButton::clicked, this, &ZelDlgSelectFile::OnRemoveSelected);
    connect(ui_->c1035, &QPushButton::clicked, this, &ZelDlgSelectFile::OnRemoveAll);
    connect(ui_->c1036, &QPushButton::clicked, this, &ZelDlgSelectFile::OnAddFolder);
    connect(ui_->c1010, &QPushButton::clicked, this, &ZelDlgSelectFile::OnTargetFolder);
    connect(ui_->c1031, &QPushButton::clicked, this, &ZelDlgSelectFile::OnViewer);
    // The two format boxes behave like radio buttons: the handler ignores the new check state.
    // Clicking c1054 while it is ticked unticks it, then setFormat(true) ticks it again.
    connect(ui_->c1054, &QCheckBox::clicked, this, [this] { setFormat(true); });
    connect(ui_->c1055, &QCheckBox::clicked, this, [this] { setFormat(false); });
    for (int i = 0; i < 8; ++i)
        for (const char* id : {kDwgVersionButtons[i], kDxfVersionButtons[i]})
            connect(findChild<QRadioButton*>(QLatin1String(id)), &QRadioButton::clicked, this,
                    [this, i] { chooseVersion(i); });
    connect(ui_->c1056, &QCheckBox::clicked, this, [this](bool on) {
        m_switches.dwgError = on;
        UpdateFormatControls();
    });
    // Hidden switches: a click would set its switch from the check state.
    connect(ui_->c1076, &QCheckBox::clicked, this, [this](bool on) {
        m_switches.autocad12 = on;
        UpdateFormatControls();
    });
    connect(ui_->c1069, &QCheckBox::clicked, this, [this](bool on) {
        m_switches.autocad12 = on;
        UpdateFormatControls();
    });
    connect(ui_->c1071, &QCheckBox::clicked, this, [this](bool on) {
        m_switches.dwgError = on;
        UpdateFormatControls();
    });
    // Only a chosen item counts; typed text is not read.
    connect(ui_->c1072, &QComboBox::activated, this,
            [this](int index) { m_switches.sourceSystem = ui_->c1072->itemText(index); });
    connect(ui_->c1073, &QComboBox::activated, this,
            [this](int index) { m_switches.targetSystem = ui_->c1073->itemText(index); });
    // This also fires for setText calls from the code, not just for typing, so the member follows
    // the field in both cases.
    connect(ui_->c1047, &QLineEdit::textChanged, this, [this](const QString& text) { m_strTargetFolder = text; });
    connect(ui_->c1012, &QPushButton::clicked, this, [] { launcher::dialogServices().openManualTopic(42, false); });
    connect(ui_->c1013, &QPushButton::clicked, this, [] { launcher::dialogServices().openManualTopic(42, true); });
}

ZelDlgSelectFile::~ZelDlgSelectFile() = default;

void ZelDlgSelectFile::showEvent(QShowEvent* event)
{
    if (!initialised_) {
        initialised_ = true;
        OnInitDialog();
    }
    QDialog::showEvent(event);
}

// The order matters: the system names must be in the boxes before UpdateFormatControls searches
// them, and the switches must be read before RefreshFileList, which may overwrite the raster
// switch.
void ZelDlgSelectFile::OnInitDialog()
{
    QTreeWidget* list = ui_->c1053;
    // Widths are given for scale 1 and cut to whole pixels: at a DisplayScaleX of 1.5 the columns
    // become 360, 360 and 135.
    const int widths[3] = {240, 240, 90};
    for (int column = 0; column < 3; ++column)
        list->setColumnWidth(column, int(widths[column] * DisplayScaleX));
    list->headerItem()->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);

    for (QComboBox* box : {ui_->c1072, ui_->c1073}) {
        box->clear();
        box->addItems(launcher::OperatingSystemNames());
    }
    m_switches = launcher::ReadFormatSwitches(settings::programOptions());
    RefreshFileList();
    UpdateFormatControls();

    // A batch run has nobody to press the button. The timer lets the dialog finish showing before
    // OnOK accepts or rejects it.
    if (startupValues().batch)
        QTimer::singleShot(kBatchTimerMs, this, &ZelDlgSelectFile::OnOK);
}

// Rebuilds the whole view from m_arrFiles, so whatever changes that list must call this
// afterwards. The old items are deleted by clear, and with them the selection.
void ZelDlgSelectFile::RefreshFileList()
{
    ui_->c1011->hide();
    QTreeWidget* list = ui_->c1053;
    list->clear();
    const launcher::FileRows rows = launcher::BuildFileRows(m_arrFiles);
    // The items are made without a parent and added in one call; from then on the tree owns them.
    QList<QTreeWidgetItem*> items;
    items.reserve(qsizetype(rows.rows.size()));
    for (const launcher::FileRow& row : rows.rows) {
        auto* item = new QTreeWidgetItem({row.name, row.folder, row.sizeText});
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        items.append(item);
    }
    list->addTopLevelItems(items);
    // A negative value means that the rows gave no answer, and the switch keeps its state;
    // otherwise 1 sets it and 0 clears it.
    if (rows.lastIsRaster >= 0)
        m_switches.raster = rows.lastIsRaster == 1;
    // A single file is selected at once, so the viewer and remove buttons work on it without a
    // click.
    if (list->topLevelItemCount() == 1)
        list->topLevelItem(0)->setSelected(true);

    ui_->c1596->setText(launcher::SelectedCountText(list->topLevelItemCount()));
    ui_->c1600->setText(launcher::SelectedVolumeText(rows.totalMB));

    m_strTargetFolder = launcher::RefreshedTargetFolder(m_strTargetFolder, startupValues().batch);
    // setText emits textChanged, whose handler assigns m_strTargetFolder while the call is still
    // running; the copy keeps the argument independent of that.
    const QString target = m_strTargetFolder;
    ui_->c1047->setText(target);
}

// Only moves values from m_switches to the controls. setChecked does not emit clicked and
// setCurrentIndex does not emit activated, so the handlers are not called back from here.
void ZelDlgSelectFile::UpdateFormatControls()
{
    ui_->c1056->setChecked(m_switches.dwgError);
    ui_->c1076->setChecked(m_switches.autocad12);
    const bool dwg = m_switches.dwg;
    ui_->c1054->setChecked(dwg);
    ui_->c1055->setChecked(!dwg);
    for (int i = 0; i < 8; ++i) {
        findChild<QRadioButton*>(QLatin1String(kDwgVersionButtons[i]))->setEnabled(dwg);
        findChild<QRadioButton*>(QLatin1String(kDxfVersionButtons[i]))->setEnabled(!dwg);
    }
    ui_->c1076->setEnabled(!dwg);

    // The check mark is set in the group of the current format; the other group has just been
    // disabled and its marks are not touched.
    const int checked = m_switches.checkedVersion();
    const char* const* group = dwg ? kDwgVersionButtons : kDxfVersionButtons;
    for (int i = 0; i < 8; ++i)
        findChild<QRadioButton*>(QLatin1String(group[i]))->setChecked(i == checked);

    // An empty system is shown as "Unbekannt" while the switch itself stays empty. The name must
    // match in full and in case; if it is not found, findText gives -1 and the box has no current
    // entry.
    auto select = [](QComboBox* box, const QString& system) {
        box->setCurrentIndex(box->findText(system.isEmpty() ? QStringLiteral("Unbekannt") : system,
                                           Qt::MatchFixedString | Qt::MatchCaseSensitive));
    };
    select(ui_->c1072, m_switches.sourceSystem);
    select(ui_->c1073, m_switches.targetSystem);
    repaint();
}

void ZelDlgSelectFile::setFormat(bool dwg)
{
    m_switches.dwg = dwg;
    UpdateFormatControls();
}

void ZelDlgSelectFile::chooseVersion(int index)
{
    m_switches.chooseVersion(index);
    UpdateFormatControls();
}

// Example of the path repair: "C:\\plan.dxf" has a colon at index 1 and two backslashes after it,
// so the character at index 3 goes and "C:\plan.dxf" remains. A network path starting with two
// backslashes has no colon there and stays as it is.
void ZelDlgSelectFile::AddChosenFiles(const QStringList& paths)
{
    QStringList fixed;
    fixed.reserve(paths.size());
    for (QString path : paths) {
        // A drive, a colon and two separators before a name lose the second separator.
        if (path.size() > 4 && path.mid(1, 3) == QLatin1String(":\\\\"))
            path.remove(3, 1);
        fixed.append(path);
    }
    launcher::AddUniquePaths(m_arrFiles, fixed);
    RefreshFileList();
}

void ZelDlgSelectFile::AddFolderFiles(const QString& folder, bool withSubfolders)
{
    const QStringList found =
        withSubfolders ? launcher::CollectFolderFilesRecursive(folder) : launcher::CollectFolderFiles(folder);
    launcher::AddUniquePaths(m_arrFiles, found);
    RefreshFileList();
}

// A start folder that is empty or no longer exists is passed on as an empty string, leaving the
// choice to the file dialog. Cancelling gives an empty list, which merely refreshes the view.
void ZelDlgSelectFile::OnAddFiles()
{
    const QString start = startupValues().fileSelectionFolder;
    const QString folder = !start.isEmpty() && QDir(start).exists() ? start : QString();
    AddChosenFiles(launcher::dialogServices().openFiles(this, QString(),
                                                        QStringLiteral("CAD Dateien(*.dxf;*.dwg;) (*.dxf *.dwg)"),
                                                        folder, true));
}

// The question about subfolders comes after the folder choice, so a cancelled choice ends here
// without asking.
void ZelDlgSelectFile::OnAddFolder()
{
    const QString folder =
        launcher::dialogServices().chooseFolder(this, QStringLiteral("Pfad mit DXF, DWG, BMP, TIFF, JPEG Dateien"));
    if (folder.isEmpty())
        return;
    const bool deep = platform::showMessage(QStringLiteral("Mit Unterverzeichnissen?"), QString(),
                                            platform::MessageIcon::Question,
                                            platform::MessageButtons::YesNo) == platform::MessageAnswer::Yes;
    AddFolderFiles(folder, deep);
}

// The names are copied out before the refresh, since RefreshFileList deletes the selected items.
void ZelDlgSelectFile::OnRemoveSelected()
{
    QStringList names;
    for (QTreeWidgetItem* item : ui_->c1053->selectedItems())
        names.append(item->text(0));
    launcher::RemoveByFileName(m_arrFiles, names);
    RefreshFileList();
}

void ZelDlgSelectFile::OnRemoveAll()
{
    m_arrFiles.clear();
    RefreshFileList();
}

void ZelDlgSelectFile::OnTargetFolder()
{
    const QString folder =
        launcher::dialogServices().chooseFolder(this, QStringLiteral("Pfad für Konvertierte Dateien auswählen."));
    if (folder.isEmpty())
        return;
    m_strTargetFolder = folder;
    ui_->c1047->setText(folder);
}

// The rows hold name and folder separately, so the full path is looked up again in m_arrFiles: the
// first entry whose file name equals that of the first selected row, ignoring case. Without a
// selection the path stays empty and is passed on like that.
void ZelDlgSelectFile::OnViewer()
{
    QString path;
    const QList<QTreeWidgetItem*> selected = ui_->c1053->selectedItems();
    if (!selected.isEmpty()) {
        const QString name = selected.first()->text(0);
        for (const QString& file : std::as_const(m_arrFiles))
            if (platform::fileNameOf(file).compare(name, Qt::CaseInsensitive) == 0) {
                path = file;
                break;
            }
    }
    const StartupValues& values = startupValues();
    const launcher::ViewerProgram viewer = launcher::FindViewerProgram(
        {values.viewerChoice, values.acadViewerProgram, values.gradexViewerProgram});
    launcher::StartViewerOnFile(viewer, path, QString::fromUtf8("Bitte schließen Sie die Input-Datei (1)!"));
}

// The field is read once more and checked before anything is stored. Outside a batch run a refused
// folder leaves the dialog open for correction.
void ZelDlgSelectFile::OnOK()
{
    m_strTargetFolder = ui_->c1047->text();
    const QString error = launcher::TargetFolderError(m_strTargetFolder);
    if (!error.isEmpty()) {
        // Nobody could correct the folder in a batch run: the selection ends as cancelled
        // instead of waiting for ever, and the message names the folder refused.
        if (startupValues().batch) {
            platform::showMessage(error + u'\n' + m_strTargetFolder);
            reject();
            return;
        }
        platform::showMessage(error);
        return;
    }
    // Format changes live in m_switches until this point, so closing the dialog by cancel does not
    // write them to the program options.
    launcher::WriteInitPath(m_strTargetFolder);
    launcher::StoreProgramWideValues(m_switches, settings::programOptions());
    accept();
}
