#pragma once
// The two small pictures of the PDF dialogs, drawn here (121 x 42 pixels): the product banner of
// the DWG-to-PDF dialog and the video-clip picture of the PDF settings page, and a picture label
// that reports a click.
#include <QLabel>
#include <QPixmap>

#include <functional>

QPixmap ProductBannerPicture();
QPixmap VideoClipPicture();

// A picture that calls onClick when it is clicked (a notifying static picture).
class ClickablePicture : public QLabel {
public:
    ClickablePicture(const QPixmap& picture, std::function<void()> onClick, QWidget* parent = nullptr);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> m_onClick;
};
