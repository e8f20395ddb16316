#pragma once
// "CAD Standard-Scripts": ready-made script steps (scaling, purge, DXF R12, slide, view point,
// zoom) of page 29. The hidden block-origin controls work on the active document directly.
#include <memory>

#include "pages/tool_page.h"
#include "settings/conversion_settings.h"
#include "settings/program_options.h"

namespace Ui { class CScript2; }

class CScript2 : public ToolPage {
    Q_OBJECT
public:
    explicit CScript2(QWidget* parent = nullptr);
    ~CScript2() override;

    quint16 m_nTGK29 = 0;     // [IDC_TGK29_11..52] bits 0..15
    quint8 m_nRDK29_3 = 0;    // view point 1..3
    QString m_strEBK29_1;     // free factor
    quint32 m_nTGK32 = 0;     // copy of the page-32 word; only [IDC_TGK32_25] (0x80) is used
    // The active document, whose configuration and "[IDC_CL1K32_1]" the page reads and writes
    // directly (the sheet sets it; without one the block-origin controls stay disabled).
    SConversionSettings* m_pDocument = nullptr;
    settings::ProgramOptions& m_options = settings::programOptions();

    void CopyFrom(const SConversionSettings& settings);
    void CopyTo(SConversionSettings& settings) const;
    bool exchange(bool toMembers) override;

protected:
    void initControls() override;

private:
    std::unique_ptr<Ui::CScript2> ui;
    QString m_blockDepth;   // the block-origin depth when there is no document
};
