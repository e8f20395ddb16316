#pragma once
// The file and folder choosers of the pages, on the program's own dialogs (CLSList and CDirDialog
// of the GUI helpers). Like the message service, one
// chooser is installed for the program; tests install a scripted one that records each request
// and answers from a list.
#include <QString>
#include <QStringList>

#include <deque>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace pages {

enum class ChoiceKind { OpenFile, Folder };

struct ChoiceRequest {
    ChoiceKind kind = ChoiceKind::OpenFile;
    QString title;
    QString filter;            // Qt form: "Datei ( *.exe ) (*.exe);;Datei ( *.com ) (*.com)"
    QString defaultExtension;  // without the dot
    QString startFolder;       // empty: the process's current folder
};

class Chooser {
public:
    virtual ~Chooser() = default;
    // The chosen path (an existing file, or a folder), or nothing when the user cancelled.
    virtual std::optional<QString> choose(QWidget* parent, const ChoiceRequest& request) = 0;
};

// The installed chooser (the program's dialogs until one is installed).
Chooser& chooser();
// Installs a chooser (null: the program's dialogs); the previous one is returned.
std::shared_ptr<Chooser> installChooser(std::shared_ptr<Chooser> replacement);

// Convenience wrappers.
std::optional<QString> ChooseOpenFile(QWidget* parent, const QString& title, const QString& filter,
                                      const QString& defaultExtension = QString(),
                                      const QString& startFolder = QString());
std::optional<QString> ChooseFolder(QWidget* parent, const QString& title, const QString& startFolder);

// Records the requests and answers from a script; without a scripted answer it cancels.
class ScriptedChooser : public Chooser {
public:
    std::optional<QString> choose(QWidget* parent, const ChoiceRequest& request) override;
    void answer(std::optional<QString> result) { answers_.push_back(std::move(result)); }
    const std::vector<ChoiceRequest>& requests() const { return requests_; }

private:
    std::deque<std::optional<QString>> answers_;
    std::vector<ChoiceRequest> requests_;
};

}  // namespace pages
