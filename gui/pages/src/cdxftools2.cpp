// "&HPGL in DXF    " (never shown): method and target folder of an HPGL conversion.
#include "pages/cdxftools2.h"

#include <QDir>
#include <QLineEdit>
#include <QRadioButton>

#include "pages/choosers.h"
#include "pages/ckatalog.h"
#include "widgets/control_ids.h"
#include "ui_cdxftools2.h"

// Holds a conversion method and two paths, and wires the page's buttons to them. Radio clicks
// write the method straight into its member, while the two text fields are bound, so typed text
// reaches the members on focus loss or in an exchange. The choosers set a member first and then
// refresh the fields from the members. Only the method and the target folder travel through
// CopyFrom and CopyTo.
CDXFTools2::CDXFTools2(QWidget* parent)
    : ToolPage(173, QStringLiteral("&HPGL in DXF    "), parent), ui(std::make_unique<Ui::CDXFTools2>())
{
    ui->setupUi(this);
    widgets::ApplyControlIds(this);
    finishSetup();
    onClicked("1278", [this] { m_nRDK96 = 1; });
    onClicked("1279", [this] { m_nRDK96 = 2; });
    onClicked("1282", [this] { OnChooseSource(); });
    onClicked("1283", [this] { OnChooseTarget(); });
    bindText(ui->c1534, &m_strSourceName);
    bindText(ui->c1287, &m_strEBK96_2);
}

CDXFTools2::~CDXFTools2() = default;

void CDXFTools2::CopyFrom(const SConversionSettings& settings)
{
    m_nRDK96 = settings.m_nRDK96;
    m_strEBK96_2 = settings.m_strEBK96_2;
}

void CDXFTools2::CopyTo(SConversionSettings& settings) const
{
    settings.m_nRDK96 = m_nRDK96;
    settings.m_strEBK96_2 = m_strEBK96_2;
}

void CDXFTools2::initControls()
{
    // The text fields need nothing here, because the exchange that follows fills them from their
    // members.
    showRadio(m_nRDK96, {ui->c1278, ui->c1279});
}

void CDXFTools2::OnChooseSource()
{
    // The current directory belongs to the whole process, so it is noted before the dialog and put
    // back afterwards, chosen or cancelled.
    const QString previous = QDir::currentPath();
    if (const auto chosen = pages::ChooseOpenFile(this, QStringLiteral("Laden der HPGL-Datei"),
                                                  QStringLiteral("HPGL-Datei ( *.plt) (*.plt)")))
        m_strSourceName = *chosen;
    ToolPage::exchange(false);
    QDir::setCurrent(previous);
}

void CDXFTools2::OnChooseTarget()
{
    const QString previous = QDir::currentPath();
    Ckatalog folders(this);
    // The folder dialog is given the text now in the field, and the member changes only on
    // acceptance.
    folders.m_strSelectedFolder = ui->c1287->text();
    if (folders.exec() == QDialog::Accepted) {
        m_strEBK96_2 = folders.m_strSelectedFolder;
        ui->c1287->setText(m_strEBK96_2);
    }
    ToolPage::exchange(false);
    QDir::setCurrent(previous);
}
