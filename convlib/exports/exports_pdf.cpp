// The exported PDF functions: the DWG-to-PDF dialog and the PDF settings page. Neither page is
// part of this build yet; until they are, both functions say so and report failure (the
// settings page still gives a paper size of 0 its default, as it does when it is cancelled).
#include "exports/export_support.h"
#include "platform/messages.h"

using namespace exports;

namespace {

constexpr double kDefaultPaperHeight = 279.4;
constexpr double kDefaultPaperWidth = 215.9;

void notAvailable(int language, const char16_t* germanName, const char16_t* englishName)
{
    const bool german = language == 3;
    platform::showMessage(
        (german ? QStringLiteral("Dieser Dialog ist in dieser Programmversion nicht verfügbar: ")
                : QStringLiteral("This dialog is not available in this version of the program: ")) +
        QString::fromUtf16(german ? germanName : englishName));
}

}  // namespace

extern "C" {

int ZelExtDwgToPdf(const char*, const char*, int language, const char*, const char*, ZelSwitch,
                   const char*, const char*, const char*, const char*, ZelSwitch, ZelSwitch,
                   ZelSwitch, ZelSwitch, ZelSwitch, ZelSwitch, ZelSwitch, const char*,
                   const char*, ZelSwitch, double, double, double, double, double, double,
                   const char*, const char*, ZelSwitch, ZelSwitch, ZelSwitch, ZelSwitch,
                   ZelSwitch, ZelSwitch, ZelSwitch, const char*, ZelSwitch)
try {
    notAvailable(language, u"DWG nach PDF", u"DWG to PDF");
    return 0;
} catch (...) {
    return failedRun(0);
}

int ZelExtDwgToPdfSettings(char*, char*, char*, char*, ZelSwitch*, ZelSwitch*, ZelSwitch*,
                           ZelSwitch*, ZelSwitch*, ZelSwitch*, ZelSwitch*, char*, char*,
                           ZelSwitch*, double*, double*, double*, double*, double* paperHeight,
                           double* paperWidth, char*, char*, ZelSwitch*, ZelSwitch*, ZelSwitch*,
                           ZelSwitch*, ZelSwitch*, ZelSwitch*, ZelSwitch*, char*, int language,
                           const char*, ZelSwitch*)
try {
    // A paper size of 0 in either direction becomes the default size, in the caller's
    // variables too, whatever the page's end.
    if (paperHeight && paperWidth && (*paperHeight == 0.0 || *paperWidth == 0.0)) {
        *paperHeight = kDefaultPaperHeight;
        *paperWidth = kDefaultPaperWidth;
    }
    notAvailable(language, u"PDF-Einstellungen", u"PDF settings");
    return 0;
} catch (...) {
    return failedRun(0);
}

}  // extern "C"
