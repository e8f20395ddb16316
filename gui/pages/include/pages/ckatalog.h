#pragma once
// The folder selection dialog: walks the folders of the file system from a starting folder, with
// the file-system roots and mount points in place of drives.
#include <QDialog>
#include <QStringList>

#include <memory>

namespace Ui { class Ckatalog; }

namespace pages {

// Only folders are listed (the only way the dialog lists).
inline constexpr int kListFoldersOnly = 16;

// The rows of a folder: "[ .. ]" for the way up (not in the file-system root), "[name]" for each
// subfolder that is not hidden; without kListFoldersOnly, files add their plain names. A folder
// that cannot be read gives no rows. Returns true.
bool ListFolderEntries(const QString& mask, const QString& folder, QStringList& entries,
                       int flags = kListFoldersOnly);
// The rows sorted as the list shows them (without regard to case; "[ .. ]" first).
void SortFolderRows(QStringList& rows);
// The folder a double click on a row (without its brackets) leads to: "." the root, ".." or " .. "
// one level up, any other row the subfolder. Always ends in the separator.
QString FolderAfterRow(const QString& folder, const QString& row);
// "/" and the mount points of the system, sorted.
QStringList FileSystemRoots();
// The root of the list that holds the folder (the longest that is a prefix of it), or -1.
int RootIndexOfFolder(const QStringList& roots, const QString& folder);

}  // namespace pages

class Ckatalog : public QDialog {
    Q_OBJECT
public:
    explicit Ckatalog(QWidget* parent = nullptr);
    ~Ckatalog() override;

    // Set by the caller before the dialog is shown; read after OK.
    QString m_strSelectedFolder;

    // Runs once, when the dialog is first shown.
    void OnInitDialog();
    // Empties the list and fills it with the rows of the folder.
    bool FillFolderList(const QString& mask, const QString& folder);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnDblclkFolderList();
    void OnSelchangeDrive();
    void OnKillfocusFolderEdit();
    void OnOK();

    std::unique_ptr<Ui::Ckatalog> ui;
    QStringList m_roots;
    bool m_initialised = false;
};
