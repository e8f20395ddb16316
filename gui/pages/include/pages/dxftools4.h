#pragma once
#include <memory>

#include "pages/tool_page.h"
#include "settings/conversion_settings.h"

namespace Ui { class DXFTools4; }

// "&Linien ausrichten" (never shown): align slightly inclined lines below an angle.
class DXFTools4 : public ToolPage {
    Q_OBJECT
public:
    explicit DXFTools4(QWidget* parent = nullptr);
    ~DXFTools4() override;

    quint8 m_nTGK98 = 0;   // 0 or 1
    QString m_strEBK98_1;  // angle in degrees

    void CopyFrom(const SConversionSettings& settings);
    void CopyTo(SConversionSettings& settings) const;

protected:
    void initControls() override;

private:
    std::unique_ptr<Ui::DXFTools4> ui;
};
