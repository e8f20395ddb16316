#pragma once
// Dialog 9001, the DWG-to-PDF dialog: works through two list files paired line by line (input
// drawings and output paths), shows the file counter and name, reads each drawing through the
// kit with the dialog as its progress meter, and writes each drawing as a PDF at its output
// path with the PDF settings the export hands over. Controls carry their ids as objectName
// ("1000" the bar, "1010" the percentage, "1026" the counter, "1027" the file name).
#include <QDialog>
#include <QString>
#include <QStringList>

#include "kit/services.h"
#include "texts/translation.h"

class QLabel;
class QProgressBar;

class ZelDlgDwgToPdf : public QDialog, public kit::HostServices, public kit::ProgressMeter {
public:
    explicit ZelDlgDwgToPdf(QWidget* parent = nullptr);
    ~ZelDlgDwgToPdf() override;

    ZelTranslation m_Translation;
    int m_nLanguage = 3;
    int m_nMeterLimit = 0, m_nMeterCount = 0, m_nMeterPercent = 0;
    QString m_strMeterPrefix, m_strProgramFolder, m_strWorkFolder;
    QStringList m_arrInputFiles, m_arrOutputFiles;
    QString m_strInputList, m_strOutputList;
    // The PDF output settings of the settings page.
    QString m_strPdfVersion, m_strTitle, m_strAuthor, m_strKeywords, m_strSubject, m_strPaper;
    bool m_bEmbedFonts = false, m_bOptimizeGeometry = false, m_bShxAsGeometry = false, m_bTtfAsGeometry = false;
    bool m_bZoomExtents = false, m_bPdfLayers = false, m_bOffLayers = false, m_bLandscape = false;
    double m_dMarginLeft = 0, m_dMarginRight = 0, m_dMarginTop = 0, m_dMarginBottom = 0;
    double m_dPaperHeight = 0, m_dPaperWidth = 0;
    QString m_strCtbPath, m_strFontFolder, m_strTextWidthFactor;
    bool m_bModelSpace = false, m_bAllLayouts = false, m_bCurrentLayout = false, m_bAllLayoutsAndModel = false;
    bool m_bLineweightZero = false, m_bScaleTextWidth = false, m_bBlackWhite = false;
    // Pairs whose PDF could not be written (drawing, reason); the export reports them.
    QStringList m_arrFailures;

    void OnInitDialog();
    void OnRunJob();
    int DoModal();

    // kit::ProgressMeter
    void setLimit(int max) override;
    void meterProgress() override;
    void stop() override;
    // kit::HostServices
    kit::ProgressMeter* progressMeter() override { return this; }

    QWidget* control(int id) const;

private:
    void writePdf(const class QString& input, const QString& output);
    QProgressBar* m_progress = nullptr;
    bool m_bRan = false;
};
