#pragma once
// Numbers of DXF text: parsing and formatting that give exactly what std::from_chars and
// std::to_chars give, with quick paths for the short forms drawings are full of.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace kit::detail {

// The short form of a real at p (digits, a point, digits, an exponent; at most 19 digits, a
// mantissa of 53 bits and a power of ten within 10^22): such a value is exact in one
// multiplication or division of two exact doubles, so it is the correctly rounded value that
// from_chars gives. Returns where the number ends, or nullptr when the text is not of that form.
inline const char* quickReal(const char* p, const char* end, double& out)
{
    static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const bool negative = p < end && *p == '-';
    p += negative ? 1 : 0;
    // Up to 19 digits in all (leading zeros too) fit in m; longer texts are left to from_chars.
    uint64_t m = 0;
    const char* const first = p;
    for (; p < end && unsigned(*p - '0') < 10; ++p)
        m = m * 10 + unsigned(*p - '0');
    int digits = int(p - first), exp10 = 0;
    if (p < end && *p == '.') {
        const char* const fraction = ++p;
        for (; p < end && unsigned(*p - '0') < 10; ++p)
            m = m * 10 + unsigned(*p - '0');
        exp10 = -int(p - fraction);
        digits -= exp10;
    }
    if (digits == 0 || digits > 19)
        return nullptr;
    if (p < end && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        const bool expNegative = q < end && *q == '-';
        q += (q < end && (*q == '-' || *q == '+')) ? 1 : 0;
        int e = 0, expDigits = 0;
        for (; q < end && unsigned(*q - '0') < 10 && expDigits < 5; ++q, ++expDigits)
            e = e * 10 + (*q - '0');
        if (expDigits == 0 || expDigits == 5)
            return nullptr;
        exp10 += expNegative ? -e : e;
        p = q;
    }
    if (m == 0) {
        out = negative ? -0.0 : 0.0;
        return p;
    }
    if (m > (uint64_t(1) << 53) || exp10 < -22 || exp10 > 22)
        return nullptr;
    const double v = exp10 < 0 ? double(m) / kPow10[-exp10] : double(m) * kPow10[exp10];
    out = negative ? -v : v;
    return p;
}

// A decimal real ("-12.5", "1.5E+03"): the short form quickly, everything else through
// from_chars. False when s is not a number.
inline bool parseReal(std::string_view s, double& out)
{
    const char* const end = s.data() + s.size();
    if (quickReal(s.data(), end, out) == end && !s.empty())
        return true;
    const auto r = std::from_chars(s.data(), end, out);
    return !s.empty() && r.ec == std::errc() && r.ptr == end;
}

// The short form of an integer at p (an optional '-' and up to 18 digits). Returns where it
// ends, or nullptr when there is none.
inline const char* quickInteger(const char* p, const char* end, int64_t& out)
{
    const bool negative = p < end && *p == '-';
    p += negative ? 1 : 0;
    const char* digits = p;
    int64_t v = 0;
    for (; p < end && unsigned(*p - '0') < 10 && p - digits < 18; ++p)
        v = v * 10 + (*p - '0');
    if (p == digits || (p < end && unsigned(*p - '0') < 10))
        return nullptr;
    out = negative ? -v : v;
    return p;
}

// A decimal integer ("-42"); false when s is not one or it does not fit.
inline bool parseInteger(std::string_view s, int64_t& out)
{
    const char* const end = s.data() + s.size();
    if (quickInteger(s.data(), end, out) == end)
        return true;
    const auto r = std::from_chars(s.data(), end, out);
    return !s.empty() && r.ec == std::errc() && r.ptr == end;
}


