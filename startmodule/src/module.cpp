// The exported functions of the start module.
#include "startmodule/start_module.h"

#include "conversion_library.h"
#include "host_scopes.h"
#include "relay_run.h"
#include "startmodule/failure_causes.h"

#include <QString>

#include <vector>

namespace {

// The outcomes of the last call, for ZelDwgRelayLastOutcomes.
std::vector<unsigned char>& lastOutcomes()
{
    // Built on first use and kept between calls, so ZelDwgRelayLastOutcomes can still read what
    // the run before it left here.
    static std::vector<unsigned char> outcomes;
    return outcomes;
}

// The causes of the last call's failures, for ZelDwgRelayLastFailure.
std::vector<std::pair<qint32, QString>>& lastFailures()
{
    static std::vector<std::pair<qint32, QString>> failures;
    return failures;
}

// A caller's wide buffer: read up to its terminator, at most its 1024 characters.
QString textOfBuffer(const char16_t* buffer)
{
    // A null path is read as an empty one.
    if (!buffer)
        return QString();
    // The bound ends the scan when the buffer holds no terminator; all 1024 characters are then
    // taken.
    constexpr int kBufferSize = 1024;
    int length = 0;
    while (length < kBufferSize && buffer[length] != u'\0')
        ++length;
    return QString::fromUtf16(buffer, length);
}

}  // namespace

extern "C" {

// The function's try block turns an exception from the body into the same 0 as a failed run.
int ZelDwgRelayStartConversionODA(const char16_t* mapPath, const char16_t*, unsigned char batch,
                                  unsigned char)
try {
    // Both lists are emptied before the work, so an exception later on leaves them empty instead
    // of holding the previous call's results.
    lastOutcomes().clear();
    lastFailures().clear();
    const relay::ApplicationScope application;
    const relay::BatchMessagesScope messages(batch != 0);
    QString loadError;
    const relay::ConversionLibrary* library = relay::conversionLibrary(&loadError);
    const bool noScreen = relay::headless();
    const relay::OffscreenWarningFilter quiet(noScreen);
    // Without a screen the fourth argument is true even when batch is 0; the last one follows
    // batch alone.
    relay::RunResult result =
        relay::runMap(textOfBuffer(mapPath), library, loadError, batch != 0 || noScreen, batch == 0);
    lastOutcomes() = std::move(result.outcomes);
    lastFailures() = std::move(result.failures);
    return result.ok ? 1 : 0;
} catch (...) {
    return 0;
}

// Returns the full number of outcomes whatever the capacity: with 5 outcomes and capacity 3, three
// are written and 5 is returned. A null array just asks for the number.
int ZelDwgRelayLastOutcomes(unsigned char* outcomes, int capacity)
{
    const std::vector<unsigned char>& last = lastOutcomes();
    if (outcomes)
        for (int i = 0; i < capacity && static_cast<std::size_t>(i) < last.size(); ++i)
            outcomes[i] = last[static_cast<std::size_t>(i)];
    return static_cast<int>(last.size());
}

// An index out of range gives ZelRelayConverted and length 0. The detail is cut at capacity and
// gets no terminator, while the full length is returned: 30 characters with capacity 10 write 10
// and return 30.
int ZelDwgRelayLastFailure(int index, int* cause, char16_t* detail, int capacity)
{
    const std::vector<std::pair<qint32, QString>>& last = lastFailures();
    if (index < 0 || static_cast<std::size_t>(index) >= last.size()) {
        if (cause)
            *cause = ZelRelayConverted;
        return 0;
    }
    const auto& [code, text] = last[static_cast<std::size_t>(index)];
    if (cause)
        *cause = code;
    if (detail)
        for (int i = 0; i < capacity && i < text.size(); ++i)
            detail[i] = text[i].unicode();
    return static_cast<int>(text.size());
}

}  // extern "C"
