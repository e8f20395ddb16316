#pragma once
// CZel34 "Blockeigenschaften": blocks at the origin, Z factor equal to X, running numbers for
// block and layer names, single inserts instead of multiple inserts.
#include <memory>

#include "pages/tool_page.h"

struct SConversionSettings;
namespace Ui {
class CZel34;
}

class CZel34 : public ToolPage {
    Q_OBJECT
public:
    explicit CZel34(QWidget* parent = nullptr);
    ~CZel34() override;

    // Copies of the page-53 byte, the page-56 word and the page-32 word.
    quint8 m_nTGK53 = 0;
    quint16 m_wTGK56 = 0;
    quint16 m_wTGK32 = 0;

    // In: the three words and the example kind. Back: page-32 bits 0x01 and 0x20, page-56 bit
    // 0x200, page-53 bits 0x08, 0x10 and 0x20 (0x20 as received).
    void CopyFrom(const SConversionSettings& settings);
    void CopyTo(SConversionSettings& settings) const;

protected:
    void initControls() override;

private:
    std::unique_ptr<Ui::CZel34> ui;
};
