#pragma once
// "Script-Konfiguration": for which CAD program the generated scripts are made and which
// program runs them (page 27). The five visible kind boxes behave as one choice.
#include <memory>

#include "pages/tool_page.h"
#include "settings/conversion_settings.h"

namespace Ui { class CZelAnalyse03; }

class CZelAnalyse03 : public ToolPage {
    Q_OBJECT
public:
    explicit CZelAnalyse03(QWidget* parent = nullptr);
    ~CZelAnalyse03() override;

    // 0 none, 1 AutoCAD 2004-2016, 2 Gradex, 3 AutoCAD 2017-2019, 4 AutoCAD 2002 (or AutoCAD 12
    // with bit 4 off), 5 AutoCAD 2000 (kept in the settings only as [IDC_TGK27_2]).
    quint8 m_nKind = 0;
    QString m_strEBK27_1;   // CAD program
    QString m_strEBK27_2;   // drawings open at once, "10" when empty
    quint8 m_nTGK27 = 0;    // [IDC_TGK27_1..5] bits 0..4

    void CopyFrom(const SConversionSettings& settings);
    void CopyTo(SConversionSettings& settings) const;

    // 1 looks for the Gradex editor, 2 for AutoCAD; a found program becomes the CAD program.
    void FindScriptCadProgram(int kind);
    void UpdateCadCallControls();
    void onOK() override;

protected:
    void initControls() override;

private:
    void OnKindBox(int control);

    std::unique_ptr<Ui::CZelAnalyse03> ui;
};
