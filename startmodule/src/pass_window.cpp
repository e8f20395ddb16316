#include "pass_window.h"

#include "drawing_conversion.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace relay {

PassWindow::PassWindow(const QString& workFolder, const QStringList& drawings, int targetKind, int targetVersion)
    : m_work(workFolder), m_drawings(drawings),
      m_target(QStringLiteral("Konvertierung in %1 Version %2")
                   .arg(targetKind == 0 ? QStringLiteral("DWG") : QStringLiteral("DXF"))
                   .arg(targetVersion))
{
    m_dialog = std::make_unique<QDialog>();
    m_dialog->setObjectName(QLatin1StringView(kPassWindowName));
    m_dialog->setWindowTitle(QStringLiteral("DWG,DXF Version Converter"));
    // The program that called the pass waits for it; its windows take no input meanwhile.
    m_dialog->setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(m_dialog.get());
    m_drawing = new QLabel(m_dialog.get());
    m_drawing->setObjectName(QStringLiteral("drawing"));
    m_drawing->setTextFormat(Qt::PlainText);
    m_step = new QLabel(m_target, m_dialog.get());
    m_step->setObjectName(QStringLiteral("step"));
    m_bar = new QProgressBar(m_dialog.get());
    m_bar->setObjectName(QStringLiteral("progress"));
    m_bar->setRange(0, int(drawings.size()));
    m_bar->setValue(0);
    m_cancel = new QPushButton(QStringLiteral("Abbrechen"), m_dialog.get());
    m_cancel->setObjectName(QStringLiteral("cancel"));
    QObject::connect(m_cancel, &QPushButton::clicked, m_dialog.get(), [this] { cancel(); });
    layout->addWidget(m_drawing);
    layout->addWidget(m_step);
    layout->addWidget(m_bar);
    layout->addWidget(m_cancel, 0, Qt::AlignRight);
    m_dialog->setMinimumWidth(480);
    m_dialog->show();
    idle();
}

PassWindow::~PassWindow() = default;

void PassWindow::started(int index)
{
    m_drawing->setText(QStringLiteral("Zeichnung %1 von %2: %3")
                           .arg(index + 1)
                           .arg(m_drawings.size())
                           .arg(QFileInfo(m_drawings.value(index)).fileName()));
    idle();
}

void PassWindow::finished(int done)
{
    m_bar->setValue(done);
    idle();
}

void PassWindow::idle() { QCoreApplication::processEvents(); }

void PassWindow::step(const QString& text)
{
    m_step->setText(text);
    idle();
}

void PassWindow::cancel()
{
    // The pass stops as for any cancel marker: no further drawing is started.
    writeCancelMarker(m_work);
    m_cancel->setEnabled(false);
    m_step->setText(QStringLiteral("Abbruch: die laufenden Zeichnungen werden noch beendet"));
}

}  // namespace relay
