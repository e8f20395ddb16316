#include "kit/dwg/crc.h"

#include <bit>
#include <cstring>

#include <algorithm>
#include <array>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace kit::dwg {

namespace {

constexpr std::array<uint16_t, 256> makeCrc16Table()
{
    std::array<uint16_t, 256> t{};
    for (unsigned i = 0; i < 256; ++i) {
        uint16_t c = uint16_t(i);
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? uint16_t((c >> 1) ^ 0xA001) : uint16_t(c >> 1);
        t[i] = c;
    }
    return t;
}

constexpr std::array<uint32_t, 256> makeCrc32Table()
{
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
        t[i] = c;
    }
    return t;
}

constexpr auto kCrc16 = makeCrc16Table();

// Tables for eight bytes at a time: entry k of a byte is its effect when k more bytes follow.
constexpr std::array<std::array<uint16_t, 256>, 8> makeCrc16Slices()
{
    std::array<std::array<uint16_t, 256>, 8> t{};
    t[0] = makeCrc16Table();
    for (int k = 1; k < 8; ++k)
        for (unsigned i = 0; i < 256; ++i)
            t[k][i] = uint16_t((t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xff]);
    return t;
}

constexpr auto kCrc16Slices = makeCrc16Slices();
constexpr auto kCrc32 = makeCrc32Table();

constexpr uint64_t reflect64(uint64_t v)
{
    uint64_t r = 0;
    for (int i = 0; i < 64; ++i)
        r |= ((v >> i) & 1) << (63 - i);
    return r;
}

constexpr uint64_t kEcma182 = 0x42F0E1EBA9EA3693ull;
constexpr uint64_t kJonesReflected = reflect64(0xAD93D23594C935A9ull);

constexpr std::array<uint64_t, 256> makeCrc64Table()
{
    std::array<uint64_t, 256> t{};
    for (uint64_t i = 0; i < 256; ++i) {
        uint64_t c = i << 56;
        for (int k = 0; k < 8; ++k)
            c = (c >> 63) ? (c << 1) ^ kEcma182 : c << 1;
        t[i] = c;
    }
    return t;
}

constexpr std::array<uint64_t, 256> makeCrc64MirroredTable()
{
    std::array<uint64_t, 256> t{};
    for (uint64_t i = 0; i < 256; ++i) {
        uint64_t c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? (c >> 1) ^ kJonesReflected : c >> 1;
        t[i] = c;
    }
    return t;
}

constexpr auto kCrc64 = makeCrc64Table();

// Eight bytes at a time for the reflected CRC, which runs over every page of a file.
constexpr std::array<std::array<uint64_t, 256>, 8> makeCrc64MirroredSlices()
{
    std::array<std::array<uint64_t, 256>, 8> t{};
    t[0] = makeCrc64MirroredTable();
    for (int k = 1; k < 8; ++k)
        for (unsigned i = 0; i < 256; ++i)
            t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xff];
    return t;
}

constexpr auto kCrc64MirroredSlices = makeCrc64MirroredSlices();
constexpr const auto& kCrc64Mirrored = kCrc64MirroredSlices[0];

struct Crc64Step {
    uint64_t c;
    void operator()(uint8_t b) { c = kCrc64[((c >> 56) ^ b) & 0xff] ^ (c << 8); }
};
struct Crc64MirroredStep {
    uint64_t c;
    void operator()(uint8_t b) { c = kCrc64Mirrored[(c ^ b) & 0xff] ^ (c >> 8); }
};

// Feeds `data` to `step` in the order R2007 checksums read it.
template <typename Step>
void inR2007Order(const uint8_t* data, size_t size, Step& step)
{
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        const uint8_t* p = data + i;
        step(p[6]), step(p[7]), step(p[4]), step(p[5]), step(p[2]), step(p[3]), step(p[0]), step(p[1]);
    }
    if (i + 4 <= size) {
        const uint8_t* p = data + i;
        step(p[2]), step(p[3]), step(p[0]), step(p[1]);
        i += 4;
    }
    for (; i < size; ++i)
        step(data[i]);
}

// The start values derive from the length by steps of the linear congruential generator
// x * 214013 + 2531011, taken in 64 bits.
constexpr uint64_t lcg(uint64_t x) { return x * 214013u + 2531011u; }

// Two steps, the first in the low half and the second in the high half, inverted.
uint64_t lengthSeed(size_t size)
{
    const uint64_t a = lcg(size);
    return ~(a | lcg(a) << 32);
}

