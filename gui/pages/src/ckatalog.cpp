// The folder selection dialog: walks the folders of the file system from a starting folder, with
// the file-system roots and mount points in place of drives.
#include "pages/ckatalog.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include "helpers/gui_helpers.h"
#include "widgets/control_ids.h"
#include "platform/messages.h"
#include "platform/paths.h"
#include "ui_ckatalog.h"

namespace pages {

namespace {

// The blanks are part of the row: without its brackets it reads " .. ", a form FolderAfterRow
// accepts for going up.
const QString kUpRow = QStringLiteral("[ .. ]");

bool EndsWithSeparator(const QString& folder)
{
    return folder.endsWith(u'/') || folder.endsWith(u'\\');
}

bool IsRoot(const QString& folder)
{
    // cleanPath folds other spellings of the root first, so "//" and "/usr/.." count as root as
    // well.
    return QDir::cleanPath(folder) == QStringLiteral("/");
}

}  // namespace

bool ListFolderEntries(const QString& mask, const QString& folder, QStringList& entries, int flags)
{
    entries.clear();
    QString path = folder;
    if (!EndsWithSeparator(path))
        path += platform::kSeparator;
    QDir dir(path);
    // A missing or unreadable folder gives an empty list, without even the row for going up, and
    // the result is still true.
    if (!dir.exists() || !dir.isReadable())
        return true;
    const bool foldersOnly = (flags & kListFoldersOnly) != 0;
    // The root has no parent, so it gets no row for going up.
    if (foldersOnly && !IsRoot(path))
        entries.append(kUpRow);
    QDir::Filters filter = QDir::Dirs | QDir::NoDotAndDotDot;
    if (!foldersOnly)
        filter |= QDir::Files;
    // "*.*" stands for everything here. Passed on as a wildcard it would drop names without a dot,
    // such as "bin". Other masks apply to folder names as well as to files.
    const QStringList nameFilters =
        mask.isEmpty() || mask == QStringLiteral("*.*") ? QStringList() : QStringList{mask};
    for (const QFileInfo& entry : dir.entryInfoList(nameFilters, filter, QDir::Name)) {
        // The brackets mark a folder; OnDblclkFolderList cuts them off again.
        if (entry.isDir())
            entries.append(u'[' + entry.fileName() + u']');
        else if (!foldersOnly)
            entries.append(entry.fileName());
    }
    return true;
}

void SortFolderRows(QStringList& rows)
{
    // The blank behind the bracket sorts "[ .. ]" ahead of folders whose names begin with a letter
    // or digit.
    std::stable_sort(rows.begin(), rows.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
}

QString FolderAfterRow(const QString& folder, const QString& row)
{
    // From here on the path ends with a separator, which both the appending of a name and the way
    // up rely on.
    QString result = folder;
    if (!EndsWithSeparator(result))
        result += platform::kSeparator;
    if (row == QStringLiteral("."))
        return QStringLiteral("/");
    if (row != QStringLiteral("..") && row != QStringLiteral(" .. "))
        return result + row + platform::kSeparator;
    // Going up drops the final separator and then the last name: "/home/user/" becomes
    // "/home/user" and then "/home/". From "/" nothing is left, so the root is returned again. A
    // colon ends the loop too, which keeps a drive name.
    result.chop(1);
    while (!result.isEmpty() && !EndsWithSeparator(result) && !result.endsWith(u':'))
        result.chop(1);
    return result.isEmpty() ? QStringLiteral("/") : result;
}

QStringList FileSystemRoots()
{
    // The root is entered up front, so the list is never empty; the volume mounted there is then
    // left out as a duplicate.
    QStringList roots{QStringLiteral("/")};
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady())
            continue;
        const QString root = platform::withTrailingSeparator(volume.rootPath());
        if (!roots.contains(root))
            roots.append(root);
    }
    std::sort(roots.begin(), roots.end());
    return roots;
}

int RootIndexOfFolder(const QStringList& roots, const QString& folder)
{
    // The longest root that begins the path wins: with "/", "/mnt/" and "/mnt/data/", the folder
    // "/mnt/data/x" gives index 2. The trailing separators keep "/mnt/" from matching "/mntx". If
    // no root fits, the result is -1.
    const QString path = platform::withTrailingSeparator(folder);
    int best = -1;
    for (int i = 0; i < roots.size(); ++i)
        if (path.startsWith(roots.at(i)) && (best < 0 || roots.at(i).size() > roots.at(best).size()))
            best = i;
    return best;
}

}  // namespace pages

