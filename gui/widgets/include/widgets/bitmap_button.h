#pragma once
// CMouseOverBitmapButton: a picture button with normal, selected, focused and disabled pictures
// and a hover picture shown while the pointer is over it; its pictures are scaled by the
// dialog's scale factors unless both are within 0.1 of 1.
#include <QAbstractButton>
#include <QPixmap>

class CMouseOverBitmapButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit CMouseOverBitmapButton(QWidget* parent = nullptr);

    // The four pictures; the hover picture is the selected one.
    void SetBitmaps(const QPixmap& normal, const QPixmap& selected, const QPixmap& focused,
                    const QPixmap& disabled);
    // Resizes the button to the normal picture times the scale factors (cut to whole pixels).
    void SizeToBitmap();
    // The picture drawn in the current state.
    const QPixmap& currentBitmap() const;
    bool isScaled() const;

    double m_dScaleX = 1.0;
    double m_dScaleY = 1.0;
    bool m_bHover = false;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QPixmap normal_, selected_, focused_, disabled_, hover_;
};
