// A host of the start module without a Qt application of its own, as an outside program that
// loads the module would be: relay-host MAP [batch] calls the module with the map file, prints
// the outcome of each input on standard output and exits with 0 when every drawing was done.
#include "startmodule/start_module.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: relay-host MAP [batch]\n");
        return 2;
    }
    // The path as UTF-16 (the test paths are ASCII).
    std::u16string map(argv[1], argv[1] + std::strlen(argv[1]));
    const unsigned char batch = argc > 2 && std::strcmp(argv[2], "batch") == 0 ? 1 : 0;
    const int result = ZelDwgRelayStartConversionODA(map.c_str(), u"relay-host", batch, 0);
    std::vector<unsigned char> outcomes(static_cast<std::size_t>(ZelDwgRelayLastOutcomes(nullptr, 0)));
    ZelDwgRelayLastOutcomes(outcomes.data(), static_cast<int>(outcomes.size()));
    for (unsigned char outcome : outcomes)
        std::printf("%d\n", outcome);
    return result == 1 ? 0 : 1;
}
