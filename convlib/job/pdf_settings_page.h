#pragma once
// Dialog 9002, the PDF settings page: the caller's PDF output settings edited on a modal page
// (document properties, font and layer switches, layout choice, paper with orientation and
// margins, PDF version, own font folder). Controls carry their ids as objectName ("1139" the
// paper list, "1" OK). The page converts nothing; the export copies its members back only
// when m_bConfirmed is set.
#include <QDialog>
#include <QList>
#include <QString>

#include "texts/translation.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

class ZelDlgPdfDirect : public QDialog {
public:
    struct FORMATE {
        QString strName;
        double dLong = 0.0;   // the height in portrait
        double dShort = 0.0;  // the width in portrait
    };

    explicit ZelDlgPdfDirect(QWidget* parent = nullptr);
    ~ZelDlgPdfDirect() override;

    ZelTranslation m_Translation;
    int m_nLanguage = 3;
    bool m_bConfirmed = false;
    QList<FORMATE> m_arrFormats;
    QString m_strPdfVersion, m_strTitle, m_strAuthor, m_strKeywords;
    bool m_bEmbedFonts = false, m_bOptimizeGeometry = false, m_bShxAsGeometry = false, m_bTtfAsGeometry = false;
    bool m_bZoomExtents = false, m_bPdfLayers = false, m_bOffLayers = false;
    QString m_strSubject, m_strPaper;
    bool m_bLandscape = false;
    double m_dMarginLeft = 0, m_dMarginRight = 0, m_dMarginTop = 0, m_dMarginBottom = 0;
    double m_dPaperHeight = 0, m_dPaperWidth = 0;
    QString m_strCtbPath, m_strFontFolder;
    bool m_bModelSpace = false, m_bAllLayouts = false, m_bCurrentLayout = false, m_bAllLayoutsAndModel = false;
    bool m_bStartViewer = false, m_bLineweightZero = false, m_bScaleTextWidth = false;
    QString m_strTextWidthFactor;
    bool m_bBlackWhite = false;
    QString m_strProgramFolder, m_strWorkFolder;

    // The handlers of the page (the Qt signals of the controls call them).
    void OnInitDialog();
    void SyncWithControls();
    void UpdateControlStates();
    void OnSwitchClicked(int id);
    void OnLayoutChoiceClicked(int id);
    void OnBnClickedLandscape();
    void OnBnClickedPortrait();
    void OnCbnSelchangePaper();
    void OnCbnSelchangePdfVersion();
    void OnBnClickedFontFolder();
    void OnBnClickedHelp();
    void OnStnClickedVideo();
    void OnOK();

    // OnInitDialog, then the modal loop.
    int DoModal();

    QWidget* control(int id) const;

private:
    bool* switchMember(int id);
    void showSize();
    QCheckBox* check(int id) const;
    QLineEdit* edit(int id) const;
    bool m_bInitialised = false;
};
