#pragma once
// CMainFrame: the main window with menu 128, the status bar and the view. It never stays smaller
// than 660 x 530; the menu and Ctrl+Q are its only command sources.
#include <QMainWindow>

class CMavrin01App;
class CMavrin01Doc;
class CMavrin01View;
class QLabel;

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    CMainFrame(CMavrin01App* app, CMavrin01Doc* document);

    // Routes a command: the application's (exit, wizard), then the document's.
    Q_INVOKABLE void OnCommand(int command);

    // The Caps Lock and Num Lock indicators show "CAP" and "NUM" while the key is on.
    void UpdateIndicators();

    static constexpr int kMinWidth = 660;
    static constexpr int kMinHeight = 530;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PreCreateWindow();
    void OnCreate();
    void updateTitle();

    CMavrin01App* app_;
    CMavrin01Doc* document_;
    CMavrin01View* view_ = nullptr;
};
