#pragma once
// "AutoCAD Startscripts" (built by the configuration sheet, never shown): the start script and
// the new-drawing script, kept in analyserv.cfg. The page reads the file when it is built; the
// sheet saves it after every OK.
#include <memory>

#include "pages/start_scripts_file.h"
#include "pages/tool_page.h"

namespace Ui { class CZelAnalyse04; }

class CZelAnalyse04 : public ToolPage {
    Q_OBJECT
public:
    explicit CZelAnalyse04(QWidget* parent = nullptr);
    ~CZelAnalyse04() override;

    QString m_strStartScript;        // lines separated by CR LF
    QString m_strNewDrawingScript;   // lines separated by CR LF
    QString m_strFilePath;           // analyserv.cfg, fixed when the page is built

    // Writes both scripts (the fields' texts when the page was shown); a failure is silent.
    void SaveStartScripts();

protected:
    void initControls() override;

private:
    std::unique_ptr<Ui::CZelAnalyse04> ui;
};
