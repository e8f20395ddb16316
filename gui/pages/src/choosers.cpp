#include "pages/choosers.h"

#include <QDir>
#include <QFileDialog>

namespace pages {

namespace {

class QtChooser : public Chooser {
public:
    std::optional<QString> choose(QWidget* parent, const ChoiceRequest& request) override
    {
        const QString start = request.startFolder.isEmpty() ? QDir::currentPath() : request.startFolder;
        if (request.kind == ChoiceKind::Folder) {
            const QString title = request.title.isEmpty() ? QStringLiteral("Open") : request.title;
            const QString folder = QFileDialog::getExistingDirectory(parent, title, start);
            if (folder.isNull())
                return std::nullopt;
            return folder;
        }
        QFileDialog dialog(parent, request.title, start, request.filter);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        if (!request.defaultExtension.isEmpty())
            dialog.setDefaultSuffix(request.defaultExtension);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return dialog.selectedFiles().constFirst();
    }
};

std::shared_ptr<Chooser>& installed()
{
    static std::shared_ptr<Chooser> current = std::make_shared<QtChooser>();
    return current;
}

}  // namespace

Chooser& chooser() { return *installed(); }

std::shared_ptr<Chooser> installChooser(std::shared_ptr<Chooser> replacement)
{
    std::shared_ptr<Chooser> previous = installed();
    installed() = replacement ? std::move(replacement) : std::make_shared<QtChooser>();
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
    requests_.push_back(request);
    if (answers_.empty())
        return std::nullopt;
    std::optional<QString> result;
    result.swap(answers_.front());
    answers_.pop_front();
    return result;
}

}  // namespace pages
