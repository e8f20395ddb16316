#pragma once
// "Netzwerk" (built by the configuration sheet, never shown): the company address, the example
// kind, the program language and two extra outputs of a DXF conversion (page 26).
#include <memory>

#include "pages/tool_page.h"
#include "settings/conversion_settings.h"

namespace Ui { class CZelAnalyse02; }

class CZelAnalyse02 : public ToolPage {
    Q_OBJECT
public:
    explicit CZelAnalyse02(QWidget* parent = nullptr);
    ~CZelAnalyse02() override;

    quint8 m_nTGK26 = 0;     // [IDC_TGK26_1..2] bits 0..1
    quint8 m_nRDK26_1 = 0;   // program language: 1 German, 2 English
    quint8 m_nRDK26_2 = 0;   // example kind: 1 building, 2 mechanical
    QString m_strEBK26_1;    // company name 1
    QString m_strEBK26_2;    // company name 2
    QString m_strEBK26_3;    // street
    QString m_strEBK26_4;    // postcode
    QString m_strEBK26_5;    // town

    void CopyFrom(const SConversionSettings& settings);
    void CopyTo(SConversionSettings& settings) const;

protected:
    void initControls() override;

private:
    std::unique_ptr<Ui::CZelAnalyse02> ui;
};
