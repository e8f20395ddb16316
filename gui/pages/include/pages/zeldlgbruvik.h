#pragma once
// "Spezialfunktionen" (built by "Tools 4", never shown): three customer options with their texts,
// read and written directly in the settings store.
#include <memory>

#include "pages/tool_page.h"
#include "settings/program_options.h"

namespace Ui { class ZelDlgBruvik; }

class ZelDlgBruvik : public ToolPage {
    Q_OBJECT
public:
    explicit ZelDlgBruvik(QWidget* parent = nullptr, settings::ProgramOptions& options = settings::programOptions());
    ~ZelDlgBruvik() override;

    void RefreshSpecialControls();
    void onOK() override;

protected:
    void initControls() override;

private:
    void takeTexts();

    settings::ProgramOptions& m_options;
    std::unique_ptr<Ui::ZelDlgBruvik> ui;
};
