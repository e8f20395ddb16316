#pragma once
// The ACI colour picker: painted swatches of the basic colours, the grey steps and the
// 240-colour palette, and the special values a caller allows by mask.
#include <QDialog>
#include <QString>

#include <memory>

#include "tables/aci_swatches.h"

class QPushButton;
namespace Ui {
class CSelACadColor;
}

class CSelACadColor : public QDialog {
    Q_OBJECT
public:
    // Bits of SpecialValueMask.
    enum SpecialBits { ByLayerBit = 1, ByBlockBit = 2, LikeLayerBit = 4, LikeInsertBit = 8, OnLayerBit = 16 };

    explicit CSelACadColor(QWidget* parent = nullptr);
    ~CSelACadColor() override;

    int SelectedColor = 7;        // in: the initial colour; out: the chosen one
    int SpecialValueMask = 0;     // in: the special values offered
    QString SelectedColorName;    // out: the chosen colour's name, set on OK

    // The swatch layout as it stands (for tests that click cells).
    const AciSwatchLayout& swatchLayout() const { return layout_; }

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnInitDialog();
    void computeLayout();
    void pick(int color);
    QPushButton* specialButton(int bit) const;

    std::unique_ptr<Ui::CSelACadColor> ui_;
    AciSwatchLayout layout_;
    int position_ = -1;
    int mask_ = 0;
};
