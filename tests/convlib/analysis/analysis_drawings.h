#pragma once
// The drawings of the analysis tests, built with the kit and saved as R2000 DXF:
// - a small drawing with layers of every state, linetypes with dashes, two text styles, a block
//   with an attribute definition and references to it, and entities of several kinds with
//   thickness, widths, colours and lineweights;
// - a text drawing with umlauts, %%-codes, "\U+" forms, control codes and a formatted MTEXT.
#include <QString>

QString WriteSmallAnalysisDrawing(const QString& path);
QString WriteTextAnalysisDrawing(const QString& path);
