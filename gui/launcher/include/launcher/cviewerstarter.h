#pragma once
// CViewerStarter: opens drawings of the last conversion in the configured viewer (dialog 390).
// The viewer commands construct it with a mode, the selection and the target folder; with one
// drawing they take the drawings to show from it and start the viewer without the dialog,
// otherwise they show it and the user starts the viewer on a selection.
#include <QDialog>
#include <QStringList>

#include <memory>

#include "launcher/viewer_files.h"

namespace Ui {
class CViewerStarter;
}

class CViewerStarter : public QDialog {
    Q_OBJECT
public:
    // mode 1 to 5 (launcher::ViewerMode); files: the selection; targetFolder: where the
    // converted drawings are. Looks the viewer up now (its messages appear also when the dialog
    // is never shown).
    CViewerStarter(int mode, const QStringList& files, const QString& targetFolder, QWidget* parent = nullptr);
    ~CViewerStarter() override;

    // The drawings to show without the dialog.
    void CollectViewerFiles(QStringList& list) const { list = m_model.CollectViewerFiles(); }
    // Starts the viewer on the first file of a non-empty list.
    void StartViewerOnFirst(const QStringList& list) const { m_model.StartViewerOnFirst(list); }

    const launcher::ViewerFiles& model() const { return m_model; }
    int mode() const { return m_model.mode(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnInitDialog();
    void FillList();
    void OnOK();
    void OnLayerReport();
    void OnSelectionChange();

    std::unique_ptr<Ui::CViewerStarter> ui_;
    launcher::ViewerFiles m_model;
    bool initialised_ = false;
};

// The document's and the wizard's viewer commands: 32880 (mode 2), 32858 (mode 4) and 32882
// (mode 3, always the dialog) on the selection and the target folder.
void RunViewerCommand(int command, const QStringList& selection, const QString& targetFolder, QWidget* parent);
