#pragma once
// CZel36 "Linienarten": the layer's linetype for linetype by layer, or one selected linetype for
// all linetypes or all but CONTINUOUS.
#include <QStringList>

#include <memory>

#include "pages/tool_page.h"

struct SConversionSettings;
namespace Ui {
class CZel36;
}

class CZel36 : public ToolPage {
    Q_OBJECT
public:
    explicit CZel36(QWidget* parent = nullptr);
    ~CZel36() override;

    // [IDC_TGK36_1] 0x01, [IDC_TGK36_2] 0x02.
    quint8 m_nTGK36 = 0;
    // [IDC_RDK36_1..3]: 1, 2, 3; 0 none.
    quint8 m_nRDK36 = 0;
    // [IDC_CL1K36_1]: the selected linetype.
    QString m_strCL1K36_1;
    // The linetype names the sheet hands in (analysis, then prototype names not among them).
    QStringList m_arrLinetypes;

    void CopyFrom(const SConversionSettings& settings);
    void CopyTo(SConversionSettings& settings) const;

protected:
    void initControls() override;

private:
    void enableChoice(bool on);

    std::unique_ptr<Ui::CZel36> ui;
};
