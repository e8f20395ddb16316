// "AutoCAD Startscripts" (built by the configuration sheet, never shown): the start script and the
// new-drawing script, kept in analyserv.cfg.
#include "pages/czelanalyse04.h"

#include <QPlainTextEdit>

#include "widgets/control_ids.h"
#include "ui_czelanalyse04.h"

CZelAnalyse04::CZelAnalyse04(QWidget* parent)
    : ToolPage(143, QStringLiteral("AutoCAD Startscripts"), parent), ui(std::make_unique<Ui::CZelAnalyse04>())
{
    ui->setupUi(this);
    widgets::ApplyControlIds(this);
    finishSetup();
    m_strFilePath = pages::StartScriptsFilePath();
    const pages::StartScripts scripts = pages::ReadStartScripts(m_strFilePath);
    m_strStartScript = scripts.startScript;
    m_strNewDrawingScript = scripts.newDrawingScript;
}

CZelAnalyse04::~CZelAnalyse04() = default;

void CZelAnalyse04::initControls()
{
    ui->c1487->setPlainText(pages::FieldTextFromScript(m_strStartScript));
    ui->c1486->setPlainText(pages::FieldTextFromScript(m_strNewDrawingScript));
}

void CZelAnalyse04::SaveStartScripts()
{
    if (isInitialized()) {
        m_strStartScript = pages::ScriptFromFieldText(ui->c1487->toPlainText());
        m_strNewDrawingScript = pages::ScriptFromFieldText(ui->c1486->toPlainText());
    }
    pages::WriteStartScripts(m_strFilePath, {m_strStartScript, m_strNewDrawingScript});
}
