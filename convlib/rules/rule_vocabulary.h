#pragma once
// The vocabulary of the rule engine, kept once as constant data: the 47 commands (their ids,
// German and English keywords and value kinds), the 44 entity kinds with their names and
// aliases, the operator codes and the 24 lineweight texts. The 256-colour palette is the
// library's one (util/colour_palette.h).
//
// The English keyword is a command's name everywhere in the engine; the enumerators below
// carry those names, so code builds terms as MakeTerm(isLayerName, ...).
#include <span>
#include <string_view>

// Value kinds of a command: what a term of the command carries.
enum CdxlValueKind : int { ValueText = 0, ValueNumber = 1, ValueColor = 2, ValueSwitch = 3, ValueKind = 4 };

// Operator codes of terms. A condition compares the object's value (left) with the term's
// value (right); 7 and 8 are used by number actions only.
enum CdxlOperator : int {
    OpAny = 0,
    OpEqual = 1,
    OpLess = 2,
    OpLessEqual = 3,
    OpGreater = 4,
    OpGreaterEqual = 5,
    OpNotEqual = 6,
    OpMultiply = 7,
    OpAdd = 8,
};

// Command ids (the index into the command table).
enum CdxlCommand : int {
    isLayerTable = 0,
    isTextStyleTable,
    scaleTextHigh,
    scaleTextWidth,
    isA,
    isLayerName,
    isDisplayLayer,
    setLayerName,
    isColor,
    isDisplayColor,
    setColor,
    isLineType,
    isDisplayLineType,
    setLineType,
    isWeight,
    isDisplayWeight,
    setWeight,
    isLtFactor,
    setLtFactor,
    isObjectHight,
    setObjectHight,
    isTextHight,
    setTextHight,
    isTextWidth,
    setTextWidth,
    isTextStyle,
    setTextStyle,
    isTextFont,
    setTextFont,
    isTextString,
    setTextString,
    isZcoordinate,
    setZcoordinate,
    isPolyWidth,
    setPolyWidth,
    isLayerOff,
    isLayerFrozen,
    isLayerLocked,
    isLayerPlottable,
    isLayerInUse,
    isLocked,
    setLock,
    setUnlock,
    isPurged,
    setPurge,
    isBlockMember,
    setBlockInsert,
    CdxlCommandCount  // 47
};

// Entity kind ids (the index into the entity-kind table): 0 layer record, 1 text-style
// record, 2 to 41 entity kinds, 42 all entities, 43 not supported.
enum CdxlObjectKind : int {
    KindLayer = 0,
    KindTextStyle,
    KindLine,
    KindPolyline,
    Kind2dPolyline,
    KindCircle,
    KindArc,
    KindPoint,
    KindSolid,
    KindShape,
    KindTrace,
    KindSpline,
    KindLeader,
    KindMultiLeader,
    Kind3dPolyline,
    KindXline,
    KindRay,
    KindProxy,
    KindRegion,
    KindViewport,
    KindFace,
    KindVertex,
    KindImage,
    KindPolygonMesh,
    KindPolyFaceMesh,
    Kind3dSolid,
    KindBody,
    KindMline,
    KindEllipse,
    KindDimension,
    KindHatch,
    KindInsert,
    KindText,
    KindMText,
    KindAttributeDefinition,
    KindAttribute,
    KindArcAlignedText,
    KindSequenceEnd,
    KindSolidHatch,
    KindXref,
    KindBlockBegin,
    KindBlockEnd,
    KindAll,
    KindNotSupported,
    CdxlObjectKindCount  // 44
};

struct CdxlCommandEntry {
    int valueKind;
    std::u16string_view german;
    std::u16string_view english;
};

struct CdxlKindEntry {
    std::u16string_view german;
    std::u16string_view english;
    std::span<const std::u16string_view> aliases;
};

// The command table, indexed by command id.
std::span<const CdxlCommandEntry> CdxlCommandTable();
// The entity-kind table, indexed by kind id.
std::span<const CdxlKindEntry> CdxlKindTable();
// The 24 lineweight texts "0.00" .. "2.11" (millimetres), indexed by lineweight index.
std::span<const std::u16string_view> CdxlLineweightTexts();
