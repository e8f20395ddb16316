#pragma once
// CZel31 "Layer 1": moves all objects of eight kinds onto a named layer, one layer per kind.
#include <QStringList>

#include <memory>

#include "pages/tool_page.h"

struct SConversionSettings;
namespace Ui {
class CZel31;
}

class CZel31 : public ToolPage {
    Q_OBJECT
public:
    explicit CZel31(QWidget* parent = nullptr);
    ~CZel31() override;

    // [IDC_TGK31_1..8] in bits 0x01..0x80; bit 0x100 ([IDC_TGK31_9]) belongs to CZel41.
    quint16 m_wTGK31 = 0;
    // [IDC_CL1K31_1..8]: the layer of each line.
    QString m_strCL1K31[8];
    // The layer names of the last analysis and of the last prototype analysis.
    QStringList m_arrLayers;
    QStringList m_arrPrototypeLayers;

    // The sheet's copy: in the whole word, the eight names and the example kind; back all but
    // bit 0x100 and the names.
    void CopyFrom(const SConversionSettings& settings);
    void CopyTo(SConversionSettings& settings) const;

protected:
    void initControls() override;

private:
    std::unique_ptr<Ui::CZel31> ui;
};
