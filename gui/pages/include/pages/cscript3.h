#pragma once
// "CAD Anwender-Scripts": the user's own script files run when a drawing is opened and at the
// end, and a prototype drawing (page 30): six pairs of a switch and a path.
#include <array>
#include <memory>

#include "pages/tool_page.h"
#include "settings/conversion_settings.h"

namespace Ui { class CScript3; }

class CScript3 : public ToolPage {
    Q_OBJECT
public:
    explicit CScript3(QWidget* parent = nullptr);
    ~CScript3() override;

    quint8 m_nTGK30 = 0;   // [IDC_TGK30_11, _12, _13, _21, _22, _23] bits 0..5
    // [IDC_EBK30_11], _12, _13, _21, _22, _23, in bit order.
    std::array<QString, 6> m_strEBK30;
    QString m_strEBK27_2;  // starting folder of the script choices when a path is empty

    void CopyFrom(const SConversionSettings& settings);
    void CopyTo(SConversionSettings& settings) const;

protected:
    void initControls() override;

private:
    void OnChooseFile(int pair);

    std::unique_ptr<Ui::CScript3> ui;
};
