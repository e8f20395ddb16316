#pragma once
// The proposal of special-character rows: from which code set to which one.
#include <QDialog>

#include <memory>

namespace Ui {
class CZel72Vorschlag;
}

class CZel72Vorschlag : public QDialog {
    Q_OBJECT
public:
    explicit CZel72Vorschlag(QWidget* parent = nullptr);
    ~CZel72Vorschlag() override;

    // The combo texts as read at opening and whenever a combo loses the focus.
    QString m_strSource, m_strTarget;

    void setSource(const QString& name);
    void setTarget(const QString& name);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<Ui::CZel72Vorschlag> ui_;
};
