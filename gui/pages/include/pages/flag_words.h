#pragma once
// The flag bytes and words of the tool pages as the settings record holds them: each switch key
// of a page is one bit of its page's word, bit for bit as the pages show them. The sheets use
// these to copy a page's word in and to put back only the bits a page returns.
#include <QtGlobal>

#include <span>

#include "settings/conversion_settings.h"

namespace pages {

enum class FlagWord {
    Page31,   // [IDC_TGK31_1..9]            0x01..0x100
    Page32,   // [IDC_TGK32_11..]            0x01..0x1000
    Page33,   // [IDC_TGK33_1..8]            0x01..0x80
    Page35,   // [IDC_TGK35_11..22]          0x01..0x10
    Page36,   // [IDC_TGK36_1..2]
    Page37,   // [IDC_TGK37_11..23]
    Page41,   // [IDC_TGK41_11..32]
    Page44,   // [IDC_TGK44_11..35]          bits 0..8
    Page51,   // [IDC_TGK51_1..4]
    Page52,   // [IDC_TGK52_1..4]
    Page53,   // [IDC_TGK53_11..31]          bits 0..5
    Page54,   // [IDC_TGK54]
    Page56,   // [IDC_TGK56_1..11]           bits 0..10
    Page57A,  // [IDC_TGK57_1..3]
    Page57B,  // [IDC_TGK57_4..6]
    Page61,   // [IDC_TGK61_1..6]
    Page62,   // [IDC_TGK62_11..23]
    Page64,   // [IDC_TGK64_1..2]
    Page67,   // [IDC_TGK67_11]
};

// One switch key of a word: its bit and the settings record's member.
struct FlagBit {
    quint32 mask;
    bool SConversionSettings::*member;
};
std::span<const FlagBit> FlagBits(FlagWord word);
// The word of a set of bits: each bit set whose switch is on.
quint32 WordOfBits(const SConversionSettings& settings, std::span<const FlagBit> bits);
// Sets the switch of each bit inside mask from value.
void SetBitsFromWord(SConversionSettings& settings, std::span<const FlagBit> bits, quint32 value, quint32 mask);

// The word made of the record's switches.
quint32 GetFlagWord(const SConversionSettings& settings, FlagWord word);
// Sets the switches of the bits in mask from value; the others stay.
void SetFlagWord(SConversionSettings& settings, FlagWord word, quint32 value, quint32 mask = 0xFFFFFFFFu);

}  // namespace pages
