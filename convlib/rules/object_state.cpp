// Defaults and stores of the object under test.
#include "rules/object_state.h"

namespace {

// The name with "*" and "?" replaced by "_"; shares the text when it has neither.
QString WithoutWildcards(const QString& name)
{
    // For example, "A*B?" becomes "A_B_", so a stored name holds no character that the matcher
    // would read as a wildcard.
    if (!name.contains(u'*') && !name.contains(u'?'))
        return name;
    QString s = name;
    s.replace(u'*', u'_').replace(u'?', u'_');
    return s;
}

}  // namespace

void CdxlObjectAttributes::Reset()
{
    m_strLayer = QStringLiteral("0");
    m_strLinetype = QStringLiteral("CONTINUOUS");
    m_iColor = 7;
    m_iLineweight = 0;
    // The purge and locked flags are cleared only here; ClearChanges leaves them, as they are
    // state rather than change marks.
    m_bLockChanged = m_bPurge = m_bLocked = false;
    m_bLayerChanged = m_bLinetypeChanged = m_bColorChanged = m_bLineweightChanged = false;
}

// Keeps the attribute values and drops only the marks, so an object can be tested further with the
// values it has now.
void CdxlObjectAttributes::ClearChanges()
{
    m_bLockChanged = false;
    m_bLayerChanged = m_bLinetypeChanged = m_bColorChanged = m_bLineweightChanged = false;
}

void CdxlTextAttributes::Reset()
{
    m_bFontChanged = false;
    m_strFont = QStringLiteral("TXT");
    m_bHasWidthFactor = false;
    m_bStringChanged = m_bStyleChanged = m_bHeightChanged = m_bWidthFactorChanged = false;
    m_strText.clear();
    m_strStyle = QStringLiteral("STANDARD");
    m_dHeight = 1.0;
    m_dWidthFactor = 1.0;
}

void CdxlTextAttributes::ClearChanges()
{
    // m_bHasWidthFactor stays set: it belongs to the values, not to the changes.
    m_bFontChanged = false;
    m_bStringChanged = m_bStyleChanged = m_bHeightChanged = m_bWidthFactorChanged = false;
}

void CdxlObjectState::Reset()
{
    m_strInsertedBlock.clear();
    m_strOwnerBlock.clear();
    m_strDisplayLayer = QStringLiteral("0");
    m_strDisplayLinetype = QStringLiteral("CONTINUOUS");
    m_iDisplayColor = 7;
    m_dDisplayLineweight = 0.0;
    m_dHeight = 0.0;
    m_dLtScale = 1.0;
    // Maximum and minimum start inverted, so under plain greater and less tests a first value such
    // as 5 becomes both. Until then the pair is no real range.
    m_dZMax = -kExtreme;
    m_dZMin = kExtreme;
    m_dWidthMax = -kExtreme;
    m_dWidthMin = kExtreme;
    m_iKind = 2;
    m_bAccepted = false;
    m_bHasLtScale = m_bHasHeight = m_bHasZ = m_bHasPolyline = false;
    m_bLtScaleChanged = m_bHeightChanged = m_bZChanged = m_bPolyWidthChanged = m_bBlockReplaced = false;
    // The base must be named: a bare Reset() would call this method again without end.
    CdxlObjectAttributes::Reset();
    m_Text.Reset();
    m_bLayerOff = m_bLayerFrozen = m_bLayerLocked = m_bLayerPlottable = m_bLayerInUse = false;
}

void CdxlObjectState::StoreLayerName(const QString& name)
{
    // The Store methods set only the name; the matching change flag is not raised here.
    m_strLayer = WithoutWildcards(name);
}

void CdxlObjectState::StoreLinetypeName(const QString& name)
{
    m_strLinetype = WithoutWildcards(name);
}

void CdxlObjectState::StoreFontName(const QString& name)
{
    m_Text.m_strFont = WithoutWildcards(name);
}

void CdxlObjectState::StoreStyleName(const QString& name)
{
    m_Text.m_strStyle = WithoutWildcards(name);
}
