#pragma once
// The target of a conversion run as the map file carries it: the target text ("DWG 2010",
// "DXF 204"), the target kind, the target version and the script CAD version.
#include <QString>

namespace launcher {

// Below the program folder: pairs of lines, a target text and its version number.
inline constexpr char16_t kTargetLookupFile[] = u"RV-Text-Files/German/Cad_g_output.txt";

struct TargetValues {
    QString text;
    int kind = 1;     // 0 DWG, 1 DXF, 2 binary DXF
    int version = 12;
};

// The version of the first pair of the lookup file whose text equals targetText; 12 when the
// file cannot be read, no pair matches or the match has no number line.
int LookupTargetVersion(const QString& targetText, const QString& lookupFile);
// Kind and version of a target text; the version falls back to the lookup file below
// programFolder, and a looked-up 12 makes the kind DXF.
TargetValues TargetValuesOf(const QString& targetText, const QString& programFolder);
// The script CAD version from the configuration file: the number of the first key of
// "[IDC_RDK27_2]", "[IDC_TGK27_2]", "[IDC_TGK27_5]", "[IDC_TGK27_1]", "[IDC_TGK27_3]" whose value
// line is "1"; 14 when none is or the file cannot be read.
int ScriptCadVersion(const QString& configurationFile);

}  // namespace launcher