// The first step shifted to the high half plus the second step and the length, inverted.
uint64_t headerSeed(size_t size)
{
    const uint64_t a = lcg(size);
    return ~((a << 32) + lcg(a) + size);
}

}  // namespace

uint16_t crc8(uint16_t seed, const uint8_t* data, size_t size)
{
    uint16_t c = seed;
    size_t i = 0;
    // Eight bytes a step: the checksum covers every object, so this runs over the whole file.
    for (; i + 8 <= size; i += 8) {
        uint64_t x;
        std::memcpy(&x, data + i, 8);  // one load (the bytes in little-endian order)
        if constexpr (std::endian::native == std::endian::big)
            x = __builtin_bswap64(x);
        x ^= c;
        c = uint16_t(kCrc16Slices[7][x & 0xff] ^ kCrc16Slices[6][(x >> 8) & 0xff] ^ kCrc16Slices[5][(x >> 16) & 0xff]
                     ^ kCrc16Slices[4][(x >> 24) & 0xff] ^ kCrc16Slices[3][(x >> 32) & 0xff]
                     ^ kCrc16Slices[2][(x >> 40) & 0xff] ^ kCrc16Slices[1][(x >> 48) & 0xff]
                     ^ kCrc16Slices[0][x >> 56]);
    }
    for (; i < size; ++i)
        c = uint16_t((c >> 8) ^ kCrc16[(c ^ data[i]) & 0xff]);
    return c;
}

uint32_t crc32(uint32_t seed, const uint8_t* data, size_t size)
{
    uint32_t c = ~seed;
    for (size_t i = 0; i < size; ++i)
        c = (c >> 8) ^ kCrc32[(c ^ data[i]) & 0xff];
    return ~c;
}

uint32_t pageChecksum(uint32_t seed, const uint8_t* data, size_t size)
{
    uint32_t sum1 = seed & 0xffff;
    uint32_t sum2 = seed >> 16;
    while (size) {
        const size_t chunk = size < 0x15b0 ? size : 0x15b0;
        size -= chunk;
        // Eight bytes at a time: sum2 gains eight times sum1 plus each byte weighted by the
        // additions it takes part in (the same sums as byte by byte, so no new overflow).
        const uint8_t* const whole = data + (chunk & ~size_t(7));
        for (; data < whole; data += 8) {
            sum2 += 8 * sum1 + 8u * data[0] + 7u * data[1] + 6u * data[2] + 5u * data[3] + 4u * data[4] + 3u * data[5]
                    + 2u * data[6] + data[7];
            sum1 += uint32_t(data[0]) + data[1] + data[2] + data[3] + data[4] + data[5] + data[6] + data[7];
        }
        for (const uint8_t* const end = data + (chunk & 7); data < end; ++data) {
            sum1 += *data;
            sum2 += sum1;
        }
        sum1 %= 0xfff1;
        sum2 %= 0xfff1;
    }
    return (sum2 << 16) | (sum1 & 0xffff);
}

uint64_t crc64(uint64_t crc, const uint8_t* data, size_t size)
{
    Crc64Step step{crc};
    for (size_t i = 0; i < size; ++i)
        step(data[i]);
    return step.c;
}

uint64_t crc64Mirrored(uint64_t crc, const uint8_t* data, size_t size)
{
    Crc64MirroredStep step{crc};
    for (size_t i = 0; i < size; ++i)
        step(data[i]);
    return step.c;
}

