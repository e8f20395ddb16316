/*
 * Checks how the program's arguments are sorted into three text slots, two flags and the letter of
 * a switch left without its value. The first table runs as one test per row; the second loops
 * inside a single test and also checks the missing value. Every row is parsed into a new object,
 * so nothing carries over from the row before. Together the rows fix the difference between dash
 * and slash: after a switch a dash token is taken as its value, while a slash with one letter is
 * the next switch.
 */
#include <gtest/gtest.h>

#include "app/command_line.h"

namespace {

// An empty string means the slot stays unset, and the flags default to false so that rows without
// them can leave them out.
struct CommandLineCase {
    QStringList arguments;
    QString a, b, c;
    bool d = false;
    bool r = false;
};

// GoogleTest finds this function through the namespace of its argument, so it has to stay beside
// the struct. Failure messages then show the command line.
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

// Plain names fill A, then C, and a third is dropped, as "z" shows. In the row "-B", "/o" the
// value has two characters and starts with a slash, so it is read as a switch and B stays empty.
// When a switch is repeated, the last value wins.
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

TEST(CommandLine, AValueStartingWithADashIsTheValueAndAMissingValueIsNamed)
{
    struct Case {
        QStringList arguments;
        QString a, b, c;
        char16_t missing;
    };
    // In "-A", "-B", "out" the second token becomes A's value, and "out" is then a plain name that
    // goes to C because A is filled. A zero in the last column means that no value was missing.
    const Case cases[] = {
        {{"-A", "-plan.dxf", "-B", "-out", "-C", "-o.opt"}, "-plan.dxf", "-out", "-o.opt", 0},
        {{"-A", "-B", "out"}, "-B", "", "out", 0},
        {{"-A", "in.dxf", "-D"}, "in.dxf", "", "", 0},
        {{"-A"}, "", "", "", u'A'},
        {{"in.dxf", "-C"}, "in.dxf", "", "", u'C'},
        {{"/A", "/B", "out"}, "", "out", "", u'A'},  // "/B" is a switch: A has no value
        {{"-B", "/o"}, "", "", "", u'B'},
        {{"-A", "x", "/C", "/D"}, "x", "", "", u'C'},
    };
    for (const Case& c : cases) {
        TessarCommandLineInfo info;
        info.ParseArguments(c.arguments);
        const std::string text = c.arguments.join(' ').toStdString();
        EXPECT_EQ(info.m_strSlotA, c.a) << text;
        EXPECT_EQ(info.m_strSlotB, c.b) << text;
        EXPECT_EQ(info.m_strSlotC, c.c) << text;
        EXPECT_EQ(info.m_cMissingValue, c.missing) << text;
    }
    EXPECT_TRUE(CommandLineUsage().startsWith("Usage: Norvane -A INPUT -B OUTPUT-FOLDER -C OPTIONS.opt"));
}

}  // namespace
