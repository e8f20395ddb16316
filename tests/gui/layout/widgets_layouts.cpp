// The shared property sheet with two simple pages, as every settings sheet starts.
#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

#include "layout_registry.h"
#include "widgets/property_sheet.h"

namespace {

class SamplePage : public PropertyPage {
public:
    explicit SamplePage(const QString& title) : PropertyPage(title)
    {
        auto* layout = new QVBoxLayout(this);
        auto* label = new QLabel(QStringLiteral("Einstellungen der Seite ") + title, this);
        label->setObjectName(QStringLiteral("IDC_STATIC_1"));
        layout->addWidget(label);
        auto* check = new QCheckBox(QStringLiteral("Alle Farben auf VonLayer setzen"), this);
        check->setObjectName(QStringLiteral("IDC_TG_1"));
        layout->addWidget(check);
    }
};

// The sheet keeps its pages in a holder that outlives it.
class SampleSheet : public PropertySheet {
public:
    SampleSheet() : PropertySheet(QStringLiteral("Werkzeuge")), first(QStringLiteral("Farben")), second(QStringLiteral("Texte"))
    {
        setApplyButtonShown(true);
        setHelpButtonShown(true);
        addPage(&first);
        addPage(&second);
    }
    ~SampleSheet() override = default;

private:
    SamplePage first;
    SamplePage second;
};

}  // namespace

NORVANE_LAYOUT_CASE(property_sheet, "property-sheet", [] { return std::unique_ptr<QWidget>(new SampleSheet); })
