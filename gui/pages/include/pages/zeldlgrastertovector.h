#pragma once
// The raster-to-vector options: 31 program-wide "[2010-g_" options, read when the dialog opens
// and written back only on OK, with four presets.
#include <QDialog>

#include <array>
#include <memory>

#include "settings/program_options.h"

namespace Ui { class ZelDlgRasterToVector; }

namespace pages {

// One option of the dialog: its control and its program-wide member (a switch or an integer).
struct RasterOption {
    int control;
    bool settings::ProgramOptions::*flag;
    int settings::ProgramOptions::*number;
};
inline constexpr int kRasterOptionCount = 31;
const std::array<RasterOption, kRasterOptionCount>& RasterOptions();

// The leading decimal digits of a text as a number; 0 without any.
int LeadingDigitsValue(const QString& text);

}  // namespace pages

class ZelDlgRasterToVector : public QDialog {
    Q_OBJECT
public:
    explicit ZelDlgRasterToVector(QWidget* parent = nullptr,
                                  settings::ProgramOptions& options = settings::programOptions());
    ~ZelDlgRasterToVector() override;

    // The dialog's members: the 31 values, held in the same shape as the program-wide options.
    settings::ProgramOptions m_values;

    void OnInitDialog();
    void RefreshVectorControls();
    // Presets by their buttons 1010, 1012, 1013, 1014.
    void ApplyPreset(int button);
    void OnOK();

protected:
    void showEvent(QShowEvent* event) override;

private:
    settings::ProgramOptions& m_options;
    std::unique_ptr<Ui::ZelDlgRasterToVector> ui;
    bool m_initialised = false;
};
