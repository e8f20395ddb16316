// CAnalyseMulti: the comparison analysis dialog (dialog 148) for a sample DXF drawing of the source
// program and one of the target program.
#include "launcher/canalysemulti.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "launcher/analysis_estimate.h"
#include "ui_canalysemulti.h"
#include "widgets/control_ids.h"

// Shows two sample drawings, a save folder and the estimated comparison time, and hands the
// entries back through its members. The caller fills the members before the first showing, when
// OnInitDialog copies them into the fields.
CAnalyseMulti::CAnalyseMulti(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::CAnalyseMulti>())
{
    ui_->setupUi(this);
    widgets::ApplyControlIds(this);
    connect(ui_->c1, &QPushButton::clicked, this, [this] {
        // The fields must be copied before accept, so that the caller finds the final entries in
        // the members once the dialog closes.
        DoDataExchange(true);
        accept();
    });
}

CAnalyseMulti::~CAnalyseMulti() = default;

void CAnalyseMulti::showEvent(QShowEvent* event)
{
    // A dialog can be shown more than once; the flag keeps a later showing from overwriting the
    // fields with the members.
    if (!initialised_) {
        initialised_ = true;
        OnInitDialog();
    }
    QDialog::showEvent(event);
}

void CAnalyseMulti::OnInitDialog()
{
    ui_->c1210->setText(m_strSourceSample);
    ui_->c1211->setText(m_strTargetSample);
    ui_->c1212->setText(m_strSaveFolder);
    // The estimate has to exist before the exchange below, which writes it into its field.
    m_strEstimatedTime = launcher::ComparisonEstimate(launcher::DrawingSize(m_strSourceSample),
                                                      launcher::DrawingSize(m_strTargetSample));
    DoDataExchange(false);
}

void CAnalyseMulti::DoDataExchange(bool toMembers)
{
    if (toMembers) {
        m_strSourceSample = ui_->c1210->text();
        m_strTargetSample = ui_->c1211->text();
        m_strSaveFolder = ui_->c1212->text();
        m_strEstimatedTime = ui_->c1406->text();
        return;
    }
    ui_->c1210->setText(m_strSourceSample);
    ui_->c1211->setText(m_strTargetSample);
    ui_->c1212->setText(m_strSaveFolder);
    ui_->c1406->setText(m_strEstimatedTime);
}
