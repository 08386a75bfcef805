#pragma once
// Display formats shared by every screen: counts, fight power, prices, countdowns, time-ago texts, dates,
// and the display width of a text.
//
// Sections
//   Counts      getFormatUnit, getPowerShow, getFormatNum, getFormatNumByParams, showKM, not45
//   Money       getDollarShow, getNumberNotLessThan0
//   Durations   getLeftTime, getTimeTips, getTimeTips1, getElapsedTime
//   Dates       getFormatTime, getFormatTime1, showTimesWithOutSeconds, getDetailedTime, getYearMonthDayTime
//   Width       getStringLen, getStringByLen
//
// House rule: fight power through getPowerShow, diamonds and exact amounts through getFormatNum, other
// counts through getFormatUnit, a gift's count through getFormatNumByParams. Words go through `lan`.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/core/Gift.h"
#include "game/core/Lang.h"

namespace zq {

// ---------------------------------------------------------------------------------------------------------
// Counts (all floored, never rounded)
// ---------------------------------------------------------------------------------------------------------

// Up to 9999 as it is; from 10000 the K form, from 10^7 M, from 10^10 G (10999 -> "10K").
std::string getFormatUnit(int64_t value);
// Up to 99999 as it is; from 100000 the K form, from 10^8 M, from 10^11 G (12345678 -> "12345K").
std::string getPowerShow(int64_t value);
// Comma groups of three ("-1,500"); from 10^8 up the form of getFormatUnit.
std::string getFormatNum(int64_t value);
// Diamonds (category 2) through getFormatNum, anything else (or no gift) through getFormatUnit.
std::string getFormatNumByParams(int64_t value, const Gift* gift);
// One decimal cut, with "K", "M" or "B": 1999 -> "1.9K"; below 1000 the count itself.
std::string showKM(double count);
// `num` cut towards minus infinity to `bit` decimals, written with exactly `bit` decimals.
std::string not45(double num, int bit = 2);

// ---------------------------------------------------------------------------------------------------------
// Money
// ---------------------------------------------------------------------------------------------------------

// Cents as "$4.99"; 0 as the localised word for free.
std::string getDollarShow(const TextLookup& text, int64_t cents);
// Negatives (and NaN) as 0.
double getNumberNotLessThan0(double num);

// ---------------------------------------------------------------------------------------------------------
// Durations (seconds, a fraction allowed and cut)
// ---------------------------------------------------------------------------------------------------------

// "1d 01:01:01", or "01:02:05" under a day; negatives as 0.
std::string getLeftTime(double second);
// The same with `flg` after the hours and the minutes (and "d " after the days).
std::string getLeftTime(double second, std::string_view flg);
// The same with the four separators after days, hours, minutes and seconds.
std::string getLeftTime(double second, const std::array<std::string, 4>& flg);
// "{1} days ago", "{1} hours ago", "{1} minutes ago" or "within {1} minute".
std::string getTimeTips(const TextLookup& text, double second);
// "{1} days", or "hh:mm:ss" under a day.
std::string getTimeTips1(const TextLookup& text, double second);
// Seconds from `t` to `serverTime`, never below 0.
double getElapsedTime(double t, double serverTime);

// ---------------------------------------------------------------------------------------------------------
// Dates (the device's local time zone)
// ---------------------------------------------------------------------------------------------------------

std::string getFormatTime(int64_t tick);             // "07/08 09:05"
std::string getFormatTime1(int64_t tick);            // "07/08"
std::string showTimesWithOutSeconds(int64_t tick);   // "09:05"
std::string getDetailedTime(int64_t tick);           // "2019-07-08 09:05:03"
std::string getYearMonthDayTime(int64_t tick);       // "2019-07-08"

// ---------------------------------------------------------------------------------------------------------
// Width: 7-bit characters count 1, every other UTF-8 character `n`.
// ---------------------------------------------------------------------------------------------------------

int64_t getStringLen(std::string_view str, int64_t n = 2);
// The text up to the character whose width reaches `length` (kept whole); the whole text when it stays
// below. A `length` of 0 or less keeps the first character. A character cut short ends at the text's end.
std::string getStringByLen(std::string_view str, int64_t length, int64_t n = 2);

}  // namespace zq
