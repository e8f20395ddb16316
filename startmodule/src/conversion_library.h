#pragma once
// The conversion library ZelmVQT64-2019, loaded at run time from the module's own folder (the
// program folder) and held loaded for the life of the process: its job object lives from load
// to unload. Only the exported functions the module drives are resolved.
#include "exports/exports.h"

#include <QString>

namespace relay {

struct ConversionLibrary {
    decltype(&ZelNorvaneConversionUnicode) convert = nullptr;
    decltype(&ZelAnalyseUnicode) analyse = nullptr;
    decltype(&ZelNorvaneMakeAcadScriptsUnicode) makeScripts = nullptr;
};

inline constexpr char kConversionLibraryName[] = "libZelmVQT64-2019.so";

// The library of the program folder, loaded on first use; nullptr with a reason when it cannot
// be loaded or lacks a function.
const ConversionLibrary* conversionLibrary(QString* error);

// The folder of this module, with a trailing separator.
QString moduleFolder();

}  // namespace relay
