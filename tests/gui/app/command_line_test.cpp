#include <gtest/gtest.h>

#include "app/command_line.h"

namespace {

struct CommandLineCase {
    QStringList arguments;
    QString a, b, c;
    bool d = false;
    bool r = false;
};

void PrintTo(const CommandLineCase& c, std::ostream* os) { *os << c.arguments.join(' ').toStdString(); }

class CommandLineTest : public testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineTest, FillsSlotsAndFlags)
{
    const CommandLineCase& t = GetParam();
    TessarCommandLineInfo info;
    info.ParseArguments(t.arguments);
    EXPECT_EQ(info.m_strSlotA, t.a);
    EXPECT_EQ(info.m_strSlotB, t.b);
    EXPECT_EQ(info.m_strSlotC, t.c);
    EXPECT_EQ(info.m_bFlagD, t.d);
    EXPECT_EQ(info.m_bFlagR, t.r);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineTest,
    testing::Values(
        CommandLineCase{{"-A", "/in", "-B", "/out", "-C", "/set.opt"}, "/in", "/out", "/set.opt"},
        CommandLineCase{{"x.dwg", "y.opt", "z"}, "x.dwg", "", "y.opt"},  // two plain names: A, then C
        CommandLineCase{{"/a", "in.dwg"}, "in.dwg", "", ""},
        CommandLineCase{{"-a", "in.dwg"}, "in.dwg", "", ""},
        CommandLineCase{{"/ab", "x"}, "/ab", "", "x"},  // "/ab" is no switch but a name
        CommandLineCase{{"-ab", "x"}, "x", "", ""},     // "-ab" is an unknown switch
        CommandLineCase{{"/A", "/B", "out"}, "", "out", ""},
        CommandLineCase{{"/D", "/R"}, "", "", "", true, true},
        CommandLineCase{{"-d", "-A", "/abs/path.dwg"}, "/abs/path.dwg", "", "", true, false},
        // Absolute paths are never switches; only a two-character "/X" token is one.
        CommandLineCase{{"/in/a.dwg", "-B", "/out"}, "/in/a.dwg", "/out", ""},
        CommandLineCase{{"-B", "/o"}, "", "", ""},
        CommandLineCase{{"-A"}, "", "", ""},  // a switch at the end has no effect
        CommandLineCase{{"-A", "one", "-A", "two"}, "two", "", ""}));

}  // namespace