// The text of a finite real as std::to_chars gives it with chars_format::general and precision
// 16 (printf's "%.16g"); returns its length (buf holds at least 48 bytes). Values from 1e-4 up to
// 1e15 (coordinates, sizes, angles) are rounded to their sixteen digits exactly in integers, from
// the value's bits: the digits are those of the binary value, so they are what to_chars gives.
// Halfway cases and other values go through to_chars.
inline size_t formatReal16(char* buf, double v)
{
    const double a = v < 0 ? -v : v;
    char* p = buf;
    if (a == 0.0 || (a >= 1e-4 && a < 1e15)) {
        if (std::signbit(v))
            *p++ = '-';
        if (a == 0.0) {
            *p++ = '0';
            return size_t(p - buf);
        }
        uint64_t bits;
        std::memcpy(&bits, &a, sizeof a);
        const int biased = int(bits >> 52);
        const uint64_t mantissa = (bits & ((uint64_t(1) << 52) - 1)) | (uint64_t(1) << 52);
        const int shift = 1075 - biased;  // a = mantissa / 2^shift, shift from 3 to 66 here
        // The decimal exponent of a is floor(exp2 * log10(2)) or one more.
        static constexpr uint64_t kPow10[] = {1ull, 10ull, 100ull, 1000ull, 10000ull, 100000ull, 1000000ull,
                                              10000000ull, 100000000ull, 1000000000ull, 10000000000ull,
                                              100000000000ull, 1000000000000ull, 10000000000000ull,
                                              100000000000000ull, 1000000000000000ull, 10000000000000000ull,
                                              100000000000000000ull, 1000000000000000000ull,
                                              10000000000000000000ull};
        int e = ((biased - 1023) * 78913) >> 18;
        uint64_t q = 0;
        bool found = false;
        for (int attempt = 0; attempt < 3 && !found; ++attempt) {
            const int k = 15 - e;  // q = a * 10^k rounded, sixteen digits when e is right
            if (k < 0 || k > 20)
                break;
            const unsigned __int128 n = (unsigned __int128)kPow10[k < 20 ? k : 19] * mantissa * (k < 20 ? 1u : 10u);
            const unsigned __int128 rest = n & (((unsigned __int128)1 << shift) - 1);
            const unsigned __int128 half = (unsigned __int128)1 << (shift - 1);
            if (rest == half)
                break;  // halfway: left to to_chars
            q = uint64_t(n >> shift) + (rest > half ? 1 : 0);
            if (q >= 10000000000000000ull)
                ++e;
            else if (q < 1000000000000000ull)
                --e;
            else
                found = true;
        }
        if (found && e >= -4) {
            static constexpr char kPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                             "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                             "8081828384858687888990919293949596979899";
            char digits[32] = {};  // sixteen digits, then room for copies of sixteen bytes
            uint32_t halves[2] = {uint32_t(q / 100000000), uint32_t(q % 100000000)};
            for (int h = 0; h < 2; ++h) {
                for (int i = 6; i >= 0; i -= 2, halves[h] /= 100)
                    std::memcpy(digits + 8 * h + i, kPairs + 2 * (halves[h] % 100), 2);
            }
            // The last digit to write: trailing zeros are left out (digits[0] is no zero).
            int last = 15;
            for (int h = 1; h >= 0; --h) {
                uint64_t word;
                std::memcpy(&word, digits + 8 * h, 8);
                const uint64_t other = word ^ 0x3030303030303030ull;  // zero bytes for '0'
                const uint64_t nonZero =
                    (((other & 0x7F7F7F7F7F7F7F7Full) + 0x7F7F7F7F7F7F7F7Full) | other) & 0x8080808080808080ull;
                if (nonZero) {
                    last = 8 * h + 7 - __builtin_clzll(nonZero) / 8;
                    break;
                }
            }
            // Sixteen bytes are copied at a time: buf has room for them past the text.
            if (e >= 0) {
                std::memcpy(p, digits, 16);
                p += e + 1;
                if (last > e) {
                    *p++ = '.';
                    std::memcpy(p, digits + e + 1, 16);
                    p += last - e;
                }
            } else {
                static constexpr char kPoint[8] = {'0', '.', '0', '0', '0', '0', '0', '0'};
                std::memcpy(p, kPoint, 8);
                p += 1 - e;
                std::memcpy(p, digits, 16);
                p += last + 1;
            }
            return size_t(p - buf);
        }
        p = buf;
    }
    const auto r = std::to_chars(buf, buf + 48, v, std::chars_format::general, 16);
    return size_t(r.ptr - buf);
}

}  // namespace kit::detail
