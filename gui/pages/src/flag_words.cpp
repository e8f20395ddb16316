// The flag bytes and words of the tool pages as the settings record holds them: each switch key of
// a page is one bit of its page's word, bit for bit as the pages show them.
#include "pages/flag_words.h"

namespace pages {

namespace {

using S = SConversionSettings;

constexpr FlagBit kPage31[] = {
    {0x01, &S::m_bTGK31_1}, {0x02, &S::m_bTGK31_2}, {0x04, &S::m_bTGK31_3}, {0x08, &S::m_bTGK31_4},
    {0x10, &S::m_bTGK31_5}, {0x20, &S::m_bTGK31_6}, {0x40, &S::m_bTGK31_7}, {0x80, &S::m_bTGK31_8},
    {0x100, &S::m_bTGK31_9}};
constexpr FlagBit kPage32[] = {
    {0x01, &S::m_bTGK32_11}, {0x02, &S::m_bTGK32_21}, {0x04, &S::m_bTGK32_22},
    {0x08, &S::m_bTGK32_23}, {0x10, &S::m_bTGK32_24}, {0x20, &S::m_bTGK32_31},
    {0x40, &S::m_bTGK32_41}, {0x80, &S::m_bTGK32_25}, {0x100, &S::m_bTGK32_26},
    {0x800, &S::m_bTGK32_DIM2INS}, {0x1000, &S::m_bTGK32_DBLOCK_NAMES}};
constexpr FlagBit kPage33[] = {
    {0x01, &S::m_bTGK33_1}, {0x02, &S::m_bTGK33_2}, {0x04, &S::m_bTGK33_3}, {0x08, &S::m_bTGK33_4},
    {0x10, &S::m_bTGK33_5}, {0x20, &S::m_bTGK33_6}, {0x40, &S::m_bTGK33_7}, {0x80, &S::m_bTGK33_8}};
constexpr FlagBit kPage35[] = {{0x01, &S::m_bTGK35_11}, {0x02, &S::m_bTGK35_12},
                               {0x04, &S::m_bTGK35_13}, {0x08, &S::m_bTGK35_21},
                               {0x10, &S::m_bTGK35_22}};
constexpr FlagBit kPage36[] = {{0x01, &S::m_bTGK36_1}, {0x02, &S::m_bTGK36_2}};
constexpr FlagBit kPage37[] = {{0x01, &S::m_bTGK37_11}, {0x02, &S::m_bTGK37_12},
                               {0x04, &S::m_bTGK37_21}, {0x08, &S::m_bTGK37_22},
                               {0x10, &S::m_bTGK37_13}, {0x20, &S::m_bTGK37_23}};
constexpr FlagBit kPage41[] = {{0x01, &S::m_bTGK41_11}, {0x02, &S::m_bTGK41_12},
                               {0x04, &S::m_bTGK41_21}, {0x08, &S::m_bTGK41_31},
                               {0x10, &S::m_bTGK41_32}};
constexpr FlagBit kPage44[] = {
    {0x001, &S::m_bTGK44_11}, {0x002, &S::m_bTGK44_12}, {0x004, &S::m_bTGK44_21},
    {0x008, &S::m_bTGK44_22}, {0x010, &S::m_bTGK44_31}, {0x020, &S::m_bTGK44_32},
    {0x040, &S::m_bTGK44_33}, {0x080, &S::m_bTGK44_34}, {0x100, &S::m_bTGK44_35}};
constexpr FlagBit kPage51[] = {{0x01, &S::m_bTGK51_1}, {0x02, &S::m_bTGK51_2},
                               {0x04, &S::m_bTGK51_3}, {0x08, &S::m_bTGK51_4}};
constexpr FlagBit kPage52[] = {{0x01, &S::m_bTGK52_1}, {0x02, &S::m_bTGK52_2},
                               {0x04, &S::m_bTGK52_3}, {0x08, &S::m_bTGK52_4}};
constexpr FlagBit kPage53[] = {{0x01, &S::m_bTGK53_11}, {0x02, &S::m_bTGK53_12},
                               {0x04, &S::m_bTGK53_13}, {0x08, &S::m_bTGK53_21},
                               {0x10, &S::m_bTGK53_22}, {0x20, &S::m_bTGK53_31}};
constexpr FlagBit kPage54[] = {{0x01, &S::m_bTGK54}};
constexpr FlagBit kPage56[] = {
    {0x001, &S::m_bTGK56_1}, {0x002, &S::m_bTGK56_2}, {0x004, &S::m_bTGK56_3},
    {0x008, &S::m_bTGK56_4}, {0x010, &S::m_bTGK56_5}, {0x020, &S::m_bTGK56_6},
    {0x040, &S::m_bTGK56_7}, {0x080, &S::m_bTGK56_8}, {0x100, &S::m_bTGK56_9},
    {0x200, &S::m_bTGK56_10}, {0x400, &S::m_bTGK56_11}};
constexpr FlagBit kPage57A[] = {{0x01, &S::m_bTGK57_1}, {0x02, &S::m_bTGK57_2}, {0x04, &S::m_bTGK57_3}};
constexpr FlagBit kPage57B[] = {{0x01, &S::m_bTGK57_4}, {0x02, &S::m_bTGK57_5}, {0x04, &S::m_bTGK57_6}};
constexpr FlagBit kPage61[] = {{0x01, &S::m_bTGK61_1}, {0x02, &S::m_bTGK61_2},
                               {0x04, &S::m_bTGK61_3}, {0x08, &S::m_bTGK61_4},
                               {0x10, &S::m_bTGK61_5}, {0x20, &S::m_bTGK61_6}};
constexpr FlagBit kPage62[] = {{0x01, &S::m_bTGK62_11}, {0x02, &S::m_bTGK62_21},
                               {0x04, &S::m_bTGK62_22}, {0x08, &S::m_bTGK62_23}};
constexpr FlagBit kPage64[] = {{0x01, &S::m_bTGK64_1}, {0x02, &S::m_bTGK64_2}};
constexpr FlagBit kPage67[] = {{0x01, &S::m_bTGK67_11}};

}  // namespace

std::span<const FlagBit> FlagBits(FlagWord word)
{
    switch (word) {
    case FlagWord::Page31: return kPage31;
    case FlagWord::Page32: return kPage32;
    case FlagWord::Page33: return kPage33;
    case FlagWord::Page35: return kPage35;
    case FlagWord::Page36: return kPage36;
    case FlagWord::Page37: return kPage37;
    case FlagWord::Page41: return kPage41;
    case FlagWord::Page44: return kPage44;
    case FlagWord::Page51: return kPage51;
    case FlagWord::Page52: return kPage52;
    case FlagWord::Page53: return kPage53;
    case FlagWord::Page54: return kPage54;
    case FlagWord::Page56: return kPage56;
    case FlagWord::Page57A: return kPage57A;
    case FlagWord::Page57B: return kPage57B;
    case FlagWord::Page61: return kPage61;
    case FlagWord::Page62: return kPage62;
    case FlagWord::Page64: return kPage64;
    case FlagWord::Page67: return kPage67;
    }
    return {};
}

quint32 WordOfBits(const SConversionSettings& settings, std::span<const FlagBit> bits)
{
    quint32 value = 0;
    for (const FlagBit& bit : bits)
        if (settings.*bit.member)
            value |= bit.mask;
    return value;
}

void SetBitsFromWord(SConversionSettings& settings, std::span<const FlagBit> bits, quint32 value, quint32 mask)
{
    for (const FlagBit& bit : bits)
        if (mask & bit.mask)
            settings.*bit.member = (value & bit.mask) != 0;
}

quint32 GetFlagWord(const SConversionSettings& settings, FlagWord word)
{
    return WordOfBits(settings, FlagBits(word));
}

void SetFlagWord(SConversionSettings& settings, FlagWord word, quint32 value, quint32 mask)
{
    SetBitsFromWord(settings, FlagBits(word), value, mask);
}

}  // namespace pages
