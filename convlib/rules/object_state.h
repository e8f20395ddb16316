#pragma once
// The object under test of the rule engine: a layer record, a text-style record or an entity,
// held as plain values (names, colour, lineweight index, text data, extents), display values
// (what the object shows once by-layer and by-block values are followed) and change flags that
// record which actions a rule carried out. The object preparation loads an object into it,
// the evaluation (conversion_filter.h) tests it and records actions in it, and the actions
// write the flagged values into the drawing.
#include <QString>

#include "rules/matcher.h"

// Common values of every object, and the lock and purge state.
class CdxlObjectAttributes : public CdxlMatcher {
public:
    CdxlObjectAttributes() { Reset(); }
    // Layer "0", linetype "CONTINUOUS", colour 7, lineweight index 0, switches and flags off.
    void Reset();
    // The lock-changed switch and the four change flags off; purge and locked stay.
    void ClearChanges();

    bool m_bLockChanged = false;
    bool m_bPurge = false;
    bool m_bLocked = false;
    bool m_bLayerChanged = false;
    bool m_bLinetypeChanged = false;
    bool m_bColorChanged = false;
    bool m_bLineweightChanged = false;
    QString m_strLayer;
    QString m_strLinetype;
    int m_iColor = 7;
    int m_iLineweight = 0;  // lineweight index
};

// Text values of the object under test.
class CdxlTextAttributes {
public:
    CdxlTextAttributes() { Reset(); }
    void Reset();
    // The font-changed flag and the four text change flags off.
    void ClearChanges();

    bool m_bFontChanged = false;
    QString m_strFont;
    bool m_bHasWidthFactor = false;
    bool m_bStringChanged = false;
    bool m_bStyleChanged = false;
    bool m_bHeightChanged = false;
    bool m_bWidthFactorChanged = false;
    QString m_strText;
    QString m_strStyle;
    double m_dHeight = 1.0;
    double m_dWidthFactor = 1.0;
};

class CdxlObjectState : public CdxlObjectAttributes {
public:
    static constexpr double kExtreme = 999999999999999.0;

    CdxlObjectState() { Reset(); }
    // Every value of the object under test back to its default (kind 2, a line).
    void Reset();

    void SetWidth(double value) { m_dWidthMax = m_dWidthMin = value; }
    void ExtendWidthMax(double value)
    {
        if (value > m_dWidthMax)
            m_dWidthMax = value;
    }
    void ExtendWidthMin(double value)
    {
        if (value < m_dWidthMin)
            m_dWidthMin = value;
    }

    QString GetOwnerBlockName() const { return m_strOwnerBlock; }
    QString GetInsertedBlockName() const { return m_strInsertedBlock; }
    QString GetLayerName() const { return m_strLayer; }
    QString GetLinetypeName() const { return m_strLinetype; }
    QString GetDisplayLayer() const { return m_strDisplayLayer; }
    QString GetDisplayLinetype() const { return m_strDisplayLinetype; }
    QString GetFontName() const { return m_Text.m_strFont; }
    QString GetStyleName() const { return m_Text.m_strStyle; }

    // Layer, linetype, font and style names are stored with "*" and "?" replaced by "_";
    // the text string and the inserted block name unchanged.
    void StoreLayerName(const QString& name);
    void StoreLinetypeName(const QString& name);
    void StoreFontName(const QString& name);
    void StoreStyleName(const QString& name);
    void StoreTextString(const QString& text) { m_Text.m_strText = text; }
    void StoreInsertedBlockName(const QString& name) { m_strInsertedBlock = name; }

    CdxlTextAttributes m_Text;
    // The state of the object's layer (for an entity: of the layer it lies on).
    bool m_bLayerOff = false;
    bool m_bLayerFrozen = false;
    bool m_bLayerLocked = false;
    bool m_bLayerPlottable = false;
    bool m_bLayerInUse = false;
    // Change flags.
    bool m_bLtScaleChanged = false;
    bool m_bHeightChanged = false;
    bool m_bZChanged = false;
    bool m_bPolyWidthChanged = false;
    bool m_bBlockReplaced = false;
    bool m_bAccepted = false;
    // Presence switches: the object has that value.
    bool m_bHasLtScale = false;
    bool m_bHasHeight = false;
    bool m_bHasZ = false;
    bool m_bHasPolyline = false;
    int m_iKind = 2;  // CdxlObjectKind
    QString m_strOwnerBlock;
    QString m_strInsertedBlock;
    QString m_strDisplayLayer;
    QString m_strDisplayLinetype;
    int m_iDisplayColor = 7;
    double m_dDisplayLineweight = 0.0;  // a lineweight index
    double m_dLtScale = 1.0;
    double m_dHeight = 0.0;  // object height (thickness)
    double m_dZMax = -kExtreme;
    double m_dZMin = kExtreme;
    double m_dWidthMax = -kExtreme;
    double m_dWidthMin = kExtreme;
};
