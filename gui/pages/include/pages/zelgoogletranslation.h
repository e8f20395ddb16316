#pragma once
// The translation settings: automatic translation, source and target language, an additional
// translation file and the user's own service account. The dialog reads the program-wide
// "[2012-" options when it opens and writes them only on OK. The service key never enters an
// option: it is kept in the user's secret store, and the key field shows only whether one is
// stored (typing a new key and pressing OK replaces it).
#include <QDialog>

#include <memory>

#include "pages/language_table.h"
#include "settings/program_options.h"

namespace Ui { class ZelGoogleTranslation; }

namespace pages {

// The web page of the translation videos.
inline constexpr char kTranslationVideoPage[] = "https://www.norvane.de/ger-videos-norvane-translation.php";

// A chosen path with a doubled backslash right after the drive letter and colon loses one.
QString FixChosenTranslationPath(const QString& path);

// The three counter fields: count "%d", limit "%d  Mio." (whole millions above 1,000,000, else
// "%d."), share "%d%s" with the whole percent and "%".
struct TranslationCounterTexts {
    QString count;
    QString limit;
    QString share;
};
TranslationCounterTexts TranslationCounters(int count, int limit);

}  // namespace pages

class ZelGoogleTranslation : public QDialog {
    Q_OBJECT
public:
    explicit ZelGoogleTranslation(QWidget* parent = nullptr,
                                  settings::ProgramOptions& options = settings::programOptions());
    ~ZelGoogleTranslation() override;

    bool m_bTranslationActive = false;
    QString m_strSource;
    QString m_strTarget;
    bool m_bExtraFile = false;
    QString m_strExtraFile;
    bool m_bManual = false;
    QString m_strManualFile;
    bool m_bManualRead = false;
    bool m_bManualWrite = false;
    bool m_bGoogleKey = false;
    int m_iCount = 0;
    int m_iLimit = 0;
    QList<pages::LANGTRAN> m_languages;

    void OnInitDialog();
    void RefreshControls();
    void OnClickedOk();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnSelchangeLanguage(bool source);
    void OnChooseFile(bool manual);
    void showKeyState();

    settings::ProgramOptions& m_options;
    std::unique_ptr<Ui::ZelGoogleTranslation> ui;
    bool m_initialised = false;
};