Ckatalog::Ckatalog(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::Ckatalog>())
{
    ui->setupUi(this);
    widgets::ApplyControlIds(this);
    ui->IDOK->setDefault(true);
    connect(ui->c1020, &QListWidget::itemDoubleClicked, this, [this] { OnDblclkFolderList(); });
    // activated is sent for a choice by the user only, so setting the index in OnInitDialog
    // doesn't start OnSelchangeDrive.
    connect(ui->c1011, &QComboBox::activated, this, [this] { OnSelchangeDrive(); });
    connect(ui->IDOK, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(ui->IDCANCEL, &QPushButton::clicked, this, &QDialog::reject);
    ui->c1028->installEventFilter(this);
}

Ckatalog::~Ckatalog() = default;

void Ckatalog::showEvent(QShowEvent* event)
{
    // Filling waits for the first show, so m_strSelectedFolder can still be set after
    // construction. The flag keeps a later show from throwing away the folder reached.
    if (!m_initialised) {
        m_initialised = true;
        OnInitDialog();
    }
    QDialog::showEvent(event);
}

bool Ckatalog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->c1028 && event->type() == QEvent::FocusOut)
        OnKillfocusFolderEdit();
    // The event is passed on in either case, so the edit field still does its own work on losing
    // the focus.
    return QDialog::eventFilter(watched, event);
}

bool Ckatalog::FillFolderList(const QString& mask, const QString& folder)
{
    ui->c1020->clear();
    QStringList rows;
    pages::ListFolderEntries(mask, folder, rows, pages::kListFoldersOnly);
    pages::SortFolderRows(rows);
    ui->c1020->addItems(rows);
    return true;
}

void Ckatalog::OnInitDialog()
{
    // A nonzero result means the folder could not be made current; the program's folder then takes
    // its place.
    if (SetCurrentFolder(m_strSelectedFolder) != 0) {
        m_strSelectedFolder = GetProgramFolder();
        SetCurrentFolder(m_strSelectedFolder);
    }
    m_strSelectedFolder = platform::withTrailingSeparator(m_strSelectedFolder);
    FillFolderList(QStringLiteral("*.*"), m_strSelectedFolder);
    m_roots = pages::FileSystemRoots();
    ui->c1011->clear();
    ui->c1011->addItems(m_roots);
    // The root box and the edit field are set from the process's current folder, so the
    // SetCurrentFolder calls above must have run.
    ui->c1011->setCurrentIndex(pages::RootIndexOfFolder(m_roots, QDir::currentPath()));
    // The folder keeps its case: the file system tells names apart by it.
    ui->c1028->setText(platform::withTrailingSeparator(QDir::currentPath()));
}

void Ckatalog::OnDblclkFolderList()
{
    QListWidgetItem* item = ui->c1020->currentItem();
    if (!item || item->text().size() < 2)
        return;
    // One character is cut at each end: "[src]" gives "src". The length test above rules out rows
    // too short to hold both brackets.
    const QString row = item->text().mid(1, item->text().size() - 2);
    const QString next = pages::FolderAfterRow(m_strSelectedFolder, row);
    // The folder is tried before anything changes, so after a refusal the member, the list and the
    // edit field still agree.
    if (SetCurrentFolder(next) != 0)
        return;
    m_strSelectedFolder = next;
    FillFolderList(QStringLiteral("*.*"), m_strSelectedFolder);
    ui->c1028->setText(m_strSelectedFolder);
}

void Ckatalog::OnSelchangeDrive()
{
    const int index = ui->c1011->currentIndex();
    if (index < 0 || index >= m_roots.size())
        return;
    // The box was filled from m_roots in the same order, so its index can be used for the list
    // directly.
    m_strSelectedFolder = m_roots.at(index);
    FillFolderList(QStringLiteral("*.*"), m_strSelectedFolder);
    ui->c1028->setText(m_strSelectedFolder);
}

void Ckatalog::OnKillfocusFolderEdit()
{
    const QString text = ui->c1028->text();
    // An empty field passes without a message and leaves the selected folder as it was.
    if (text.isEmpty())
        return;
    if (!QFileInfo::exists(text)) {
        platform::showMessage(QStringLiteral("Pfade nicht gefunden(13) - "), QString(),
                              platform::MessageIcon::None, platform::MessageButtons::Ok);
        ui->c1028->setFocus();
        ui->c1028->selectAll();
        return;
    }
    m_strSelectedFolder = text;
}

void Ckatalog::OnOK()
{
    // The edit field decides the result, which is why the double click and the root choice both
    // write their folder into it.
    m_strSelectedFolder = ui->c1028->text();
    accept();
}
