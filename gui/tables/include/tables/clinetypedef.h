#pragma once
// Pick list of the old linetype of a property row: the used linetypes of the analysis with
// their dash patterns.
#include <QDialog>
#include <QStringList>

#include <memory>

namespace Ui {
class CLineTypeDef;
}

class CLineTypeDef : public QDialog {
    Q_OBJECT
public:
    explicit CLineTypeDef(QWidget* parent = nullptr);
    ~CLineTypeDef() override;

    QStringList m_arrNames, m_arrLinetypeDefs;
    QString m_strResult;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::CLineTypeDef> ui_;
    bool initialised_ = false;
};
