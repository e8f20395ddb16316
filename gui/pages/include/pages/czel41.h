#pragma once
// CZel41 " Text&stile": all texts onto STANDARD or one chosen style, the fonts of all text
// styles replaced by one font file, big fonts replaced by one file or removed. The hidden DIN
// and text-to-geometry groups pass their values through.
#include <QStringList>

#include <memory>

#include "pages/tool_page.h"

struct SConversionSettings;
namespace Ui {
class CZel41;
}

class CZel41 : public ToolPage {
    Q_OBJECT
public:
    explicit CZel41(QWidget* parent = nullptr);
    ~CZel41() override;

    // [IDC_TGK41_11] 0x01 STANDARD, _12 0x02 chosen style, _21 0x04 font, _31 0x08 big font,
    // _32 0x10 remove big fonts.
    quint8 m_nTGK41 = 0;
    // [IDC_EBK41_2] font file, [IDC_EBK41_3] big-font file, [IDC_CL1K41_1] the chosen style.
    QString m_strEBK41_2, m_strEBK41_3, m_strCL1K41_1;
    // The style names the sheet hands in (analysis, then prototype names not among them).
    QStringList m_arrStyles;
    // A copy of the page-31 word; the page edits bit 0x100 ([IDC_TGK31_9]) only.
    quint16 m_wTGK31 = 0;
    // The hidden DIN group: [IDC_CL1K31_9] unit, [IDC_CL1K31_10] plot height, [IDC_TGK31_10].
    QString m_strCL1K31_9, m_strCL1K31_10, m_strTGK31_10;

    // In: the byte, the texts, the page-31 word and the example kind. Back: the byte, the texts
    // and bit 0x100 of the page-31 word.
    void CopyFrom(const SConversionSettings& settings);
    void CopyTo(SConversionSettings& settings) const;

    void onOK() override;

protected:
    void initControls() override;

private:
    void chooseFont(const char* field, QString* member);

    std::unique_ptr<Ui::CZel41> ui;
};
