#pragma once
// "Doppelte Elemente": the removal of equal elements lying on top of each other. The program-wide
// "[RV-DOUBLE" options change at every click (Abbrechen keeps them); the three values of page 100
// go through the sheet.
#include <memory>

#include "pages/tool_page.h"
#include "settings/conversion_settings.h"
#include "settings/program_options.h"

namespace Ui { class CDXFTools_Dup; }

class CDXFTools_Dup : public ToolPage {
    Q_OBJECT
public:
    explicit CDXFTools_Dup(QWidget* parent = nullptr);
    ~CDXFTools_Dup() override;

    qint32 m_iTGK100_1 = 0;       // duplicate switch (1542)
    qint32 m_iTGK100_2 = 0;       // clipping switch (hidden 1543)
    double m_dEBK100_1 = 0.00001; // tolerance (1544)
    settings::ProgramOptions& m_options = settings::programOptions();

    void CopyFrom(const SConversionSettings& settings);
    void CopyTo(SConversionSettings& settings) const;

    void RefreshDuplicateControls();
    // Controls to members; a tolerance that is no number keeps the page open.
    bool exchange(bool toMembers) override;
    void onOK() override;

protected:
    void initControls() override;

private:
    std::unique_ptr<Ui::CDXFTools_Dup> ui;
};
