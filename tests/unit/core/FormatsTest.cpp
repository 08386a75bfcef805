/*
 * Compares the texts made for numbers, durations, dates and display widths with literals. Most
 * cases sit in tables whose rows call the function while the table is built, so all results exist
 * before the first comparison and the row's name tells which one differs. Functions that need
 * words get a TextLookup over the fixture's table in "en", and the date test sets the process's
 * time zone before it formats anything.
 */
#include "game/core/Formats.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <limits>

#include "unit/core/LangFixture.h"

namespace zq {
namespace {

TEST(Formats, CountsInUnitAndGroupedForms) {
    struct Case {
        const char* name;
        std::string got;
        const char* expected;
    };
    // The same 12345 takes two forms: grouped "12,345" for the diamond gift, unit "12K" for the
    // item gift and also for no gift.
    const Gift diamond{2, 0, 1, Value()};
    const Gift item{1, 101, 1, Value()};
    // Values sit on both sides of each switch. The unit form turns to K at 10000 and to M at 10^7,
    // while the power form keeps digits up to 99999 and stays in K below 10^8, so 12345678 is 12M
    // in one and 12345K in the other. Remainders are cut, not rounded: 1999 is 1.9K. not45 floors,
    // so -1.231 goes down to -1.24.
    const Case cases[] = {
        {"unit 9998", getFormatUnit(9998), "9998"},
        {"unit 9999", getFormatUnit(9999), "9999"},
        {"unit 10000", getFormatUnit(10000), "10K"},
        {"unit 10999 floors", getFormatUnit(10999), "10K"},
        {"unit 9999999", getFormatUnit(9999999), "9999K"},
        {"unit 10000000", getFormatUnit(10000000), "10M"},
        {"unit 12345678", getFormatUnit(12345678), "12M"},
        {"unit 10^10", getFormatUnit(10000000000), "10G"},
        {"unit absent", getFormatUnit(0), "0"},
        {"power 99999", getPowerShow(99999), "99999"},
        {"power 100000", getPowerShow(100000), "100K"},
        {"power 12345678", getPowerShow(12345678), "12345K"},
        {"power 10^8", getPowerShow(100000000), "100M"},
        {"num 0", getFormatNum(0), "0"},
        {"num 123", getFormatNum(123), "123"},
        {"num 1000", getFormatNum(1000), "1,000"},
        {"num 99999999", getFormatNum(99999999), "99,999,999"},
        {"num 10^8", getFormatNum(100000000), "100M"},
        {"num -150", getFormatNum(-150), "-150"},
        {"num -1500", getFormatNum(-1500), "-1,500"},
        {"num -123456", getFormatNum(-123456), "-123,456"},
        {"by params diamond", getFormatNumByParams(12345, &diamond), "12,345"},
        {"by params item", getFormatNumByParams(12345, &item), "12K"},
        {"by params none", getFormatNumByParams(12345, nullptr), "12K"},
        {"km 999", showKM(999), "999"},
        {"km 1050", showKM(1050), "1.0K"},
        {"km 1999", showKM(1999), "1.9K"},
        {"km 999999", showKM(999999), "999.9K"},
        {"km 1234567", showKM(1234567), "1.2M"},
        {"km 2500000000", showKM(2500000000.0), "2.5B"},
        {"not45 cuts", not45(1.239), "1.23"},
        {"not45 towards minus infinity", not45(-1.231), "-1.24"},
        {"not45 zero decimals", not45(2.9, 0), "2"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.name;
}

TEST(Formats, CountdownsAndTimeAgo) {
    testing::FixtureLang source;
    TextLookup text(source, "en");
    struct Case {
        const char* name;
        std::string got;
        const char* expected;
    };
    // 90061 is 86400 + 3600 + 60 + 1, one of each unit. Oversized input is held at int64's
    // maximum, which is 106751991167300 days and 55807 seconds, or 15:30:07. The "ago" texts round
    // up within a unit: 61 s is 2 minutes and 3599 s is 60 minutes, while 3600 s moves on to
    // hours.
    const Case cases[] = {
        {"under a day", getLeftTime(3725), "01:02:05"},
        {"a day and more", getLeftTime(90061), "1d 01:01:01"},
        {"fraction cut", getLeftTime(59.7), "00:00:59"},
        {"negative", getLeftTime(-5), "00:00:00"},
        {"last second of a day", getLeftTime(86399), "23:59:59"},
        {"one day", getLeftTime(86400), "1d 00:00:00"},
        {"text separator", getLeftTime(3725, ": "), "01: 02: 05"},
        {"four separators", getLeftTime(90061, {"d", "h", "m", "s"}), "1d01h01m01s"},
        {"four separators under a day", getLeftTime(3725, {"d", "h", "m", "s"}), "01h02m05s"},
        {"past int64 stops at its maximum", getLeftTime(1e300), "106751991167300d 15:30:07"},
        {"infinity too", getLeftTime(std::numeric_limits<double>::infinity()), "106751991167300d 15:30:07"},
        {"NaN as 0", getLeftTime(std::numeric_limits<double>::quiet_NaN()), "00:00:00"},
        {"ago 0 s", getTimeTips(text, 0), "1分钟内"},
        {"ago 60 s", getTimeTips(text, 60), "1分钟内"},
        {"ago negative", getTimeTips(text, -30), "1分钟内"},
        {"ago 61 s", getTimeTips(text, 61), "2 minutes ago"},
        {"ago 3599 s", getTimeTips(text, 3599), "60 minutes ago"},
        {"ago 3600 s", getTimeTips(text, 3600), "1 hours ago"},
        {"ago 86400 s", getTimeTips(text, 86400), "1 days ago"},
        {"days or clock, days", getTimeTips1(text, 2 * 86400 + 5), "2 days"},
        {"days or clock, clock", getTimeTips1(text, 3725), "01:02:05"},
        {"free", getDollarShow(text, 0), "Free"},
        {"price", getDollarShow(text, 499), "$4.99"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.name;
    // A first argument later than the second gives 0 instead of -10.
    EXPECT_EQ(getElapsedTime(100, 90), 0);
    EXPECT_EQ(getNumberNotLessThan0(-3), 0);
}

TEST(Formats, DatesInTheLocalZone) {
    // Local-time conversion depends on TZ, and tzset makes the C library take up the new value.
    // Without both, the expected hours would depend on the machine.
    setenv("TZ", "UTC", 1);
    tzset();
    const int64_t tick = 1562576703;  // 2019-07-08 09:05:03 UTC
    EXPECT_EQ(getFormatTime(tick), "07/08 09:05");
    EXPECT_EQ(getFormatTime1(tick), "07/08");
    EXPECT_EQ(showTimesWithOutSeconds(tick), "09:05");
    EXPECT_EQ(getDetailedTime(tick), "2019-07-08 09:05:03");
    EXPECT_EQ(getYearMonthDayTime(tick), "2019-07-08");
    // The year does not fit the calendar fields, so they stay zero: year 0 prints as 1900, month 0
    // as 01 and day 0 as 00.
    EXPECT_EQ(getDetailedTime(INT64_MAX), "1900-01-00 00:00:00") << "past the calendar: the zeroed date";
}

TEST(Formats, DisplayWidthAndCut) {
    // Three narrow letters and two wide characters: 3 + 2 * 2 = 7, or 3 + 2 * 1 = 5 when the
    // second argument sets the wide width to 1.
    const std::string mixed = "abc中文";
    EXPECT_EQ(getStringLen(mixed), 7);
    EXPECT_EQ(getStringLen(mixed, 1), 5);
    EXPECT_EQ(getStringLen("，"), 2) << "full-width punctuation counts like any wide character";
    // The character that crosses the limit is kept whole: after "abc" the width is 3, so a limit
    // of 4 still takes one wide character and ends at 5. By the same rule a limit of 0 yields one
    // character, if there is one.
    EXPECT_EQ(getStringByLen(mixed, 4), "abc中");
    EXPECT_EQ(getStringByLen(mixed, 100), mixed);
    EXPECT_EQ(getStringByLen(mixed, 0), "a");
    EXPECT_EQ(getStringByLen("", 0), "");
    // E4 opens a three-byte UTF-8 sequence but only two bytes are present. It still counts as one
    // wide character, 1 + 1 + 2 = 4.
    const std::string truncated = "ab\xE4\xB8";  // the last character lost its final byte
    EXPECT_EQ(getStringLen(truncated), 4);
    EXPECT_EQ(getStringByLen(truncated, 3), truncated) << "the cut ends at the text's end";
}

}  // namespace
}  // namespace zq
