#pragma once
// CZel44 " &Texte 1": scaling text widths and heights, shifting texts along and across their
// direction, aligning insertion points, over- and underlined texts, umlauts; two program-wide
// options (italic texts upright, text widths 1.0) change at the click.
#include <memory>

#include "pages/tool_page.h"

struct SConversionSettings;
namespace Ui {
class CZel44;
}

class CZel44 : public ToolPage {
    Q_OBJECT
public:
    explicit CZel44(QWidget* parent = nullptr);
    ~CZel44() override;

    // [IDC_TGK44_11/12/21/22/31..35] in bits 0..8; bits 9..15 pass through.
    quint16 m_wTGK44 = 0;
    // [IDC_EBK44_11/12/21/22]: width factor, height factor, shift along, shift across.
    QString m_strEBK44_11, m_strEBK44_12, m_strEBK44_21, m_strEBK44_22;
    // [IDC_RDK44_1/2]: 1 percent of the text height, 2 drawing units.
    quint8 m_nRDK44 = 0;

    void CopyFrom(const SConversionSettings& settings);
    void CopyTo(SConversionSettings& settings) const;

protected:
    void initControls() override;

private:
    void enableUnit();
    void showProgramOptions();

    std::unique_ptr<Ui::CZel44> ui;
};
