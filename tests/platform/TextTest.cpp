/*
 * Checks text helpers that parse numbers, fold case and trim. The parsers give a usable number for
 * bad or oversized input instead of reporting an error, so the tests compare values only. One test
 * changes the process-wide numeric locale and an environment variable, and puts both back before
 * it checks anything.
 */
#include "platform/Text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "tests/platform/TempFolder.h"

namespace xui::platform {
namespace {

TEST(Text, ParseIntFollowsAtoiAndClamps) {
    struct Case {
        std::string_view text;
        int32_t value;
    };
    // A sign must touch its digits, so "- 5" gives 0. One step past either limit clamps instead of
    // wrapping, and a long run of leading zeros is not mistaken for overflow.
    const Case cases[] = {
        {"42", 42},
        {"  \t-17xyz", -17},
        {"+5", 5},
        {"", 0},
        {"abc", 0},
        {"- 5", 0},
        {"2147483647", 2147483647},
        {"2147483648", std::numeric_limits<int32_t>::max()},
        {"-2147483648", std::numeric_limits<int32_t>::min()},
        {"-2147483649", std::numeric_limits<int32_t>::min()},
        {"99999999999999999999999999999", std::numeric_limits<int32_t>::max()},
        {"-99999999999999999999999999999", std::numeric_limits<int32_t>::min()},
        {"0000000000000000000000000012", 12},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseInt(c.text), c.value) << c.text;
}

TEST(Text, ParseDoubleFollowsAtofAndStaysFinite) {
    EXPECT_DOUBLE_EQ(ParseDouble(" 1.5e2x"), 150.0);
    EXPECT_DOUBLE_EQ(ParseDouble("x"), 0.0);
    EXPECT_DOUBLE_EQ(ParseDouble("nan"), 0.0);
    EXPECT_TRUE(std::isfinite(ParseDouble("1e999")));
    EXPECT_TRUE(std::isfinite(ParseDouble("-inf")));
    // The view covers only "7.2"; reading on to the end of the literal would give 7.25.
    EXPECT_DOUBLE_EQ(ParseDouble(std::string_view("7.25junk", 3)), 7.2);
}

// A Qt host sets the C library's locale from the user's environment; settings are written with
// "." whatever that locale is. The test builds a locale with a decimal comma for itself.
TEST(Text, ParseDoubleIgnoresTheProcessLocale) {
    xui::testing::TempFolder temp;
    const std::string command =
        "localedef -i de_DE -f UTF-8 " + temp.path() + "/de_DE.UTF-8 >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0)
        GTEST_SKIP() << "localedef cannot build de_DE.UTF-8 here";
    const char* oldPath = std::getenv("LOCPATH");
    // Copied because setenv may invalidate the pointer that getenv returned.
    const std::string savedPath = oldPath != nullptr ? oldPath : "";
    ::setenv("LOCPATH", temp.path().c_str(), 1);
    const bool switched = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    const double dotted = ParseDouble("0.5");
    const double large = ParseDouble(" -1.25e3");
    // Restored before the skip and the checks, as GTEST_SKIP leaves the function at once.
    std::setlocale(LC_NUMERIC, "C");
    if (oldPath != nullptr) {
        ::setenv("LOCPATH", savedPath.c_str(), 1);
    } else {
        ::unsetenv("LOCPATH");
    }
    if (!switched)
        GTEST_SKIP() << "the de_DE.UTF-8 locale does not load";
    EXPECT_DOUBLE_EQ(dotted, 0.5);
    EXPECT_DOUBLE_EQ(large, -1250.0);
}

TEST(Text, CaseFoldsAsciiOnly) {
    EXPECT_TRUE(EqualsNoCase("ShowSysUI", "SHOWSYSUI"));
    EXPECT_FALSE(EqualsNoCase("UI", "UIX"));
    EXPECT_EQ(ToUpperAscii("ab屏c"), "AB屏C");
    // The second bytes differ only in bit 0x20, as ASCII upper and lower case do, so folding
    // without a letter check would match them.
    EXPECT_FALSE(EqualsNoCase("\xC3\xA4", "\xC3\x84"));  // "ä" and "Ä" stay different
    EXPECT_EQ(Trim(" \t\r\n a b \v\f"), "a b");
}

}  // namespace
}  // namespace xui::platform
