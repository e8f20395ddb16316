// The DXF reader's quick number parsing gives exactly what from_chars gives and the writer's
// quick formatting what to_chars gives (the saved drawing must not change by a bit), and the
// handle index finds what was put in, for dense and scattered handles alike.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "kit/handle_map.h"
#include "number_text.h"

namespace {

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void expectLikeFromChars(const std::string& text)
{
    double expected = 0.0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), expected);
    const bool valid = !text.empty() && r.ec == std::errc() && r.ptr == text.data() + text.size();
    double got = 0.0;
    ASSERT_EQ(kit::detail::parseReal(text, got), valid) << text;
    if (valid)
        EXPECT_TRUE(sameBits(got, expected)) << text << ": " << got << " instead of " << expected;
}

TEST(NumberText, RealsAsFromCharsGivesThem)
{
    for (const char* text : {"0", "-0", "0.0", "-0.0", "1", "-1", "1.5", ".5", "5.", "-.5", "0.1", "0.3",
                             "123456789012345678", "1234567890123456789", "12345678901234567890",
                             "9007199254740992", "9007199254740993", "9007199254740991.5", "1e22", "1e23",
                             "1e-22", "1e-23", "1.7976931348623157e308", "4.9e-324", "2.2250738585072014e-308",
                             "1E+03", "1e+3", "1e-5", "1.0e0", "1e", "1e+", "e5", "", "-", ".", "+1", " 1", "1 ",
                             "1.2.3", "0x10", "inf", "nan", "-inf", "1e99999", "00000000000000000001.25",
                             "0.000000000000000000000000001", "1234.567890123456", "-9876.543210987654"})
        expectLikeFromChars(text);
}

TEST(NumberText, RandomRealsInTheFormsWritersUse)
{
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> coordinate(-1e6, 1e6);
    std::uniform_int_distribution<int> exponent(-30, 30);
    char buf[64];
    for (int i = 0; i < 20000; ++i) {
        const double v = coordinate(random) * std::pow(10.0, exponent(random));
        const auto r = std::to_chars(buf, buf + sizeof buf, v);
        expectLikeFromChars(std::string(buf, r.ptr));
        for (const char* format : {"%.16g", "%.15g", "%.6f", "%.10e", "%.12f"}) {
            std::snprintf(buf, sizeof buf, format, v);
            expectLikeFromChars(buf);
        }
    }
}

TEST(NumberText, Integers)
{
    const struct {
        const char* text;
        bool valid;
        int64_t value;
    } cases[] = {{"0", true, 0},          {"-0", true, 0},        {"42", true, 42},    {"-42", true, -42},
                 {"000123", true, 123},   {"", false, 0},         {"-", false, 0},     {"+5", false, 0},
                 {"1.0", false, 0},       {"12a", false, 0},      {" 1", false, 0},
                 {"999999999999999999", true, 999999999999999999LL},
                 {"9223372036854775807", true, std::numeric_limits<int64_t>::max()},
                 {"-9223372036854775808", true, std::numeric_limits<int64_t>::min()},
                 {"9223372036854775808", false, 0}};
    for (const auto& c : cases) {
        int64_t v = -1;
        EXPECT_EQ(kit::detail::parseInteger(c.text, v), c.valid) << c.text;
        if (c.valid)
            EXPECT_EQ(v, c.value) << c.text;
    }
}

void expectLikeToChars(double v)
{
    char expected[64], got[64];
    const auto r = std::to_chars(expected, expected + sizeof expected, v, std::chars_format::general, 16);
    const size_t n = kit::detail::formatReal16(got, v);
    EXPECT_EQ(std::string(got, n), std::string(expected, r.ptr)) << std::hexfloat << v;
}

TEST(NumberText, SixteenDigitRealsAsToCharsGivesThem)
{
    // Fixed cases: zeros, limits of the quick range, values whose sixteen digits are not their
    // shortest form (9.3 is 9.300000000000001), rounding up to the next power of ten.
    for (double v : {0.0, -0.0, 1.0, -1.0, 0.1, 9.3, -9.3, 1e15, -1e15, 1e-4, 9.999999999999999e14,
                     999999999999999.9, 0.00009999999999999999, 1e-5, 123456789012345.6, 1150.0,
                     1170.001963625462, -2.416666666666667, 0.3, 2.5, 0.125, 1e16, 1e300, 5e-324,
                     std::numeric_limits<double>::max(), std::numeric_limits<double>::min()})
        expectLikeToChars(v);
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> coordinate(-1e6, 1e6);
    std::uniform_int_distribution<int> exponent(-14, 12);
    char buf[64];
    for (int i = 0; i < 20000; ++i) {
        const double v = coordinate(random) * std::pow(10.0, exponent(random));
        expectLikeToChars(v);
        // Values read from the short decimals drawings hold, and from any bits.
        std::snprintf(buf, sizeof buf, "%.*f", i % 7, v);
        expectLikeToChars(std::strtod(buf, nullptr));
        const uint64_t bits = random();
        double any;
        std::memcpy(&any, &bits, sizeof any);
        if (std::isfinite(any))
            expectLikeToChars(any);
        // Next to powers of ten, where the number of digits before the point changes.
        const double power = std::pow(10.0, i % 21 - 5);
        expectLikeToChars(std::nextafter(power, 0.0));
        expectLikeToChars(std::nextafter(power, 1e300));
    }
}

TEST(HandleTable, DenseScatteredAndRepeatedHandles)
{
    kit::detail::HandleTable<uint32_t> table;
    std::vector<uint64_t> handles;
    for (uint64_t h = 1; h < 5000; h += 3)
        handles.push_back(h);  // dense
    for (uint64_t k = 1; k < 3000; ++k)
        handles.push_back(k << 32);  // scattered, all equal in their low bits
    handles.push_back(~uint64_t(0));
    for (size_t i = 0; i < handles.size(); ++i)
        ASSERT_TRUE(table.insert(handles[i], uint32_t(i + 1))) << handles[i];
    EXPECT_EQ(table.size(), handles.size());
    for (size_t i = 0; i < handles.size(); ++i)
        EXPECT_EQ(table.find(handles[i]), uint32_t(i + 1)) << handles[i];
    // A handle already there keeps its first value; handle 0 and "none" values are refused.
    EXPECT_FALSE(table.insert(handles[5], 99));
    EXPECT_EQ(table.find(handles[5]), 6u);
    EXPECT_FALSE(table.insert(0, 1));
    EXPECT_FALSE(table.insert(77777, 0));
    for (uint64_t absent : {uint64_t(0), uint64_t(2), uint64_t(5000), uint64_t(1) << 33 | 1, uint64_t(123456789)})
        EXPECT_FALSE(table.contains(absent)) << absent;
}

}  // namespace
