// The layer state dialog of the property row editor's layer fields.
#include "tables/clayerpropertiesdlg.h"

void CLayerPropertiesDlg::OnClicked(Switch which, bool checked)
{
    auto& s = m_switches;
    bool* switches[] = {&s.on, &s.off, &s.frozen, &s.thawed, &s.locked, &s.unlocked};
    *switches[which] = checked;
    if (checked)
        *switches[which ^ 1] = false;
}