namespace {

// One step of the reflected CRC-64 over eight bytes already in the order it reads them.
uint64_t crc64MirroredSlice(uint64_t c, uint64_t eight)
{
    const uint64_t x = c ^ eight;
    return kCrc64MirroredSlices[7][x & 0xff] ^ kCrc64MirroredSlices[6][(x >> 8) & 0xff]
           ^ kCrc64MirroredSlices[5][(x >> 16) & 0xff] ^ kCrc64MirroredSlices[4][(x >> 24) & 0xff]
           ^ kCrc64MirroredSlices[3][(x >> 32) & 0xff] ^ kCrc64MirroredSlices[2][(x >> 40) & 0xff]
           ^ kCrc64MirroredSlices[1][(x >> 48) & 0xff] ^ kCrc64MirroredSlices[0][x >> 56];
}

#if defined(__x86_64__)

// x^n modulo the Jones polynomial, reflected (bit 63 - i holds x^i).
constexpr uint64_t jonesPowerReflected(int n)
{
    uint64_t r = 1;
    for (int k = 0; k < n; ++k)
        r = (r >> 63) ? (r << 1) ^ 0xAD93D23594C935A9ull : r << 1;
    return reflect64(r);
}

bool hasCarrylessMultiply()
{
    static const bool has = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("ssse3");
    return has;
}

// The reflected CRC-64 register after `blocks` (at least one) 16-byte blocks of `data` in R2007
// order, from register `c`. The register only depends on the data read so far as a polynomial
// modulo the CRC's, so the blocks are folded into one: block A followed by 128 more bits is
// A x^128 = A_high x^192 + A_low x^128, two carry-less products (with x^191 and x^127 in
// reflected form, which leaves the products where the next block's bits are) added to the next
// block. The folded block is then read the ordinary way from a zero register.
__attribute__((target("pclmul,ssse3"))) uint64_t r2007Crc64Folded(uint64_t c, const uint8_t* data, size_t blocks)
{
    static constexpr uint64_t kHigh = jonesPowerReflected(191);
    static constexpr uint64_t kLow = jonesPowerReflected(127);
    const __m128i order = _mm_setr_epi8(6, 7, 4, 5, 2, 3, 0, 1, 14, 15, 12, 13, 10, 11, 8, 9);
    const __m128i k = _mm_set_epi64x(int64_t(kLow), int64_t(kHigh));
    const auto* p = reinterpret_cast<const __m128i*>(data);
    __m128i f = _mm_xor_si128(_mm_shuffle_epi8(_mm_loadu_si128(p), order), _mm_cvtsi64_si128(int64_t(c)));
    for (size_t b = 1; b < blocks; ++b) {
        const __m128i next = _mm_shuffle_epi8(_mm_loadu_si128(p + b), order);
        f = _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(f, k, 0x00), _mm_clmulepi64_si128(f, k, 0x11)), next);
    }
    const uint64_t r = crc64MirroredSlice(0, uint64_t(_mm_cvtsi128_si64(f)));
    return crc64MirroredSlice(r, uint64_t(_mm_cvtsi128_si64(_mm_unpackhi_epi64(f, f))));
}

#endif

}  // namespace

uint64_t r2007Crc64(const uint8_t* data, size_t size)
{
    uint64_t c = lengthSeed(size);
    size_t i = 0;
#if defined(__x86_64__)
    // Long data folded with carry-less multiplication where the processor has it.
    if (size >= 64 && hasCarrylessMultiply()) {
        c = r2007Crc64Folded(c, data, size / 16);
        i = size & ~size_t(15);
    }
#endif
    for (; i + 8 <= size; i += 8) {
        uint64_t v = 0;
        for (int k = 0; k < 8; ++k)
            v |= uint64_t(data[i + size_t(k)]) << (8 * k);
        // The chunk's 16-bit words from the last to the first, as the first eight bytes read.
        c = crc64MirroredSlice(c, v >> 48 | (v >> 16 & 0xffff0000ull) | (v << 16 & 0xffff00000000ull) | v << 48);
    }
    Crc64MirroredStep step{c};
    inR2007Order(data + i, size - i, step);
    return step.c;
}

uint64_t r2007HeaderCrc64(const uint8_t* data, size_t size)
{
    Crc64Step step{headerSeed(size)};
    inR2007Order(data, size, step);
    return ~step.c;
}

uint64_t r2007KeyCrc64(uint64_t key)
{
    const unsigned turn = unsigned(key & 31);
    const uint64_t turned = turn ? key << turn | key >> (64 - turn) : key;
    uint8_t bytes[16];
    for (int i = 0; i < 8; ++i) {
        bytes[i] = uint8_t(key >> (8 * i));
        bytes[8 + i] = uint8_t(turned >> (8 * i));
    }
    Crc64Step step{lengthSeed(sizeof bytes)};
    inR2007Order(bytes, sizeof bytes, step);
    return ~step.c;
}

#if defined(__x86_64__)

