#pragma once
// CMavrin01View: the main window's only view. It shows a tiled background and the program's
// picture in the top-left corner; all work happens in the wizard and its dialogs.
#include <QPixmap>
#include <QWidget>

class CMavrin01View : public QWidget {
    Q_OBJECT
public:
    explicit CMavrin01View(QWidget* parent = nullptr);

    static constexpr int kTileSize = 29;

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    QPixmap tile_;
    QPixmap picture_;
};

// The tile and the picture, drawn here (the program carries no bitmaps of its own yet).
QPixmap MakeViewTile();
QPixmap MakeViewPicture();
