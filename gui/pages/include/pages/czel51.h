#pragma once
// CZel51 "&Texte 2": removing empty texts, texts of one style or one font, and MTEXT to TEXT.
#include <QStringList>

#include <memory>

#include "pages/tool_page.h"

struct SConversionSettings;
namespace Ui {
class CZel51;
}

class CZel51 : public ToolPage {
    Q_OBJECT
public:
    explicit CZel51(QWidget* parent = nullptr);
    ~CZel51() override;

    // [IDC_TGK51_1..4] in bits 0..3; bits 4..7 pass through.
    quint8 m_nTGK51 = 0;
    // [IDC_CL1K51_1] the chosen text style, [IDC_CL1K51_2] the chosen font.
    QString m_strCL1K51_1, m_strCL1K51_2;
    // The text styles ("mar.3") and fonts ("mar.33") of the last analysis.
    QStringList m_arrStyles, m_arrFonts;

    void CopyFrom(const SConversionSettings& settings);
    void CopyTo(SConversionSettings& settings) const;

protected:
    void initControls() override;

private:
    std::unique_ptr<Ui::CZel51> ui;
};
