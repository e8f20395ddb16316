// CMainFrame: the main window with menu 128, the status bar and the view.
#include "app/main_frame.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>

#include "app/app.h"
#include "app/document.h"
#include "app/lock_keys.h"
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
// The status bar's lock-key indicators: object name, key and text.
struct Indicator {
    const char* id;
    LockKey key;
    const char* text;
};
constexpr Indicator kIndicators[] = {{"59137", LockKey::Caps, "CAP"}, {"59138", LockKey::Num, "NUM"}};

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
    // The menu item shows the keys beside its caption, named in the interface language.
    for (QAction* action : menuBar()->findChildren<QAction*>())
        if (action->objectName() == u"32893") {
            action->setShortcut(QKeySequence());
            action->setText(action->text() + u'\t' + quit->shortcut().toString(QKeySequence::NativeText));
        }

    auto* ready = new QLabel(QStringLiteral("Ready"));
    ready->setObjectName(QStringLiteral("0"));
    statusBar()->addWidget(ready, 1);
    // The indicators are as wide as their texts and show them only while the key is on.
    for (const Indicator& i : kIndicators) {
        auto* indicator = new QLabel;
        indicator->setObjectName(QLatin1StringView(i.id));
        indicator->setMinimumWidth(indicator->fontMetrics().horizontalAdvance(QLatin1StringView(i.text)) + 8);
        indicator->setAlignment(Qt::AlignCenter);
        statusBar()->addPermanentWidget(indicator);
    }
    UpdateIndicators();
    qApp->installEventFilter(this);

    view_ = new CMavrin01View(this);
    setCentralWidget(view_);
    connect(document_, &CMavrin01Doc::viewsChanged, view_, qOverload<>(&QWidget::update));
    updateTitle();
}

void CMainFrame::UpdateIndicators()
{
    for (const Indicator& i : kIndicators)
        if (auto* label = statusBar()->findChild<QLabel*>(QLatin1StringView(i.id)))
            label->setText(LockKeyOn(i.key).value_or(false) ? QLatin1StringView(i.text) : QLatin1StringView());
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    // The lights follow a lock key after it is released; the program may also come back to the
    // front with another state.
    if (event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_CapsLock || key == Qt::Key_NumLock)
            UpdateIndicators();
    } else if (event->type() == QEvent::ApplicationActivate) {
        UpdateIndicators();
    }
    return QMainWindow::eventFilter(watched, event);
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
