#pragma once
// CZel54 "  &Schrottobjekte   ": removing every object outside a rectangular field.
#include <memory>

#include "pages/tool_page.h"

struct SConversionSettings;
namespace Ui {
class CZel54;
}

class CZel54 : public ToolPage {
    Q_OBJECT
public:
    explicit CZel54(QWidget* parent = nullptr);
    ~CZel54() override;

    // [IDC_TGK54] bit 0; the other bits pass through.
    quint8 m_nTGK54 = 0;
    // [IDC_EBK54_XUE/YUE/XRO/YRO]: the corners, as typed.
    QString m_strEBK54_XUE, m_strEBK54_YUE, m_strEBK54_XRO, m_strEBK54_YRO;
    // The field type of the hidden radio buttons (1 or 2); no sheet fills or reads it.
    quint8 m_nFieldType = 0;

    void CopyFrom(const SConversionSettings& settings);
    void CopyTo(SConversionSettings& settings) const;

protected:
    void initControls() override;

private:
    std::unique_ptr<Ui::CZel54> ui;
};
