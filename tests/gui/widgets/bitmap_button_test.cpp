#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEnterEvent>
#include <QPixmap>

#include "widgets/bitmap_button.h"

namespace {

QPixmap filled(Qt::GlobalColor colour)
{
    QPixmap pixmap(20, 10);
    pixmap.fill(colour);
    return pixmap;
}

TEST(BitmapButton, ScaleWithinATenthIsDrawnUnscaled)
{
    CMouseOverBitmapButton button;
    button.SetBitmaps(filled(Qt::red), filled(Qt::green), filled(Qt::blue), filled(Qt::gray));
    button.m_dScaleX = button.m_dScaleY = 1.05;
    EXPECT_FALSE(button.isScaled());
    button.m_dScaleX = button.m_dScaleY = 1.1;
    EXPECT_TRUE(button.isScaled());
    button.m_dScaleX = 1.5;
    button.m_dScaleY = 2.0;
    button.SizeToBitmap();
    EXPECT_EQ(button.size(), QSize(30, 20));
}

TEST(BitmapButton, PicturesByStateAndHover)
{
    CMouseOverBitmapButton button;
    const QPixmap normal = filled(Qt::red), selected = filled(Qt::green), disabled = filled(Qt::gray);
    button.SetBitmaps(normal, selected, QPixmap(), disabled);
    EXPECT_EQ(button.currentBitmap().cacheKey(), normal.cacheKey());
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QCoreApplication::sendEvent(&button, &enter);
    EXPECT_TRUE(button.m_bHover);
    EXPECT_EQ(button.currentBitmap().cacheKey(), selected.cacheKey());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&button, &leave);
    EXPECT_FALSE(button.m_bHover);
    button.setEnabled(false);
    EXPECT_EQ(button.currentBitmap().cacheKey(), disabled.cacheKey());
}

}  // namespace
