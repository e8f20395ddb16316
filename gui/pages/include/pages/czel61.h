#pragma once
// CZel61 " &Headervariable  ": which header variables a conversion changes and to which value
// (LTSCALE, EXTMIN/EXTMAX, TILEMODE, PDMODE, FILLMODE, QTEXTMODE). The menu-file choice and the
// "Standard" button are on the page but hidden.
#include <memory>

#include "pages/tool_page.h"

struct SConversionSettings;
namespace Ui {
class CZel61;
}

class CZel61 : public ToolPage {
    Q_OBJECT
public:
    explicit CZel61(QWidget* parent = nullptr);
    ~CZel61() override;

    // [IDC_TGK61_1..6] in bits 0..5; bits 6 and 7 pass through.
    quint8 m_nTGK61 = 0;
    // 1 "Aus = 0", 2 "Ein = 1": model space, solid fill, point display, quick text.
    quint8 m_nRDK61_1 = 0, m_nRDK61_2 = 0, m_nRDK61_3 = 0, m_nRDK61_4 = 0;
    // [IDC_EBK61_1] the linetype factor, [IDC_TXK61_1] the menu path.
    QString m_strEBK61_1, m_strTXK61_1;
    // A copy of [IDC_EBK27_1], the program that runs the scripts (read only).
    QString m_strEBK27_1;

    // The folder the menu chooser starts in: the drive and folder of the script program's text
    // up to its first space, without a separator at its end; the program folder when there is
    // no script program.
    static QString MenuStartFolder(const QString& scriptProgram, const QString& programFolder);

    // In: the byte, the four choices, the two texts, [IDC_EBK27_1] and the example kind. Back:
    // all of them but [IDC_EBK27_1].
    void CopyFrom(const SConversionSettings& settings);
    void CopyTo(SConversionSettings& settings) const;

protected:
    void initControls() override;

private:
    void refreshControls();
    void chooseMenu();

    std::unique_ptr<Ui::CZel61> ui;
};
