// The flag bytes and words of the configuration, script and polyline pages as the settings record
// holds them (one switch key a bit), beside the tool pages' words of flag_words.h.
#include "pages/config_flag_words.h"

#include <array>

namespace pages {

namespace {

using S = SConversionSettings;

// Each row ties one mask to one bool of the record. The masks are what the pages test and toggle,
// so a changed mask moves the option to another control.
constexpr std::array<FlagBit, 3> kPage25 = {{{0x01, &S::m_bTGK25_1}, {0x02, &S::m_bTGK25_2}, {0x04, &S::m_bTGK25_3}}};
constexpr std::array<FlagBit, 2> kPage26 = {{{0x01, &S::m_bTGK26_1}, {0x02, &S::m_bTGK26_2}}};
constexpr std::array<FlagBit, 5> kPage27 = {{{0x01, &S::m_bTGK27_1}, {0x02, &S::m_bTGK27_2}, {0x04, &S::m_bTGK27_3},
                                             {0x08, &S::m_bTGK27_4}, {0x10, &S::m_bTGK27_5}}};
// The groups of the member names are packed without gaps: 11 to 16 take 0x0001 to 0x0020, and 21
// follows with 0x0040. All sixteen bits are in use, which fills the quint16 that CScript2 keeps.
constexpr std::array<FlagBit, 16> kPage29 = {{
    {0x0001, &S::m_bTGK29_11}, {0x0002, &S::m_bTGK29_12}, {0x0004, &S::m_bTGK29_13}, {0x0008, &S::m_bTGK29_14},
    {0x0010, &S::m_bTGK29_15}, {0x0020, &S::m_bTGK29_16}, {0x0040, &S::m_bTGK29_21}, {0x0080, &S::m_bTGK29_22},
    {0x0100, &S::m_bTGK29_23}, {0x0200, &S::m_bTGK29_24}, {0x0400, &S::m_bTGK29_31}, {0x0800, &S::m_bTGK29_41},
    {0x1000, &S::m_bTGK29_42}, {0x2000, &S::m_bTGK29_43}, {0x4000, &S::m_bTGK29_51}, {0x8000, &S::m_bTGK29_52},
}};
// The rows follow the order of the path fields in CScript3, whose pair number n uses bit 1 << n.
constexpr std::array<FlagBit, 6> kPage30 = {{{0x01, &S::m_bTGK30_11}, {0x02, &S::m_bTGK30_12}, {0x04, &S::m_bTGK30_13},
                                             {0x08, &S::m_bTGK30_21}, {0x10, &S::m_bTGK30_22}, {0x20, &S::m_bTGK30_23}}};
constexpr std::array<FlagBit, 6> kPage95 = {{{0x01, &S::m_bTGK95_11}, {0x02, &S::m_bTGK95_12}, {0x04, &S::m_bTGK95_21},
                                             {0x08, &S::m_bTGK95_22}, {0x10, &S::m_bTGK95_23}, {0x20, &S::m_bTGK95_24}}};

}  // namespace

std::span<const FlagBit> ConfigFlagBits(ConfigWord word)
{
    switch (word) {
    case ConfigWord::Page25: return kPage25;
    case ConfigWord::Page26: return kPage26;
    case ConfigWord::Page27: return kPage27;
    case ConfigWord::Page29: return kPage29;
    case ConfigWord::Page30: return kPage30;
    case ConfigWord::Page95: return kPage95;
    }
    // A value outside the enumeration gets an empty table, so there are no bits to read or write
    // for it.
    return {};
}

quint32 GetConfigWord(const SConversionSettings& settings, ConfigWord word)
{
    // Reading and writing share one table, so a bit goes back to the member it came from.
    return WordOfBits(settings, ConfigFlagBits(word));
}

void SetConfigWord(SConversionSettings& settings, ConfigWord word, quint32 value, quint32 mask)
{
    SetBitsFromWord(settings, ConfigFlagBits(word), value, mask);
}

}  // namespace pages