namespace {

bool hasSsse3()
{
    static const bool has = __builtin_cpu_supports("ssse3");
    return has;
}

// The R2007 page checksum's sums over `blocks` 32-byte blocks: per block, sum2 gains 32 times sum1
// plus each byte weighted by the additions it takes part in (byte 8g + q of the block 8 (3 - g)
// plus the weight of its place in a group read as 6, 7, 4, 5, 2, 3, 0, 1), sum1 the bytes. With
// at most 173 blocks (5536 bytes) after sums below 0xFFF1 nothing overflows.
__attribute__((target("ssse3"))) void r2007ChecksumBlocks(const uint8_t* p, size_t blocks, uint32_t& sum1, uint32_t& sum2)
{
    alignas(16) static constexpr int8_t kWeights[32] = {26, 25, 28, 27, 30, 29, 32, 31, 18, 17, 20, 19, 22, 21, 24, 23,
                                                        10, 9,  12, 11, 14, 13, 16, 15, 2,  1,  4,  3,  6,  5,  8,  7};
    const __m128i weightsLow = _mm_load_si128(reinterpret_cast<const __m128i*>(kWeights));
    const __m128i weightsHigh = _mm_load_si128(reinterpret_cast<const __m128i*>(kWeights + 16));
    const __m128i ones = _mm_set1_epi16(1);
    const __m128i zero = _mm_setzero_si128();
    for (size_t b = 0; b < blocks; ++b, p += 32) {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
        const __m128i bytes = _mm_add_epi64(_mm_sad_epu8(low, zero), _mm_sad_epu8(high, zero));
        __m128i weighted = _mm_madd_epi16(
            _mm_add_epi16(_mm_maddubs_epi16(low, weightsLow), _mm_maddubs_epi16(high, weightsHigh)), ones);
        weighted = _mm_add_epi32(weighted, _mm_shuffle_epi32(weighted, 0x4E));
        weighted = _mm_add_epi32(weighted, _mm_shuffle_epi32(weighted, 0xB1));
        sum2 += 32 * sum1 + uint32_t(_mm_cvtsi128_si32(weighted));
        sum1 += uint32_t(_mm_cvtsi128_si32(bytes)) + uint32_t(_mm_cvtsi128_si32(_mm_unpackhi_epi64(bytes, bytes)));
    }
}

}  // namespace

#endif

uint32_t r2007Checksum(const uint8_t* data, size_t size)
{
    // The page checksum's sums, seeded with one generator step of the length and reduced every
    // 0x15B0 bytes like pageChecksum, over the bytes in R2007 order. A group of eight adds to
    // sum2 eight times sum1 plus each byte weighted by the additions it takes part in, so the
    // loop needs no per-byte work; 0x15B0 is a whole number of groups.
    const uint32_t seed = uint32_t(lcg(size));
    uint32_t sum1 = seed & 0xffff;
    uint32_t sum2 = seed >> 16;
    auto groups = [&](const uint8_t* p, size_t n) {
        for (const uint8_t* end = p + n; p < end; p += 8) {
            sum2 += 8 * sum1 + 8u * p[6] + 7u * p[7] + 6u * p[4] + 5u * p[5] + 4u * p[2] + 3u * p[3] + 2u * p[0] + p[1];
            sum1 += uint32_t(p[0]) + p[1] + p[2] + p[3] + p[4] + p[5] + p[6] + p[7];
        }
    };
    size_t i = 0;
#if defined(__x86_64__)
    // 32 bytes a step where the processor can; the sums are reduced at other places than byte by
    // byte, which gives the same remainders (no sum overflows in between).
    if (size >= 64 && hasSsse3()) {
        constexpr size_t kChunk = 173;  // blocks between reductions
        const size_t blocks = size / 32;
        for (size_t b = 0; b < blocks; b += kChunk) {
            r2007ChecksumBlocks(data + 32 * b, std::min(kChunk, blocks - b), sum1, sum2);
            sum1 %= 0xfff1;
            sum2 %= 0xfff1;
        }
        i = blocks * 32;
    }
#endif
    for (; size - i >= 0x15b0; i += 0x15b0) {
        groups(data + i, 0x15b0);
        sum1 %= 0xfff1;
        sum2 %= 0xfff1;
    }
    const size_t whole = (size - i) & ~size_t(7);
    groups(data + i, whole);
    i += whole;
    struct Step {
        uint32_t& sum1;
        uint32_t& sum2;
        void operator()(uint8_t b)
        {
            sum1 += b;
            sum2 += sum1;
        }
    } step{sum1, sum2};
    inR2007Order(data + i, size - i, step);
    if (size) {
        sum1 %= 0xfff1;
        sum2 %= 0xfff1;
    }
    return (sum2 << 16) | (sum1 & 0xffff);
}

}  // namespace kit::dwg
