#include "app/main_frame.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>

#include "app/app.h"
#include "app/document.h"
#include "app/view.h"

namespace {

// Menu 128: popup, item, command.
struct MenuItem {
    const char* popup;
    const char* item;
    int command;
    const char* shortcut;
};
constexpr MenuItem kMenu[] = {
    {"&Beenden  ", "&Ende", 32893, "Ctrl+Q"},
    {"  Konvertierung  ", "Konvertierungs-Assistenten Starten", 32855, nullptr},
    {"  Einstellungen  ", "&Konfiguration", 32813, nullptr},
    {"  Hilfe und Videos  ", "Handbuch", 32876, nullptr},
    {"  Hilfe und Videos  ", "Video Trainig", 32901, nullptr},
    {"  Hilfe und Videos  ", "&Lizenzbedingungen", 32897, nullptr},
};
// Commands with no handler: shown disabled.
constexpr int kNoHandler = 32901;
// The class library's exit command.
constexpr int kAppExit = 57665;

}  // namespace

CMainFrame::CMainFrame(CMavrin01App* app, CMavrin01Doc* document) : app_(app), document_(document)
{
    PreCreateWindow();
    OnCreate();
}

void CMainFrame::PreCreateWindow()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, kMinWidth, kMinHeight);
    const int width = area.width() >= kMinWidth ? kMinWidth : area.width();
    const int height = area.height() >= kMinHeight ? kMinHeight : area.height();
    const int left = area.width() >= kMinWidth ? (area.width() - kMinWidth) / 2 : 0;
    const int top = area.height() >= kMinHeight ? (area.height() - kMinHeight) / 2 : 0;
    setGeometry(left, top, width, height);
    // The frame never stays smaller than its minimum size.
    setMinimumSize(kMinWidth, kMinHeight);
    setWindowTitle(QString::fromUtf8("Norvane 2020 Power Konverter für Windows"));
}

void CMainFrame::OnCreate()
{
    QMenu* current = nullptr;
    QString currentTitle;
    for (const MenuItem& entry : kMenu) {
        const QString title = QString::fromUtf8(entry.popup);
        if (!current || title != currentTitle) {
            current = menuBar()->addMenu(title);
            currentTitle = title;
        }
        QAction* action = current->addAction(QString::fromUtf8(entry.item));
        action->setObjectName(QString::number(entry.command));
        if (entry.shortcut)
            action->setShortcut(QKeySequence(QString::fromLatin1(entry.shortcut)));
        action->setEnabled(entry.command != kNoHandler);
        const int command = entry.command;
        connect(action, &QAction::triggered, this, [this, command] { OnCommand(command); });
    }
    // Ctrl+Q ends the program without asking: the accelerator is bound to the exit command
    // itself, the menu item (which shows the same keys) to the confirmation.
    auto* quit = new QAction(this);
    quit->setObjectName(QString::number(kAppExit));
    quit->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
    quit->setShortcutContext(Qt::ApplicationShortcut);
    addAction(quit);
    connect(quit, &QAction::triggered, this, [this] { OnCommand(kAppExit); });
    for (QAction* action : menuBar()->findChildren<QAction*>())
        if (action->objectName() == u"32893")
            action->setShortcut(QKeySequence());

    auto* ready = new QLabel(QStringLiteral("Ready"));
    ready->setObjectName(QStringLiteral("0"));
    auto* caps = new QLabel(QStringLiteral("CAP"));
    caps->setObjectName(QStringLiteral("59137"));
    auto* num = new QLabel(QStringLiteral("NUM"));
    num->setObjectName(QStringLiteral("59138"));
    statusBar()->addWidget(ready, 1);
    statusBar()->addPermanentWidget(caps);
    statusBar()->addPermanentWidget(num);

    view_ = new CMavrin01View(this);
    setCentralWidget(view_);
    connect(document_, &CMavrin01Doc::viewsChanged, view_, qOverload<>(&QWidget::update));
    updateTitle();
}

void CMainFrame::updateTitle()
{
    const QString title = document_->Title.isEmpty() ? QStringLiteral("Unbenannt") : document_->Title;
    setWindowTitle(title + QStringLiteral(" - Norvane 2020"));
}

void CMainFrame::OnCommand(int command)
{
    switch (command) {
    case 32893: app_->OnAppExit(); return;
    case kAppExit: close(); return;
    case 32853: app_->OnOpenWizard(1); return;
    case 32854: app_->OnOpenWizard(2); return;
    case 32855: app_->OnOpenWizard(3); return;
    default: document_->OnCommand(command); return;
    }
}
