#pragma once
// CZel37 "Skalierungen": new polyline widths and object heights, or all of them set to 0.0.
// The sheet builds and fills it but never shows it.
#include <QStringList>

#include <memory>

#include "pages/tool_page.h"

struct SConversionSettings;
namespace Ui {
class CZel37;
}

class CZel37 : public ToolPage {
    Q_OBJECT
public:
    explicit CZel37(QWidget* parent = nullptr);
    ~CZel37() override;

    // [IDC_TGK37_11] 0x01, _12 0x02, _21 0x04, _22 0x08, _13 0x10, _23 0x20.
    quint8 m_nTGK37 = 0;
    // [IDC_EBK37_11], [IDC_EBK37_12], [IDC_EBK37_21], [IDC_EBK37_22].
    QString m_strEBK37_11, m_strEBK37_12, m_strEBK37_21, m_strEBK37_22;
    // The used polyline widths and object heights of the last analysis.
    QStringList m_arrWidths;
    QStringList m_arrHeights;

    void CopyFrom(const SConversionSettings& settings);
    void CopyTo(SConversionSettings& settings) const;

protected:
    void initControls() override;

private:
    void switchValue(quint8 bit, const char* box, const char* field, quint8 zeroBit, const char* zeroBox);
    void switchZero(quint8 bit, const char* box, quint8 valueBits, const char* first, const char* second,
                    const char* firstField, const char* secondField);

    std::unique_ptr<Ui::CZel37> ui;
};
