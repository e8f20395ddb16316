#pragma once
// CZel67 "Blockattribute ": exploding blocks with attributes; the treatment of invisible
// attributes is on the page but hidden.
#include <QStringList>

#include <memory>

#include "pages/tool_page.h"

struct SConversionSettings;
namespace Ui {
class CZel67;
}

class CZel67 : public ToolPage {
    Q_OBJECT
public:
    explicit CZel67(QWidget* parent = nullptr);
    ~CZel67() override;

    // [IDC_TGK67_11] bit 0; bits 1..7 pass through.
    quint8 m_nTGK67 = 0;
    // [IDC_RDK67_21/22]: 1 delete, 2 show as text on the chosen frozen layer.
    quint8 m_nRDK67_2 = 0;
    // [IDC_CL1K67_1]: the chosen layer.
    QString m_strCL1K67_1;
    // The frozen layers of the last analysis ("mar.34").
    QStringList m_arrFrozenLayers;

    void CopyFrom(const SConversionSettings& settings);
    void CopyTo(SConversionSettings& settings) const;

protected:
    void initControls() override;

private:
    std::unique_ptr<Ui::CZel67> ui;
};
