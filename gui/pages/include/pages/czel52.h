#pragma once
// CZel52 "Layer 2": removing the objects of frozen, non-plotting and switched-off layers, and
// purging unused layers; two buttons show the frozen and switched-off layers.
#include <QStringList>

#include <memory>

#include "pages/tool_page.h"

struct SConversionSettings;
namespace Ui {
class CZel52;
}

class CZel52 : public ToolPage {
    Q_OBJECT
public:
    explicit CZel52(QWidget* parent = nullptr);
    ~CZel52() override;

    // [IDC_TGK52_1..4] in bits 0..3; bits 4..7 pass through.
    quint8 m_nTGK52 = 0;
    // [IDC_CL1K52_1]: the chosen layer (its combo box is hidden).
    QString m_strCL1K52_1;
    // Copies of the analysis lists: defined ("mar.1"), locked ("mar.35"), frozen ("mar.34")
    // and switched-off ("mar.36") layers.
    QStringList m_arrDefinedLayers, m_arrLockedLayers, m_arrFrozenLayers, m_arrOffLayers;

    void CopyFrom(const SConversionSettings& settings);
    void CopyTo(SConversionSettings& settings) const;

protected:
    void initControls() override;

private:
    std::unique_ptr<Ui::CZel52> ui;
};
