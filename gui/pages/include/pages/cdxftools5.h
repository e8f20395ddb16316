#pragma once
#include <memory>

#include "pages/tool_page.h"
#include "settings/conversion_settings.h"

namespace Ui { class CDXFTools5; }

// "Blockeinfügepunkt": move a block's insertion point into its geometric centre.
class CDXFTools5 : public ToolPage {
    Q_OBJECT
public:
    explicit CDXFTools5(QWidget* parent = nullptr);
    ~CDXFTools5() override;

    quint8 m_nTGK99 = 0;   // bit 0

    void CopyFrom(const SConversionSettings& settings);
    void CopyTo(SConversionSettings& settings) const;

protected:
    void initControls() override;

private:
    std::unique_ptr<Ui::CDXFTools5> ui;
};
