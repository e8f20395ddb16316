#pragma once
// "&Bemaßungs-Scripts" (built by the scripts sheet, never shown): the building dimension style
// of page 28.
#include <memory>

#include "pages/tool_page.h"
#include "settings/conversion_settings.h"

namespace Ui { class CScript1; }

class CScript1 : public ToolPage {
    Q_OBJECT
public:
    explicit CScript1(QWidget* parent = nullptr);
    ~CScript1() override;

    quint8 m_nTGK28 = 0;     // 0 none, 1 building style, 2 user style
    quint8 m_nRDK28_1 = 0;   // drawing unit 1 mm, 2 cm, 3 m
    quint8 m_nRDK28_2 = 0;   // millimetre method 1..3
    quint8 m_nRDK28_3 = 0;   // building style variant 1..2
    QString m_strCL1K28_1;   // drawing scale
    QString m_strCL1K28_2;   // dimension text height
    QString m_strCL1K28_3;   // user dimension style
    QString m_strEBK28_1;    // number text
    QStringList m_arrUserStyles;  // the analysis list of user dimension styles

    void CopyFrom(const SConversionSettings& settings);
    void CopyTo(SConversionSettings& settings) const;

protected:
    void initControls() override;

private:
    void enableBuildingStyle(bool on);

    std::unique_ptr<Ui::CScript1> ui;
};
