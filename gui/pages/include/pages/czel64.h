#pragma once
// CZel64 "Polylinien und Schraffuren  ": exploding hatches, cleaning 2D polylines of small
// segments.
#include <memory>

#include "pages/tool_page.h"

struct SConversionSettings;
namespace Ui {
class CZel64;
}

class CZel64 : public ToolPage {
    Q_OBJECT
public:
    explicit CZel64(QWidget* parent = nullptr);
    ~CZel64() override;

    // [IDC_TGK64_1] bit 0, [IDC_TGK64_2] bit 1; bits 2..7 pass through.
    quint8 m_nTGK64 = 0;
    // [IDC_RDK64_1/2]: 1 " kleiner oder gleich ", 2 " gleich ".
    quint8 m_nRDK64 = 0;
    // [IDC_EBK64_1] subdivisions, [IDC_EBK64_2] smallest segment, [IDC_EBK64_3] most vertices.
    QString m_strEBK64_1, m_strEBK64_2, m_strEBK64_3;

    void CopyFrom(const SConversionSettings& settings);
    void CopyTo(SConversionSettings& settings) const;

protected:
    void initControls() override;

private:
    std::unique_ptr<Ui::CZel64> ui;
};
