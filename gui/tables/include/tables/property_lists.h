#pragma once
// The lists the element-property table hands to its row editor: what the last analysis of
// drawings found (copies of the document's lists) and what the prototype drawing defines.
#include <QStringList>

struct PropertyAnalysisLists {
    QStringList usedLayers;           // layer names used in the drawings
    QStringList definedLayers;        // layer names defined in the drawings
    QStringList layerDefinitions;     // five lines a layer
    QStringList usedLinetypes;
    QStringList definedLinetypes;
    QStringList linetypeDefinitions;  // one line a linetype
    QStringList usedColors;           // colour numbers as decimal texts
    QStringList usedTextStyles;
    QStringList definedTextStyles;
    QStringList usedBlocks;
    QStringList usedTextHeights;
    QStringList usedObjectHeights;
    QStringList usedPolyWidths;
    QStringList usedLineweights;
    // Handed on, not read by the editor.
    QStringList usedElementKinds;
    QStringList definedBlocks;
    QStringList usedLinetypeFactors;
    QStringList newTextHeights;
    QStringList newObjectHeights;
    QStringList newPolyWidths;
    QStringList newLineweights;
};

// The prototype analysis: the names the prototype drawing defines.
struct PrototypeLists {
    QStringList layers;
    QStringList linetypes;
    QStringList textStyles;
};
