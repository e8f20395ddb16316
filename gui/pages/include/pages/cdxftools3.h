#pragma once
#include <memory>

#include "pages/tool_page.h"
#include "settings/conversion_settings.h"

namespace Ui { class CDXFTools3; }

// "&Konturen schließen": close line contours within dX and dY.
class CDXFTools3 : public ToolPage {
    Q_OBJECT
public:
    explicit CDXFTools3(QWidget* parent = nullptr);
    ~CDXFTools3() override;

    quint8 m_nTGK97 = 0;   // 0 or 1
    QString m_strEBK97_1;  // dX
    QString m_strEBK97_2;  // dY

    void CopyFrom(const SConversionSettings& settings);
    void CopyTo(SConversionSettings& settings) const;

protected:
    void initControls() override;

private:
    std::unique_ptr<Ui::CDXFTools3> ui;
};
