// libFuzzer target of the conversion road: an input is read as DWG or DXF (by its first bytes,
// as reading a file does) and the drawing is written as ASCII DXF of the version read, as R12
// (the down-conversion) and as binary DXF R2018. Reading either reads or raises kit::Error;
// a drawing that was read must write in every version, and what is written must read again
// (a failure there aborts, so the fuzzer keeps the input).
#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kit/database.h"
#include "kit/dwg/read_database.h"
#include "kit/error.h"

namespace {

std::unique_ptr<kit::Database> readInput(const uint8_t* data, size_t size)
{
    const char* bytes = reinterpret_cast<const char*>(data);
    if (size >= 6 && std::memcmp(bytes, "AC10", 4) == 0)
        return kit::dwg::readDatabase(QByteArray::fromRawData(bytes, qsizetype(size)));
    return kit::Database::readDxf(bytes, size);
}

void readBack(const std::string& dxf, const char* what)
{
    try {
        kit::Database::readDxf(dxf.data(), dxf.size());
    } catch (const kit::Error& e) {
        std::fprintf(stderr, "The %s written does not read: %s\n", what, e.description().toUtf8().constData());
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::unique_ptr<kit::Database> db;
    try {
        db = readInput(data, size);
    } catch (const kit::Error&) {
        return 0;
    }
    std::string out;
    db->writeDxf(out);
    readBack(out, "DXF of the version read");
    out.clear();
    db->writeDxf(out, kit::Version::AC1009, {});
    readBack(out, "R12 DXF");
    out.clear();
    kit::SaveOptions binary;
    binary.binary = true;
    db->writeDxf(out, kit::Version::AC1032, binary);
    readBack(out, "binary R2018 DXF");
    return 0;
}
