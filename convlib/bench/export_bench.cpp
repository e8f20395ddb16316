// Converts one drawing through the built library's exported version conversion, loaded as a host
// program loads it (dlopen), and prints what the whole process cost: the time from the start of
// main, the processor time of the process, and the call's result. Beside
// `kit-bench -n 1 --read-only --save-to DIR --dxf DRAWING` it shows what a one-drawing job costs
// on top of reading and saving the drawing.
//
//   export-bench INPUT OUTPUT [VERSION [KIND]]     (VERSION a release year as the function takes it,
//                                                   default 2018; KIND "DXF" or "DWG", default DXF)
#include <dlfcn.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "exports/exports.h"

namespace {

// The library is loaded at run time, as a host loads it: its functions are looked up by name
// with the types its header gives them.
using SetPaths = decltype(&ZelTheigaSetPathsMultibyte);
using VersionX = decltype(&ZelConvertDwgToVersionX);

double processorSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char** argv)
{
    const auto start = std::chrono::steady_clock::now();
    if (argc < 3 || argc > 5) {
        std::fprintf(stderr, "usage: export-bench INPUT OUTPUT [VERSION [KIND]]\n");
        return 2;
    }
    const int version = argc > 3 ? std::atoi(argv[3]) : 2018;
    const char* kind = argc > 4 ? argv[4] : "DXF";
    // The library lies beside this program; the work folder is a temporary one of its own.
    const std::filesystem::path bin = std::filesystem::canonical("/proc/self/exe").parent_path();
    const std::filesystem::path library = bin / "libZelmVQT64-2019.so";
    void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "cannot load %s: %s\n", library.c_str(), dlerror());
        return 1;
    }
    const auto setPaths = reinterpret_cast<SetPaths>(dlsym(handle, "ZelTheigaSetPathsMultibyte"));
    const auto convert = reinterpret_cast<VersionX>(dlsym(handle, "ZelConvertDwgToVersionX"));
    if (!setPaths || !convert) {
        std::fprintf(stderr, "%s lacks the conversion functions\n", library.c_str());
        return 1;
    }
    char workTemplate[] = "/tmp/export-bench-XXXXXX";
    const char* work = mkdtemp(workTemplate);
    if (!work) {
        std::perror("mkdtemp");
        return 1;
    }
    setPaths(bin.c_str(), work, "");
    const auto before = std::chrono::steady_clock::now();
    const int result = convert(argv[1], argv[2], version, kind, 1, 0, 0, 0, 0, 0);
    const auto after = std::chrono::steady_clock::now();
    std::error_code ignored;
    std::filesystem::remove_all(work, ignored);
    const auto ms = [](auto a, auto b) { return std::chrono::duration<double, std::milli>(b - a).count(); };
    std::printf("convert: result %d, call %.1f ms, main to here %.1f ms, processor %.1f ms (whole process)\n", result,
                ms(before, after), ms(start, after), processorSeconds() * 1000.0);
    return result == 1 ? 0 : 1;
}
