#pragma once
// The flag bytes and words of the configuration, script and polyline pages as the settings
// record holds them (one switch key a bit), beside the tool pages' words of flag_words.h.
#include <QtGlobal>

#include <span>

#include "pages/flag_words.h"

namespace pages {

enum class ConfigWord {
    Page25,  // [IDC_TGK25_1..3]                         0x01..0x04
    Page26,  // [IDC_TGK26_1..2]                         0x01..0x02
    Page27,  // [IDC_TGK27_1..5]                         0x01..0x10
    Page29,  // [IDC_TGK29_11..16, _21..24, _31, _41..43, _51..52]  bits 0..15
    Page30,  // [IDC_TGK30_11..13, _21..23]              bits 0..5
    Page95,  // [IDC_TGK95_11, _12, _21..24]             bits 0..5
};

std::span<const FlagBit> ConfigFlagBits(ConfigWord word);
quint32 GetConfigWord(const SConversionSettings& settings, ConfigWord word);
// Sets the switches of the bits in mask from value; the others stay.
void SetConfigWord(SConversionSettings& settings, ConfigWord word, quint32 value, quint32 mask = 0xFFFFFFFFu);

}  // namespace pages
