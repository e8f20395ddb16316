#pragma once
// The layer state dialog of the property row editor's layer fields. The program has no form for
// it: showing it fails at once (DoModal gives -1), so its caller's state text stays unchanged.
// The state logic is kept for the day it gets one.
#include <QString>

#include "tables/style_defs.h"

class CLayerPropertiesDlg {
public:
    QString m_strState;
    norvane::tables::LayerStateSwitches m_switches;

    // The switches of the state text (the dialog's opening).
    void OnInitDialog() { m_switches = norvane::tables::ParseLayerState(m_strState); }
    // A click set a switch: its partner is cleared.
    enum Switch { On, Off, Frozen, Thawed, Locked, Unlocked };
    void OnClicked(Switch which, bool checked);
    // OK: the state text rebuilt from the switches.
    void OnOK() { m_strState = norvane::tables::ComposeLayerState(m_switches); }
    // There is no form: the modal call fails.
    int DoModal() { return -1; }
};
