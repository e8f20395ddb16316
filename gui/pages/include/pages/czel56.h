#pragma once
// CZel56 "&Objekte entfernen": removing whole kinds of objects; OLE objects through a
// program-wide option that changes at the click.
#include <memory>

#include "pages/tool_page.h"

struct SConversionSettings;
namespace Ui {
class CZel56;
}

class CZel56 : public ToolPage {
    Q_OBJECT
public:
    explicit CZel56(QWidget* parent = nullptr);
    ~CZel56() override;

    // [IDC_TGK56_1..11] in bits 0..10; bit 9 (CZel34's) and bits 11..15 pass through.
    quint16 m_wTGK56 = 0;

    void CopyFrom(const SConversionSettings& settings);
    void CopyTo(SConversionSettings& settings) const;

protected:
    void initControls() override;

private:
    std::unique_ptr<Ui::CZel56> ui;
};
