#pragma once
// The extended translation settings: which layers and which kinds of elements take part. OK
// writes the program-wide "[2012-" options at once, whatever the translation dialog does after.
#include <QDialog>

#include <memory>

#include "settings/program_options.h"

namespace Ui { class ZelGoogleTranslationExtra; }

class ZelGoogleTranslationExtra : public QDialog {
    Q_OBJECT
public:
    explicit ZelGoogleTranslationExtra(QWidget* parent = nullptr,
                                       settings::ProgramOptions& options = settings::programOptions());
    ~ZelGoogleTranslationExtra() override;

    bool m_bLayerSource = false;
    QString m_strLayerSource;
    bool m_bLayerTarget = false;
    QString m_strLayerTarget;
    bool m_bHideOld = false;
    QString m_strHideOld;
    bool m_bTexte = false;
    bool m_bMTexte = false;
    bool m_bAttributes = false;
    bool m_bLayername = false;
    bool m_bUnicodeACAD = false;
    QString m_strKeywords;
    QString m_strSynonymArea;

    void OnInitDialog();
    void RefreshChecks();
    void OnClickedOk();

protected:
    void showEvent(QShowEvent* event) override;

private:
    settings::ProgramOptions& m_options;
    std::unique_ptr<Ui::ZelGoogleTranslationExtra> ui;
    bool m_initialised = false;
};
