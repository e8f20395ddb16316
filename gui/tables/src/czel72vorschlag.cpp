// The proposal of special-character rows: from which code set to which one.
#include "tables/czel72vorschlag.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "widgets/control_ids.h"
#include "tables/manual_topics.h"
#include "ui_czel72vorschlag.h"

namespace {

// Rewrites typed text in capitals instead of refusing it. validate gets the text by reference, so
// the line edit takes over the changed string, and no input is rejected.
class UpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

}  // namespace

CZel72Vorschlag::CZel72Vorschlag(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::CZel72Vorschlag>())
{
    ui_->setupUi(this);
    widgets::ApplyControlIds(this);
    const QStringList names{QStringLiteral("Dos"), QStringLiteral("Windows"), QStringLiteral("Apple"), QStringLiteral("Unix")};
    for (QComboBox* combo : {ui_->c1357, ui_->c1358}) {
        combo->addItems(names);
        // Needs an editable combo box, since lineEdit is null otherwise. The combo box owns the
        // validator as its parent.
        combo->lineEdit()->setValidator(new UpperCaseValidator(combo));
        // Focus may leave through the combo box or its line edit, so both are watched.
        combo->installEventFilter(this);
        combo->lineEdit()->installEventFilter(this);
    }
    setSource(QStringLiteral("Dos"));
    setTarget(QStringLiteral("Windows"));
    connect(ui_->c1010, &QPushButton::clicked, this, [this] { norvane::tables::OpenManualTopic(this, 32817, false); });
    connect(ui_->c1, &QPushButton::clicked, this, [this] {
        // Both boxes are read again on OK, so the result does not depend on a focus change having
        // happened.
        m_strSource = ui_->c1357->currentText();
        m_strTarget = ui_->c1358->currentText();
        accept();
    });
    connect(ui_->c2, &QPushButton::clicked, this, &QDialog::reject);
}

CZel72Vorschlag::~CZel72Vorschlag() = default;

void CZel72Vorschlag::setSource(const QString& name)
{
    ui_->c1357->setCurrentText(name.toUpper());
    // Read back from the box, so that member and display agree: "Dos" is kept as "DOS".
    m_strSource = ui_->c1357->currentText();
}

void CZel72Vorschlag::setTarget(const QString& name)
{
    ui_->c1358->setCurrentText(name.toUpper());
    m_strTarget = ui_->c1358->currentText();
}

bool CZel72Vorschlag::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        if (watched == ui_->c1357 || watched == ui_->c1357->lineEdit())
            m_strSource = ui_->c1357->currentText();
        else
            m_strTarget = ui_->c1358->currentText();
    }
    return QDialog::eventFilter(watched, event);
}
