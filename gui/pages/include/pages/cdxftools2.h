#pragma once
#include <memory>

#include "pages/tool_page.h"
#include "settings/conversion_settings.h"

namespace Ui { class CDXFTools2; }

// "&HPGL in DXF    " (never shown): method and target folder of an HPGL conversion.
class CDXFTools2 : public ToolPage {
    Q_OBJECT
public:
    explicit CDXFTools2(QWidget* parent = nullptr);
    ~CDXFTools2() override;

    quint8 m_nRDK96 = 0;       // 1 lines, 2 polylines
    QString m_strSourceName;   // HPGL source file (not stored in the settings)
    QString m_strEBK96_2;      // DXF target folder

    void CopyFrom(const SConversionSettings& settings);
    void CopyTo(SConversionSettings& settings) const;

protected:
    void initControls() override;

private:
    void OnChooseSource();
    void OnChooseTarget();

    std::unique_ptr<Ui::CDXFTools2> ui;
};
