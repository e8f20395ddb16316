#pragma once
// CZel57 "Layouts  ": layouts into model space and into separate drawings, texts into polylines.
// The "Tools 2" sheets build and fill it but never show it.
#include <memory>

#include "pages/tool_page.h"

struct SConversionSettings;
namespace Ui {
class CZel57;
}

class CZel57 : public ToolPage {
    Q_OBJECT
public:
    explicit CZel57(QWidget* parent = nullptr);
    ~CZel57() override;

    // Byte A: [IDC_TGK57_1..3] in bits 0..2. Byte B: [IDC_TGK57_4..6] in bits 0..2.
    quint8 m_nTGK57A = 0;
    quint8 m_nTGK57B = 0;

    void CopyFrom(const SConversionSettings& settings);
    void CopyTo(SConversionSettings& settings) const;

    bool exchange(bool toMembers) override;

protected:
    void initControls() override;

private:
    // Every change ends here; the page also runs it when it opens.
    void refresh();

    std::unique_ptr<Ui::CZel57> ui;
};
