#pragma once
// The records of the rule engine: a command of the vocabulary, a term of a rule (one condition
// or one action), a rule, the rows that describe the drawing's layers, linetypes, text styles
// and block inserts, and an entry of the entity-kind table.
//
// A term names its command by id and carries a copy of the command's table entry; its value is
// read by the command's value kind (rule_vocabulary.h): kind 0 the text, 1 the number (the
// lineweight commands also the integer: a lineweight index), 2 the integer (a colour number),
// 3 the switch, 4 the entity kind.
#include <QList>
#include <QString>
#include <QStringList>

struct _CDXLCOMMAND {
    int m_iId = 0;
    int m_iValueKind = 0;
    QString m_strGerman;
    QString m_strEnglish;
};

struct _CDXLRULE {
    int m_iCommand = 0;   // command id
    int m_iValueKind = 0; // copied from the command's entry
    QString m_strGerman;
    QString m_strEnglish;
    int m_iOperator = 0;  // operator code (CdxlOperator)
    int m_iKind = 0;      // entity kind id (isA terms)
    QString m_strValue;   // a name, a pattern or a replacement
    int m_iValue = 0;     // a colour number or a lineweight index
    double m_dValue = 0.0;
    bool m_bValue = false;
};

struct RULE_INFO {
    QString m_strName;
    QList<_CDXLRULE> m_arrIf;
    QList<_CDXLRULE> m_arrThen;
};

struct LAYER_INFO {
    QString m_strName;
    QString m_strLinetype;
    int m_iColor = 7;
    int m_iLineweight = 0;  // lineweight index
    bool m_bOff = false;
    bool m_bFrozen = false;
    bool m_bLocked = false;
    bool m_bPlottable = false;
    bool m_bInUse = false;
};

struct LTYPE_INFO {
    bool m_bFlag = false;
    QString m_strName;
};

struct TEXTSTYLE_INFO {
    bool m_bFlag = false;
    QString m_strName;
    QString m_strFont;
};

struct INSERT_INFO {
    QString m_strBlockName;
    QString m_strLayer;
    QString m_strLinetype;
    int m_iColor = 7;
    int m_iLineweight = 0;  // lineweight index
};

struct _OBJECTKIND {
    int m_iId = 0;
    QString m_strGerman;
    QString m_strEnglish;
    QStringList m_arrAliases;
};

// One parsed row of the element-property conversion table. Operators are row operators (the
// codes of the row's prefixes, see table_rows.cpp). Absent values: empty texts, colour -1,
// numbers -1.0, old lineweight -4.0; the new lineweight has its own presence switch, since
// -4.00 (on layer) and -5.00 (like insert) are targets the table editor writes.
struct TABLEROW_INFO {
    QString m_strOldLayer, m_strNewLayer;
    int m_iLayerOp = 0;
    int m_iOldColor = -1, m_iNewColor = -1;
    int m_iColorOp = 0;
    double m_dOldHeight = -1.0, m_dNewHeight = -1.0;
    int m_iHeightOp = 0;
    double m_dOldPolyWidth = -1.0, m_dNewPolyWidth = -1.0;
    int m_iPolyWidthOp = 0;
    QString m_strOldLinetype, m_strNewLinetype;
    int m_iLinetypeOp = 0;
    double m_dOldLtFactor = -1.0, m_dNewLtFactor = -1.0;
    int m_iLtFactorOp = 0;
    double m_dOldLineweight = -4.0, m_dNewLineweight = -4.0;
    bool m_bNewLineweight = false;
    int m_iLineweightOp = 0;
    QString m_strOldStyle, m_strNewStyle;
    int m_iStyleOp = 0;
    QString m_strOldFont, m_strNewFont;
    int m_iFontOp = 0;
    double m_dOldTextHeight = -1.0, m_dNewTextHeight = -1.0;
    int m_iTextHeightOp = 0;
    QString m_strOldBlock, m_strNewBlock;
    int m_iBlockOp = 0;
    QString m_strOldKind;
    int m_iKindOp = 0;
    int m_iDelete = 0, m_iLock = 0, m_iUnlock = 0;
    bool m_bLayerDefinitions = false;
    bool m_bEntities = true;
    bool m_bDisplay = false;
};
