#pragma once
// The polyline page and the join tolerance as the page keeps it.
#include <memory>

#include "pages/tool_page.h"
#include "settings/conversion_settings.h"

namespace Ui { class CDXFTools; }

namespace pages {
// The join tolerance: the text read as a number in the C locale (0 when it is none; a decimal
// comma taken as a point) and written with five decimals.
QString NormaliseTolerance(const QString& text);
}  // namespace pages

// "Polylinien": explode polylines, join lines and arcs within a tolerance.
class CDXFTools : public ToolPage {
    Q_OBJECT
public:
    explicit CDXFTools(QWidget* parent = nullptr);
    ~CDXFTools() override;

    quint8 m_nTGK95 = 0;   // [IDC_TGK95_11, _12, _21..24] bits 0..5; bits 6 and 7 pass through
    QString m_strEBK96_1;  // join tolerance

    void CopyFrom(const SConversionSettings& settings);
    void CopyTo(SConversionSettings& settings) const;

protected:
    void initControls() override;

private:
    std::unique_ptr<Ui::CDXFTools> ui;
};
