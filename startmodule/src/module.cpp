// The exported functions of the start module.
#include "startmodule/start_module.h"

#include "conversion_library.h"
#include "host_scopes.h"
#include "relay_run.h"

#include <QString>

#include <vector>

namespace {

// The outcomes of the last call, for ZelDwgRelayLastOutcomes.
std::vector<unsigned char>& lastOutcomes()
{
    static std::vector<unsigned char> outcomes;
    return outcomes;
}

// A caller's wide buffer: read up to its terminator, at most its 1024 characters.
QString textOfBuffer(const char16_t* buffer)
{
    if (!buffer)
        return QString();
    constexpr int kBufferSize = 1024;
    int length = 0;
    while (length < kBufferSize && buffer[length] != u'\0')
        ++length;
    return QString::fromUtf16(buffer, length);
}

}  // namespace

extern "C" {

int ZelDwgRelayStartConversionODA(const char16_t* mapPath, const char16_t*, unsigned char batch,
                                  unsigned char)
try {
    lastOutcomes().clear();
    const relay::ApplicationScope application;
    const relay::BatchMessagesScope messages(batch != 0);
    QString loadError;
    const relay::ConversionLibrary* library = relay::conversionLibrary(&loadError);
    const bool noScreen = relay::headless();
    const relay::OffscreenWarningFilter quiet(noScreen);
    relay::RunResult result =
        relay::runMap(textOfBuffer(mapPath), library, loadError, batch != 0 || noScreen);
    lastOutcomes() = std::move(result.outcomes);
    return result.ok ? 1 : 0;
} catch (...) {
    return 0;
}

int ZelDwgRelayLastOutcomes(unsigned char* outcomes, int capacity)
{
    const std::vector<unsigned char>& last = lastOutcomes();
    if (outcomes)
        for (int i = 0; i < capacity && static_cast<std::size_t>(i) < last.size(); ++i)
            outcomes[i] = last[static_cast<std::size_t>(i)];
    return static_cast<int>(last.size());
}

}  // extern "C"
