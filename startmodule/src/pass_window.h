#pragma once
// The one progress window of a conversion pass that is not a batch run: the drawing n of N with
// its name, the current step, a bar over the pass's drawings, and a Cancel button that writes
// the pass's cancel marker (every worker stops; what is converted stays listed). The workers
// show no windows of their own.
#include "parallel_pass.h"

#include <QString>
#include <QStringList>

#include <memory>

class QDialog;
class QLabel;
class QProgressBar;
class QPushButton;

namespace relay {

// The window's object name and the object names of its parts, for tests.
inline constexpr char kPassWindowName[] = "NorvanePassWindow";

class PassWindow : public PassObserver {
public:
    // targetKind, targetVersion: the map's target (0 DWG, else DXF).
    PassWindow(const QString& workFolder, const QStringList& drawings, int targetKind, int targetVersion);
    ~PassWindow() override;

    void started(int index) override;
    void finished(int done) override;
    void idle() override;
    // A step of the pass besides the drawings (the AutoCAD scripts).
    void step(const QString& text);

private:
    void cancel();

    QString m_work;
    const QStringList& m_drawings;
    QString m_target;
    std::unique_ptr<QDialog> m_dialog;
    QLabel* m_drawing = nullptr;
    QLabel* m_step = nullptr;
    QProgressBar* m_bar = nullptr;
    QPushButton* m_cancel = nullptr;
};

}  // namespace relay
