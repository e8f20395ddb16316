#pragma once
// Pick list of the old colour of a property row: "VONBLOCK", "VONLAYER" and the used colours of
// the analysis with their swatches; "Palette..." opens the colour picker instead.
#include <QDialog>
#include <QStringList>

#include <memory>

namespace Ui {
class COldColorList;
}
class CSelACadColor;

class COldColorList : public QDialog {
    Q_OBJECT
public:
    explicit COldColorList(QWidget* parent = nullptr);
    ~COldColorList() override;

    QStringList m_arrEntries;
    QString m_strResult;

    // The entries of the used colours (decimal texts): "VONBLOCK", "VONLAYER", the placeholder
    // when there are none, then 1..7 as names, 0 and 255 left out, other numbers as digits.
    static QStringList BuildEntries(const QStringList& usedColours);

signals:
    // The colour picker about to be shown (tests answer it).
    void pickerOpening(CSelACadColor* picker);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnPalette();

    std::unique_ptr<Ui::COldColorList> ui_;
    bool initialised_ = false;
};
