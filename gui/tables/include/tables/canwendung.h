#pragma once
// The scope of the text conversions: seven switches, edited on a copy.
#include <QDialog>

#include <memory>

namespace Ui {
class CAnwendung;
}

class CAnwendung : public QDialog {
    Q_OBJECT
public:
    explicit CAnwendung(quint8 scope, QWidget* parent = nullptr);
    ~CAnwendung() override;

    quint8 m_byScope;

private:
    std::unique_ptr<Ui::CAnwendung> ui_;
};
