#pragma once
// CZel35 "Farben ": colour by layer everywhere, the layer colour given directly, one colour for
// all elements and layers, all colours above 7 replaced by one colour, and the seven basic
// colours. The two colours are chosen with the ACI picker or typed as numbers, and shown by
// name and as a painted swatch.
#include <QColor>
#include <QRect>

#include <memory>

#include "pages/tool_page.h"

struct SConversionSettings;
namespace Ui {
class CZel35;
}

class CZel35 : public ToolPage {
    Q_OBJECT
public:
    explicit CZel35(QWidget* parent = nullptr);
    ~CZel35() override;

    // [IDC_TGK35_11] 0x01, _12 0x02, _13 0x04, _21 0x08, _22 0x10.
    quint8 m_nTGK35 = 0;
    // [IDC_PCK35_1], [IDC_PCK35_2]: decimal colour numbers in the pickers' numbering.
    QString m_strPCK35_1, m_strPCK35_2;

    // The colour numbers and display colours derived from the texts.
    quint16 m_nColor1 = 0, m_nColor2 = 0;
    QColor m_rgbColor1, m_rgbColor2;
    QRect m_rectColor1, m_rectColor2;

    // The display colour of a colour number: the ACI colour for 0..255, white above.
    static QColor DisplayColor(int color);
    // A colour text as a number: a leading decimal integer (0 when none), held unsigned.
    static quint16 ColorFromText(const QString& text);
    // A colour field's text as a number: a leading decimal integer (0 when none); a colour name
    // is read back as its number. A number above 260, or a negative one, gives 0.
    static quint16 ColorFromFieldText(const QString& text);

    void CopyFrom(const SConversionSettings& settings);
    void CopyTo(SConversionSettings& settings) const;

protected:
    void initControls() override;
    void paintEvent(QPaintEvent* event) override;

private:
    void clickExclusive(quint8 bit, std::initializer_list<quint8> group);
    void enableColourGroups();
    void setColour(int which, quint16 color, const QString& name);
    void pickColour(int which);

    std::unique_ptr<Ui::CZel35> ui;
};
