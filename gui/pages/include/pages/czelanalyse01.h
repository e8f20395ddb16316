#pragma once
// "CAD Konfiguration": the user tables folder, the standard file-selection folder, the temp
// folder, and the viewer of converted drawings with the AutoCAD and Gradex programs (the
// configuration keys of page 25).
#include <memory>

#include "pages/tool_page.h"
#include "settings/conversion_settings.h"

namespace Ui { class CZelAnalyse01; }

class CZelAnalyse01 : public ToolPage {
    Q_OBJECT
public:
    explicit CZelAnalyse01(QWidget* parent = nullptr);
    ~CZelAnalyse01() override;

    quint8 m_nTGK25 = 0;     // [IDC_TGK25_1..3] bits 0..2 (their boxes are hidden)
    QString m_strEBK25_1;    // user conversion tables folder
    QString m_strEBK25_2;    // standard file-selection folder
    QString m_strEBK25_3;    // temp folder
    QString m_strEBK25_4;    // AutoCAD viewer program
    QString m_strEBK25_5;    // Gradex viewer program
    quint8 m_nRDK25 = 0;     // viewer: 1 built-in, 2 AutoCAD, 3 Gradex

    void CopyFrom(const SConversionSettings& settings);
    void CopyTo(SConversionSettings& settings) const;

    void onOK() override;

protected:
    void initControls() override;

private:
    void OnChooseFolder(int field, const QString& title);
    void OnKillfocusPath(int field);
    void OnViewer(quint8 kind);
    void OnChooseViewer(bool autoCad);
    QString* memberOf(int field);

    std::unique_ptr<Ui::CZelAnalyse01> ui;
};
