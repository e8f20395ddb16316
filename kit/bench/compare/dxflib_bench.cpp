// dxflib-bench: reads DXF files with Debian's dxflib (a callback parser that builds nothing) N
// times and prints MB/s, the median time and the peak memory, in the form kit-bench prints, for
// the side-by-side comparison (compare.py). A benchmark program only: dxflib is never linked
// into the product.
//
//   dxflib-bench [-n N] FILE...
#include <dl_creationadapter.h>
#include <dl_dxf.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Counts the entities dxflib reports, so the reading is not optimised away and can be checked.
class Counter : public DL_CreationAdapter {
public:
    long entities = 0;
    void addPoint(const DL_PointData&) override { ++entities; }
    void addLine(const DL_LineData&) override { ++entities; }
    void addArc(const DL_ArcData&) override { ++entities; }
    void addCircle(const DL_CircleData&) override { ++entities; }
    void addPolyline(const DL_PolylineData&) override { ++entities; }
    void addInsert(const DL_InsertData&) override { ++entities; }
    void addText(const DL_TextData&) override { ++entities; }
    void addMText(const DL_MTextData&) override { ++entities; }
    void addHatch(const DL_HatchData&) override { ++entities; }
    void addDimLinear(const DL_DimensionData&, const DL_DimLinearData&) override { ++entities; }
    void addDimAlign(const DL_DimensionData&, const DL_DimAlignedData&) override { ++entities; }
};

double statusMiB(const char* key)
{
    std::ifstream f("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(key) + ':';
    while (std::getline(f, line)) {
        if (line.compare(0, prefix.size(), prefix) == 0)
            return std::atof(line.c_str() + prefix.size()) / 1024.0;
    }
    return 0.0;
}

}  // namespace

int main(int argc, char** argv)
{
    int n = 5;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-n") == 0 && i + 1 < argc)
            n = std::max(1, std::atoi(argv[++i]));
        else
            files.push_back(argv[i]);
    }
    if (files.empty()) {
        std::fprintf(stderr, "usage: dxflib-bench [-n N] FILE...\n");
        return 2;
    }
    int failures = 0;
    for (const std::string& file : files) {
        struct stat st {};
        if (stat(file.c_str(), &st) != 0) {
            std::fprintf(stderr, "%s: cannot be read\n", file.c_str());
            ++failures;
            continue;
        }
        const double mb = double(st.st_size) / (1024.0 * 1024.0);
        std::vector<double> secs;
        long entities = 0;
        for (int i = 0; i < n; ++i) {
            Counter counter;
            DL_Dxf dxf;
            const auto t0 = std::chrono::steady_clock::now();
            const bool ok = dxf.in(file, &counter);
            secs.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
            if (!ok) {
                std::fprintf(stderr, "%s: dxflib cannot read it\n", file.c_str());
                ++failures;
                break;
            }
            entities = counter.entities;
        }
        std::sort(secs.begin(), secs.end());
        const size_t k = secs.size();
        const double sec = k % 2 ? secs[k / 2] : (secs[k / 2 - 1] + secs[k / 2]) / 2;
        std::printf("%s: %.2f MB, %ld entities\n", file.c_str(), mb, entities);
        std::printf("  read : %.1f MB/s (median of %zu: %.1f ms, fastest %.1f ms)\n", mb / sec, k, sec * 1000.0,
                    secs.front() * 1000.0);
    }
    std::printf("peak memory: %.1f MB (VmHWM)\n", statusMiB("VmHWM"));
    return failures == 0 ? 0 : 1;
}
