#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "common/StringUtils.h"

using Brackle::Quillory::Main::FormatArg;
using Brackle::Quillory::Main::StringUtils;

namespace {

struct FormatCase {
    const char* format;
    FormatArg arg;
    const char* expected;
};

// One argument per case so the table stays readable; multi-argument items are tested below.
const FormatCase FORMAT_CASES[] = {
    {"{0}", 42, "42"},
    {"{0}", -7, "-7"},
    {"{0}", std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
    {"{0}", std::numeric_limits<std::uint64_t>::max(), "18446744073709551615"},
    {"{0}", 0.1, "0.1"},
    {"{0}", 0.1f, "0.1"},
    {"{0}", 1.5e15, "1.5E+15"},
    {"{0}", 123456789012345.0, "123456789012345"},
    {"{0}", 0.00001, "1E-05"},
    {"{0}", 2.0, "2"},
    {"{0}", true, "True"},
    {"{0}", 'x', "x"},
    {"{0}", "text", "text"},
    {"x {0}", 3, "x 3"},
    {"{0:00}", 5, "05"},
    {"{0:00}", 123, "123"},
    {"{0:00}", -5, "-05"},
    {"{0:0}", 0, "0"},
    {"{0:00}", 5.5, "06"},
    {"{0:0.0}", 0.25, "0.3"},      // ties round away from zero
    {"{0:0.00}", 2.675, "2.68"},   // custom patterns round on 15 significant digits
    {"{0:0.##}", 1.0, "1"},
    {"{0:0.##}", 1.5, "1.5"},
    {"{0:#,##0}", 1234567, "1,234,567"},
    {"{0:#,0.0}", 1234.56, "1,234.6"},
    {"{0:0,}", 12345, "12"},       // a comma before the point scales by 1000
    {"{0:0%}", 0.25, "25%"},
    {"{0:#}", 0, ""},
    {"{0:.00}", 12.5, "12.50"},
    {"{0:(###) ###-####}", 1234567890LL, "(123) 456-7890"},
    {"{0:0;(0);zero}", -3, "(3)"},
    {"{0:0;(0);zero}", 0, "zero"},
    {"{0:'#'0}", 7, "#7"},
    {"{0:D2}", 7, "07"},
    {"{0:D}", -12, "-12"},
    {"{0:N0}", 1234567, "1,234,567"},
    {"{0:N0}", 1234.5, "1,235"},
    {"{0:N}", 1234.5, "1,234.50"},
    {"{0:N1}", -0.04, "0.0"},
    {"{0:F1}", 2.25, "2.3"},
    {"{0:F1}", 1.45f, "1.5"},      // 1.45f is just above 1.45
    {"{0:F0}", 0.5, "1"},
    {"{0:F2}", 3, "3.00"},
    {"{0:F3}", 1e-10, "0.000"},
    {"{0:P0}", 0.256, "26 %"},
    {"{0:E2}", 12345.0, "1.23E+004"},
    {"{0:e1}", 0.0, "0.0e+000"},
    {"{0:G3}", 12345.0, "1.23E+04"},
    {"{0:G3}", 1.5, "1.5"},
    {"{0:X}", 255, "FF"},
    {"{0:x4}", 255, "00ff"},
    {"{0:X}", -1, "FFFFFFFF"},
    {"{0:F2}", std::numeric_limits<double>::quiet_NaN(), "NaN"},
    {"{0}", -std::numeric_limits<double>::infinity(), "-Infinity"},
    {"{0:00}", "text", "text"},    // non-numbers ignore the format
    {"{0,5}", 42, "   42"},
    {"{0,-5}|", 42, "42   |"},
    {"{0,3}", "é", "  é"},          // width counts characters, not bytes
    {"{0 , 4:00}", 7, "  07"},
    {"{{{0}}}", 1, "{1}"},
    {"{0:F1}", 5e-324, "0.0"},
    {"{0:F0}", 1e21, "1000000000000000000000"},
};

class FormatTable : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatTable, FormatsLikeTheTextTemplatesExpect) {
    const FormatCase& c = GetParam();
    const FormatArg args[] = {c.arg};
    EXPECT_EQ(StringUtils::FormatArgs(c.format, args), c.expected) << "format " << c.format;
}

INSTANTIATE_TEST_SUITE_P(StringUtils, FormatTable, ::testing::ValuesIn(FORMAT_CASES));

TEST(StringUtils, FormatFailuresGiveTheDefaultValue) {
    const char* bad[] = {
        "{1}",       // index beyond the arguments
        "{",         // unclosed item
        "{0",        // unclosed item
        "}",         // lone closing brace
        "a } b",     // lone closing brace inside text
        "{x}",       // index is not a number
        "{-1}",      // negative index
        "{0,}",      // alignment without a number
        "{0:D2}",    // applied to a double below
        "{0:Q}",     // unknown standard format
        "{0:F100}",  // precision beyond 99
        "{0:0.0E+0}",
        "{0:'open}",
        "{0:{1}}",
    };
    for (const char* f : bad) {
        EXPECT_EQ(StringUtils::Format(f, 1.5), "empty") << f;
    }
    EXPECT_EQ(StringUtils::Format("{0:D2}", 3), "03");  // the same format is fine on an integer
}

TEST(StringUtils, FormatWithManyArgumentsAndRepeatedIndices) {
    EXPECT_EQ(StringUtils::Format("AdUnitId: {0}; AdPlacement: {1}; AdType: {2}; Revenue: {3}", "unit", "menu",
                                  "Force", 0.0125),
              "AdUnitId: unit; AdPlacement: menu; AdType: Force; Revenue: 0.0125");
    EXPECT_EQ(StringUtils::Format("{1}{0}{1}", 'a', 'b'), "bab");
    EXPECT_EQ(StringUtils::Format("{15}", 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15), "15");
    std::string s = "owned";
    EXPECT_EQ(StringUtils::Format("{0}-{1}", s, std::string_view("view")), "owned-view");
    const char* nothing = nullptr;
    EXPECT_EQ(StringUtils::Format("[{0}]", nothing), "[]");
}

TEST(StringUtils, TryFormatToKeepsTheBufferOnError) {
    std::string out = "prefix:";
    const FormatArg args[] = {1};
    EXPECT_FALSE(StringUtils::TryFormatTo(out, "{0}{1}", args));
    EXPECT_EQ(out, "prefix:");
    EXPECT_TRUE(StringUtils::TryFormatTo(out, "{0:00}", args));
    EXPECT_EQ(out, "prefix:01");
}

TEST(StringUtils, StripHTMLRemovesTagsWithoutBlanks) {
    struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"<b>Best</b> score", "Best score"},
        {"<color=#FFD700>x 3</color>", "x 3"},
        {"<sprite name=star> 5", "<sprite name=star> 5"},  // a blank keeps the tag
        {"a < b > c", "a < b > c"},
        {"<<b>>", ">"},                                    // the match starts at the first '<'
        {"<^b>x", "<^b>x"},
        {"<>", ""},
        {"no tags", "no tags"},
        {"open <b", "open <b"},
        {"", ""},
    };
    for (auto& c : cases) EXPECT_EQ(StringUtils::StripHTML(c.in), c.out) << c.in;
}

}  // namespace
