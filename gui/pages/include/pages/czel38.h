#pragma once
// CZel38 "3D-Kreise": removes the tilt of circles and arcs to the X,Y plane.
#include <memory>

#include "pages/tool_page.h"

struct SConversionSettings;
namespace Ui {
class CZel38;
}

class CZel38 : public ToolPage {
    Q_OBJECT
public:
    explicit CZel38(QWidget* parent = nullptr);
    ~CZel38() override;

    // A copy of the page-53 byte; the page edits [IDC_TGK53_31] (0x20) only.
    quint8 m_nTGK53 = 0;

    // In: the whole byte. Back: only bit 0x20.
    void CopyFrom(const SConversionSettings& settings);
    void CopyTo(SConversionSettings& settings) const;

protected:
    void initControls() override;

private:
    std::unique_ptr<Ui::CZel38> ui;
};
