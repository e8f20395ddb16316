#pragma once
// ZelDlgProtokolle: the protocol list (dialog 496 "Konvetierungsprotokolle"). It lists the
// inputs of the last conversion pass and opens the pass's conversion protocol "report.trmx" (or,
// by its hidden button, a drawing's correction protocol) in our protocol viewer NorvaneEdit.
#include <QDialog>

#include <memory>

namespace Ui {
class ZelDlgProtokolle;
}

class ZelDlgProtokolle : public QDialog {
    Q_OBJECT
public:
    explicit ZelDlgProtokolle(QWidget* parent = nullptr);
    ~ZelDlgProtokolle() override;

    void OnShowConversionProtocol();
    void OnShowCorrectionProtocol();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnInitDialog();

    std::unique_ptr<Ui::ZelDlgProtokolle> ui_;
    bool initialised_ = false;
};
