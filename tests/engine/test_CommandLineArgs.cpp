/*
 * Checks SplitCommandLine against a table of texts and the argument lists they should split into.
 * The cases cover blanks and tabs as separators, quoted groups, empty quotes and backslashes. They
 * also cover doubled quotes inside a group, an unclosed group and non-ASCII text.
 */
#include "uCommandLineArgs.h"

#include <gtest/gtest.h>

namespace {

struct SplitCase {
    const char* text;
    std::vector<const char*> expected;
};

class SplitCommandLineTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitCommandLineTest, FollowsTheWindowsRules) {
    const SplitCase& c = GetParam();
    QStringList expected;
    for (const char* item : c.expected)
        expected.append(QString::fromUtf8(item));
    EXPECT_EQ(SplitCommandLine(QString::fromUtf8(c.text)), expected) << "text: " << c.text;
}

// Backslashes stay literal unless a quote follows them. Two before a quote give one backslash and
// the quote still opens a group, so a\\"b c" gives a\b c. Three give one backslash and a literal
// quote.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitCommandLineTest,
    testing::Values(
        SplitCase{"", {}}, SplitCase{"   \t ", {}}, SplitCase{"a b\tc", {"a", "b", "c"}},
        SplitCase{"  lead  trail  ", {"lead", "trail"}},
        SplitCase{
            R"(interface ip set address "Local Area Connection" static 192.0.2.5)",
            {"interface", "ip", "set", "address", "Local Area Connection", "static", "192.0.2.5"}},
        SplitCase{R"("" x)", {"", "x"}}, SplitCase{R"(a"b c"d)", {"ab cd"}},
        SplitCase{R"(a\b)", {"a\\b"}}, SplitCase{R"(a\\b)", {"a\\\\b"}},
        SplitCase{R"(a\"b)", {"a\"b"}}, SplitCase{R"(a\\"b c")", {"a\\b c"}},
        SplitCase{R"(a\\\"b)", {"a\\\"b"}}, SplitCase{R"("a""b" c)", {"a\"b", "c"}},
        SplitCase{R"("unterminated group)", {"unterminated group"}},
        SplitCase{R"("x\" y")", {"x\" y"}},
        SplitCase{R"("trailing\\" next)", {"trailing\\", "next"}},
        SplitCase{"sp\xc3\xa4ter", {"sp\xc3\xa4ter"}}));

} // namespace
