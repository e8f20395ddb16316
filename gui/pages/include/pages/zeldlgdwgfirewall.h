#pragma once
// "   Security   " (built by "Tools 3", never shown): the digital signature options, stored on
// OK, and the protection options, changed in the settings store at each click.
#include <memory>
#include <optional>

#include "pages/tool_page.h"
#include "settings/program_options.h"

namespace Ui { class ZelDlgDwgFirewall; }

namespace pages {
// The inaccuracy for a drawing scale "a:b" and a unit: 0.0125 / a (a not "1") or 0.0125 * b,
// divided by the unit's millimetres ("[m]" 1000, "[cm]" 10, "[inch]" 25.4, else 1), with six
// decimals. Nothing for an empty scale, a missing unit, or a scale that gives no divisor.
std::optional<QString> CalculateInaccuracyText(const QString& scale, const QString& unit);
}  // namespace pages

class ZelDlgDwgFirewall : public ToolPage {
    Q_OBJECT
public:
    explicit ZelDlgDwgFirewall(QWidget* parent = nullptr,
                               settings::ProgramOptions& options = settings::programOptions());
    ~ZelDlgDwgFirewall() override;

    bool m_bSignSet = false;
    bool m_bSignFind = false;
    QString m_strSign;
    QString m_strSearchPrefix;
    bool m_bSignBlock = false;
    bool m_bSignModel = false;
    bool m_bSignLayout = false;

    void RefreshSecurityControls();
    void CalculateInaccuracy();
    void ApplyPreset(int button);
    void onOK() override;

protected:
    void initControls() override;

private:
    settings::ProgramOptions& m_options;
    std::unique_ptr<Ui::ZelDlgDwgFirewall> ui;
};
