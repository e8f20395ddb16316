#pragma once
// CZel33 "Koordinaten, 3D in 2D": shifts in X, Y and Z, a common scale factor, a rotation about
// 0,0,0, moving the origin to MinX/MinY, and Z coordinates to 0.0 (a program-wide option).
#include <memory>

#include "pages/tool_page.h"

struct SConversionSettings;
namespace Ui {
class CZel33;
}

class CZel33 : public ToolPage {
    Q_OBJECT
public:
    explicit CZel33(QWidget* parent = nullptr);
    ~CZel33() override;

    // [IDC_TGK33_1..8]: X 0x01, scale 0x02, Y 0x04, rotation 0x08, Z 0x10, origin 0x20,
    // hidden Z=0 0x40, hidden projection 0x80.
    quint8 m_nTGK33 = 0;
    // [IDC_EBK33_1..6]: dX, sXYZ, dY, alpha, dZ and the hidden sixth value.
    QString m_strEBK33_1, m_strEBK33_2, m_strEBK33_3, m_strEBK33_4, m_strEBK33_5, m_strEBK33_6;

    // In and back: the whole byte and the six texts (in: also the example kind).
    void CopyFrom(const SConversionSettings& settings);
    void CopyTo(SConversionSettings& settings) const;

protected:
    void initControls() override;

private:
    void switchShift(quint8 bit, const char* box, const char* field);
    void switchValue(quint8 bit, const char* box, const char* field);

    std::unique_ptr<Ui::CZel33> ui;
};
