/*
 * Checks how a time span is turned into text with its two leading units: days and hours from 24
 * hours up, hours and minutes from one hour, otherwise minutes and seconds. Smaller units are cut
 * off, not rounded.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <limits>

#include "widgets/UIUtil.h"

using Brackle::Quillory::Main::UIUtil;

namespace {

TEST(UIUtil, ToStringTime) {
    using std::chrono::hours;
    using std::chrono::minutes;
    using std::chrono::seconds;
    const struct {
        std::chrono::duration<double> span;
        const char* text;
        const char* number;
    } cases[] = {
        {hours(27), "01d 03h", "01:03"},
        {seconds(59), "00m 59s", "00:59"},
        {seconds(0), "00m 00s", "00:00"},
        {hours(2) + minutes(5) + seconds(59), "02h 05m", "02:05"},
        {hours(23) + minutes(59), "23h 59m", "23:59"},
        {hours(24 * 120), "120d 00h", "120:00"},
        {std::chrono::duration<double>(59.9), "00m 59s", "00:59"},
        {seconds(-65), "-01m -05s", "-01:-05"},
    };
    // Both styles share the same split: -65 s becomes -1 minute and -5 seconds, each part keeping
    // its sign.
    for (auto& c : cases) {
        EXPECT_EQ(UIUtil::ToStringTime(c.span, false), c.text) << c.span.count();
        EXPECT_EQ(UIUtil::ToStringTime(c.span, true), c.number) << c.span.count();
    }
    // Spans that cannot be split into whole units give an empty text.
    EXPECT_EQ(UIUtil::ToStringTime(std::chrono::duration<double>(std::numeric_limits<double>::quiet_NaN()), false),
              "");
    EXPECT_EQ(UIUtil::ToStringTime(std::chrono::duration<double>(1e300), true), "");
}

}  // namespace
