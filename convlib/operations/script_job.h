#pragma once
// The AutoCAD script job: the branch of the job dispatcher that writes the scripts of the
// drawings earlier conversions saved, without opening a drawing or starting the kit.
#include <QString>
#include <QStringList>

class ZelTheigaConversion;

// The first line of every triple (output path, kind, version) of the converted-drawings list;
// an incomplete last triple still gives its first line. A list that cannot be opened gives none.
QStringList ReadConvertedDrawings(const QString& listPath);

// Reads the converted-drawings list, lets the rule filter read the run's option file (which sets
// the script builder's switches) and has the builder write the scripts and their list. A
// drawing name the scripts cannot carry, and a script or list that could not be written, fail
// the job with a message.
void ZelRunAcadScriptJob(ZelTheigaConversion& job);
