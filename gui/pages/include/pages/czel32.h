#pragma once
// CZel32 "Blöcke, Gruppen": dimensions into DIMENSION blocks, exploding groups and blocks.
#include <memory>

#include "pages/tool_page.h"

struct SConversionSettings;
namespace Ui {
class CZel32;
}

class CZel32 : public ToolPage {
    Q_OBJECT
public:
    explicit CZel32(QWidget* parent = nullptr);
    ~CZel32() override;

    // Copies of the page-32 word ([IDC_TGK32_...]) and of the page-56 word ([IDC_TGK56_...]).
    quint16 m_wTGK32 = 0;
    quint16 m_wTGK56 = 0;

    // In: both words and the example kind. Back: the page-32 word but bits 0x01 and 0x20
    // (CZel34's), and of the page-56 word only bit 0x400.
    void CopyFrom(const SConversionSettings& settings);
    void CopyTo(SConversionSettings& settings) const;

protected:
    void initControls() override;

private:
    void enableRestrictions();

    std::unique_ptr<Ui::CZel32> ui;
};
