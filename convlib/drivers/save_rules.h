#pragma once
// The rules of the conversion driver's save phase: the kit version a target version is saved
// in, the path a converted drawing is saved under, the list of converted drawings and the
// cancel marker that a failed conversion leaves in the work folder.
#include <QString>
#include <QStringList>

// The kit's DWG version code for a target version as the job gives it (2013, 14, 2222 ...);
// versions the map does not name (2222 among them) keep the loaded drawing's own version.
int KitSaveVersion(int outputVersion, int loadedVersion);

// The path a drawing is saved under: the output path's folder (the input drawing's folder when
// it names none), its base name, "-Norvane" when that folder is the input drawing's folder
// (the same text without regard to case, or the same folder for the file system however it is
// spelt) and its extension. The folder keeps its case.
QString OutputPathRule(const QString& outputPath, const QString& inputPath);

// True when saving to the path would replace one of the inputs (the same file for the file
// system): such a save is refused.
bool SavePathIsAnInput(const QString& savePath, const QStringList& inputs);

// Appends the three lines of a saved drawing (path, "DXF" or "DWG", the target version) to the
// list of converted drawings (UTF-16 with byte-order mark, owner-only). False when it cannot be
// written.
bool AppendConvertedDrawing(const QString& listPath, const QString& savedPath, bool dxf,
                            int outputVersion);

// The cancel marker in the work folder: "cancel" without a line end.
inline constexpr char16_t kCancelMarkerName[] = u"norvane-2019-cancel.tmp";
bool WriteCancelMarker(const QString& workFolder);

// The names of the work folder's temporary drawings.
inline constexpr char16_t kTempDwfInput[] = u"ZelTempDwf.dwg";
inline constexpr char16_t kTempDgnInput[] = u"ZelTempDgn.dwg";
inline constexpr char16_t kTempPdfRasterDrawing[] = u"ZelTempDWGtoDWFPDFRaster.dwg";
inline constexpr char16_t kTempPrototype[] = u"ZelTempPrototype.dwg";
inline constexpr char16_t kTempPrototypeInput[] = u"ZelTempProtoInputFile.dwg";
