#pragma once
// Numbers of DXF text: parsing and formatting that give exactly what std::from_chars and
// std::to_chars give, with quick paths for the short forms drawings are full of.
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace kit::detail {

// The short form of a real at p (digits, a point, digits, an exponent; at most 19 significant
// digits, a mantissa of 53 bits and a power of ten within 10^22): such a value is exact in one
// multiplication or division of two exact doubles, so it is the correctly rounded value that
// from_chars gives. Returns where the number ends, or nullptr when the text is not of that form.
inline const char* quickReal(const char* p, const char* end, double& out)
{
    static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const bool negative = p < end && *p == '-';
    p += negative ? 1 : 0;
    uint64_t m = 0;
    int significant = 0, exp10 = 0, digits = 0;
    for (; p < end && unsigned(*p - '0') < 10; ++p, ++digits) {
        m = m * 10 + unsigned(*p - '0');
        significant += m != 0;
    }
    if (p < end && *p == '.') {
        for (++p; p < end && unsigned(*p - '0') < 10; ++p, ++digits) {
            m = m * 10 + unsigned(*p - '0');
            significant += m != 0;
            --exp10;
        }
    }
    if (digits == 0 || significant > 19)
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

}  // namespace kit::detail
