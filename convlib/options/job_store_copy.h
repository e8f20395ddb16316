#pragma once
// The copy of the library option file's values from the option store into the job: every entry
// read from the file that names a job member gives that member its value (library_option_
// entries.def, "job member it feeds").
struct LibraryOptions;
class ZelTheigaConversion;

void CopyStoredFileOptions(const LibraryOptions& store, ZelTheigaConversion& job);
