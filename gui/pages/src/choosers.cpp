// The file and folder choosers of the pages, on the program's own dialogs (CLSList and CDirDialog
// of the GUI helpers).
#include "pages/choosers.h"

#include <QDir>
#include <QFileDialog>

#include "helpers/common_dialogs.h"

namespace pages {

namespace {

// The program's own file and folder dialogs (the GUI helpers' CLSList and CDirDialog).
class ProgramChooser : public Chooser {
public:
    std::optional<QString> choose(QWidget* parent, const ChoiceRequest& request) override
    {
        // Without a start folder the dialog opens in the process's current folder, so a caller can
        // also steer it by changing that folder beforehand.
        const QString start = request.startFolder.isEmpty() ? QDir::currentPath() : request.startFolder;
        if (request.kind == ChoiceKind::Folder) {
            CDirDialog dialog;
            dialog.m_strTitle = request.title;
            dialog.m_strSelDir = start;
            if (!dialog.BrowseForFolder())
                return std::nullopt;
            return dialog.m_strPath;
        }
        CLSList list(true, request.defaultExtension, QString(), OFN_HIDEREADONLY, QString());
        // The window flags are passed along because setParent without them would make the dialog a
        // child widget inside its parent instead of a window.
        list.dialog()->setParent(parent, list.dialog()->windowFlags());
        list.dialog()->setNameFilter(request.filter);
        list.dialog()->setDirectory(start);
        if (!request.title.isEmpty())
            list.SetTitle(request.title);
        // Results other than 1 count as cancelled and give no value, as in the folder branch.
        if (list.DoModal() != 1)
            return std::nullopt;
        return list.GetPathName();
    }
};

std::shared_ptr<Chooser>& installed()
{
    // The default is built at the first call, and the reference returned lets installChooser
    // exchange it in place.
    static std::shared_ptr<Chooser> current = std::make_shared<ProgramChooser>();
    return current;
}

}  // namespace

// The reference stays valid as long as the chooser is installed or its pointer is held elsewhere,
// so callers fetch it anew for each request.
Chooser& chooser() { return *installed(); }

std::shared_ptr<Chooser> installChooser(std::shared_ptr<Chooser> replacement)
{
    std::shared_ptr<Chooser> previous = installed();
    // A null replacement brings the program's own dialogs back. The former chooser is returned so
    // that the caller can install it again later.
    installed() = replacement ? std::move(replacement) : std::make_shared<ProgramChooser>();
    return previous;
}

std::optional<QString> ChooseOpenFile(QWidget* parent, const QString& title, const QString& filter,
                                      const QString& defaultExtension, const QString& startFolder)
{
    return chooser().choose(parent, {ChoiceKind::OpenFile, title, filter, defaultExtension, startFolder});
}

std::optional<QString> ChooseFolder(QWidget* parent, const QString& title, const QString& startFolder)
{
    return chooser().choose(parent, {ChoiceKind::Folder, title, QString(), QString(), startFolder});
}

std::optional<QString> ScriptedChooser::choose(QWidget*, const ChoiceRequest& request)
{
    // The request is recorded before the answers are looked at, so a call that finds none left is
    // recorded too.
    requests_.push_back(request);
    if (answers_.empty())
        return std::nullopt;
    // Answers are used up in order, and one that holds no value plays a cancelled dialog.
    std::optional<QString> result;
    result.swap(answers_.front());
    answers_.pop_front();
    return result;
}

}  // namespace pages
