#include "tables/property_row.h"

#include <gtest/gtest.h>

namespace norvane::tables {
namespace {

TEST(ColorNames, NumbersWithoutNameShowTheirDigits)
{
    EXPECT_EQ(ColorNumberToName(42), "42");
}

}  // namespace
}  // namespace norvane::tables
