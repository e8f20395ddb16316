#pragma once
// CZel62 "&Objekte ersetzen": replacing 2D and 3D objects by simpler ones. Every check box is a
// program-wide option ("[RV-62-01]".."[RV-62-12]") that changes at the click.
#include <memory>

#include "pages/tool_page.h"

struct SConversionSettings;
namespace Ui {
class CZel62;
}

class CZel62 : public ToolPage {
    Q_OBJECT
public:
    explicit CZel62(QWidget* parent = nullptr);
    ~CZel62() override;

    // [IDC_TGK62_11/21/22/23]: no control shows them; they pass through.
    quint8 m_nTGK62 = 0;
    // [IDC_RDK62_11..13] and [IDC_RDK62_21/22] (hidden radio buttons).
    quint8 m_nRDK62_1 = 0, m_nRDK62_2 = 0;
    // [IDC_EBK62_1]: the distance of the hidden field.
    QString m_strEBK62_1;

    void CopyFrom(const SConversionSettings& settings);
    void CopyTo(SConversionSettings& settings) const;

    bool exchange(bool toMembers) override;

protected:
    void initControls() override;

private:
    void showOptions();

    std::unique_ptr<Ui::CZel62> ui;
};
