// The holiday event: coupon sources, exchange rows, the gold exchange's count and the once-a-day point.

#include <gtest/gtest.h>

#include "game/tasks/HolidayRules.h"
#include "unit/data/MemorySettings.h"
#include "unit/data/ValueJson.h"
#include "unit/hero/RuleWorld.h"

namespace zq {
namespace {

using test::MemorySettings;
using test::V;

// Exercises the holiday rules on data each test builds itself: activity records set in a RuleWorld
// store, single rows parsed from JSON text, or bare numbers for the gold exchange's counter. Time
// comes from w.now, which the tests move by hand, so one record can be seen before and after it
// runs out. The once-a-day point draws on four things together: the theme record, the NtfNewDay
// push, the stored setting and an optional flag kept by the caller. Handing in an empty flag with
// the same settings plays a restart.
TEST(HolidaySources, EndTimesAndTimeLeft) {
    test::RuleWorld w;
    for (const ActivitySource& s : getActivitySources(w.ctx)) {
        EXPECT_EQ(s.endTime, 0) << s.name << ": absent records read 0";
        EXPECT_EQ(activityTimeLeft(w.ctx, s.endTime), 0);
    }
    const auto t = static_cast<int64_t>(w.now);
    w.set("activity", "topup", R"({"end_time": )" + std::to_string(t + 60) + "}");
    // Both keys are set and differ, so the 30 seconds expected below can only come from
    // effective_time, not from end_time.
    w.set("activity", "drops_block", R"({"end_time": 5, "effective_time": )" + std::to_string(t + 30) + "}");
    const auto sources = getActivitySources(w.ctx);
    EXPECT_EQ(sources[0].name, "活动礼包");
    EXPECT_EQ(activityTimeLeft(w.ctx, sources[0].endTime), 60);
    EXPECT_EQ(activityTimeLeft(w.ctx, sources[1].endTime), 30) << "idle drops count to effective_time";
    // The sources were read before the clock moved. They hold absolute end times and
    // activityTimeLeft reads the clock again: 30 - 31 is -1, which is returned as 0.
    w.now += 31;
    EXPECT_EQ(activityTimeLeft(w.ctx, sources[1].endTime), 0) << "never below 0";
    EXPECT_EQ(activitySourceJumpType(0), 330);
    EXPECT_EQ(activitySourceJumpType(2), 302);
    EXPECT_EQ(activitySourceJumpType(3), 323);
}

TEST(HolidayRows, States) {
    // The fields after held are the view expected from exchangeRowView. left counts only together
    // with limited; the unlimited cases carry a 0 there that is not compared.
    struct Case {
        const char* name;
        const char* entry;
        int64_t held;
        bool enough, limited, soldOut, shown, active, gold;
        int64_t left;
    };
    // enough compares held with the material's num, and equal is enough: 19 of 20 fails, 20 of 20
    // passes. A limit needs both cnt_max and cnt_use, and left is their difference: 3 - 1 = 2. At
    // 3 of 3 the button is hidden, though 99 coupons would pay the price of 2. A row without
    // material or bonus still reports enough and shows its button, but inactive.
    const Case cases[] = {
        {"sold out whatever is held",
         R"({"gid": 3, "cnt_max": 3, "cnt_use": 3, "bonus": [{"cat":1,"gid":5,"num":1}], "material": [{"num": 2}]})",
         99, true, true, true, false, false, false, 0},
        {"too few coupons, exchanges left",
         R"({"gid": 4, "cnt_max": 3, "cnt_use": 1, "bonus": [{"cat":1,"gid":5,"num":1}], "material": [{"num": 20}]})",
         19, false, true, false, true, false, false, 2},
        {"enough, no limit", R"({"gid": 5, "bonus": [{"cat":1,"gid":5,"num":1}], "material": [{"num": 20}]})",
         20, true, false, false, true, true, false, 0},
        {"only cnt_max: no limit shown",
         R"({"gid": 6, "cnt_max": 1, "bonus": [{"num":1}], "material": [{"num": 1}]})", 1, true, false, false,
         true, true, false, 0},
        {"row 117 opens the gold popup",
         R"({"gid": 117, "bonus": [{"cat":2,"gid":0,"num":100}], "material": [{"num": 1}]})", 5, true, false,
         false, true, true, true, 0},
        {"no material: greyed", R"({"gid": 7, "bonus": [{"num":1}]})", 5, true, false, false, true, false,
         false, 0},
        {"no bonus: greyed", R"({"gid": 8, "material": [{"num": 1}]})", 5, true, false, false, true, false,
         false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ExchangeRowView v = exchangeRowView(V(c.entry), c.held);
        EXPECT_EQ(v.enough, c.enough);
        EXPECT_EQ(v.limited, c.limited);
        EXPECT_EQ(v.soldOut, c.soldOut);
        EXPECT_EQ(v.buttonShown, c.shown);
        EXPECT_EQ(v.buttonActive, c.active);
        EXPECT_EQ(v.opensGoldPopup, c.gold);
        if (c.limited) {
            EXPECT_EQ(v.left, c.left);
        }
    }
}

TEST(HolidayRows, FillerAndStoredCount) {
    // A row counts for 130, so 5 rows make 650 and 7 make 910; the view of 840 less 50 gives the
    // 790 they are measured against.
    EXPECT_FALSE(needsFillerRow(5, 840)) << "650 < 790";
    EXPECT_TRUE(needsFillerRow(7, 840)) << "910 >= 790";
    EXPECT_FALSE(needsFillerRow(0, 840));

    test::RuleWorld w;
    EXPECT_TRUE(exchangeEntries(w.store).empty()) << "no exchange record: an empty list";
    EXPECT_FALSE(storeExchangeCntUse(w.store, 117, V(R"({"cnt_use": 2})")));
    // Gid 117 stands in the list twice with different counts, so the checks below can tell which
    // of the two rows was written.
    w.set("activity", "exchange",
          R"({"item": [{"gid": 3, "cnt_use": 0}, {"gid": 117, "cnt_use": 1}, {"gid": 117, "cnt_use": 9}]})");
    EXPECT_FALSE(storeExchangeCntUse(w.store, 117, V(R"({"drops": {}})"))) << "no cnt_use: no change";
    EXPECT_FALSE(storeExchangeCntUse(w.store, 42, V(R"({"cnt_use": 2})"))) << "unknown row";
    EXPECT_TRUE(storeExchangeCntUse(w.store, 117, V(R"({"cnt_use": 4})")));
    // The list is read again from the store. Rows 0 and 2 still holding 0 and 9 show that the new
    // count went to one row only.
    const std::vector<Value> rows = exchangeEntries(w.store);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].getInt("cnt_use"), 0);
    EXPECT_EQ(rows[1].getInt("cnt_use"), 4) << "the first row of the gid";
    EXPECT_EQ(rows[2].getInt("cnt_use"), 9);
}

TEST(GoldExchangeCount, SettingTheCount) {
    // The arguments are the coupons held and the amount one coupon gives: 37 * 100 = 3700.
    GoldExchangeCount c(37, 100);
    EXPECT_EQ(c.count(), 37) << "opens with every coupon";
    EXPECT_EQ(c.costText(), "37/37");
    EXPECT_EQ(c.amountText(), "3700");
    EXPECT_EQ(c.sliderPercent(), 100);
    c.plus();
    EXPECT_EQ(c.count(), 37);
    c.minus();
    EXPECT_EQ(c.count(), 36);
    // 36 of 37 is about 97.3 percent, given as a whole number.
    EXPECT_EQ(c.sliderPercent(), 97);

    struct Typed {
        const char* text;
        int64_t count;
    };
    for (const Typed& t :
         {Typed{"0", 1}, Typed{"", 1}, Typed{"ab", 1}, Typed{"5000", 1234}, Typed{"12", 12}}) {
        // A new counter for each text keeps an earlier count from hiding a text that was ignored.
        // Text without a usable number ends at the minimum of 1, and 5000 is cut to the 1234 held.
        GoldExchangeCount k(1234, 1);
        k.typed(t.text);
        EXPECT_EQ(k.count(), t.count) << '"' << t.text << '"';
    }

    GoldExchangeCount one(1, 10);
    one.minus();
    EXPECT_EQ(one.count(), 1);
    one.plus();
    EXPECT_EQ(one.count(), 1);

    GoldExchangeCount slide(200, 1);
    slide.drag(0);
    EXPECT_EQ(slide.count(), 1) << "the slider's start gives 1, not 0";
    EXPECT_EQ(slide.sliderPercent(), 0);
    // 50.7 percent of 200 is 101.4, which gives 101. Cutting the percent to 50 first would give
    // 100.
    slide.drag(50.7);
    EXPECT_EQ(slide.count(), 101);

    // Only the chosen count gets a thousands separator; the held number after the slash stays
    // plain. Amounts are shortened once large: 10000 * 25 = 250000 reads 250K, while 399 * 25 =
    // 9975 is written out.
    GoldExchangeCount big(12345, 25);
    EXPECT_EQ(big.countText(), "12,345");
    EXPECT_EQ(big.costText(), "12,345/12345");
    big.set(10000);
    EXPECT_EQ(big.amountText(), "250K");
    big.set(399);
    EXPECT_EQ(big.amountText(), "9975");

    // With no coupons the upper bound of 0 wins over the usual minimum of 1, whichever control is
    // used, and the percent must not divide by the 0 held.
    GoldExchangeCount none(0, 100);
    EXPECT_EQ(none.count(), 0);
    EXPECT_EQ(none.costText(), "0/0");
    EXPECT_EQ(none.amountText(), "0");
    EXPECT_EQ(none.sliderPercent(), 0);
    none.plus();
    none.minus();
    none.drag(100);
    EXPECT_EQ(none.count(), 0);
    EXPECT_FALSE(none.canSend()) << "no exchange of 0 units";
}

TEST(ThanksGivingRed, OnceADayInsideTheWindow) {
    test::RuleWorld w;
    MemorySettings settings;
    std::optional<bool> flag;
    const auto t = static_cast<int64_t>(w.now);
    w.push.NtfNewDay = V(R"({"today_ends": 5000, "additional": {"labyrinth_bgn": 1}})");
    EXPECT_FALSE(isShowThanksGivingRed(w.ctx, settings, flag)) << "no theme record";
    w.set("activity", "theme",
          R"({"bgn_time": )" + std::to_string(t - 10) + R"(, "end_time": )" + std::to_string(t) + "}");
    EXPECT_TRUE(isShowThanksGivingRed(w.ctx, settings, flag)) << "at exactly end_time still on";
    w.now += 1;
    EXPECT_FALSE(isShowThanksGivingRed(w.ctx, settings, flag)) << "one second after end_time";
    // Back inside the window; otherwise the false results below could come from the clock and not
    // from the mark.
    w.now -= 1;

    markThanksGivingSeen(w.ctx, settings, flag);
    // The stored value is the day's today_ends as text. It matches for the rest of that day and
    // differs on the next, where today_ends is 5000 + 86400 = 91400.
    EXPECT_EQ(settings.values["ShowThanksGivingRed"], "5000");
    EXPECT_EQ(settings.flushes, 1);
    EXPECT_FALSE(isShowThanksGivingRed(w.ctx, settings, flag)) << "opened today";

    // A restart on the same day reads the stored day end; on a later day the point returns.
    std::optional<bool> restarted;
    EXPECT_FALSE(isShowThanksGivingRed(w.ctx, settings, restarted));
    std::optional<bool> nextDay;
    w.push.NtfNewDay = V(R"({"today_ends": 91400, "additional": {"labyrinth_bgn": 1}})");
    EXPECT_TRUE(isShowThanksGivingRed(w.ctx, settings, nextDay));

    // An empty flag again, so the answer cannot be one remembered from the checks above.
    std::optional<bool> noSeason;
    w.push.NtfNewDay = V(R"({"today_ends": 91400})");
    EXPECT_FALSE(isShowThanksGivingRed(w.ctx, settings, noSeason)) << "depends on labyrinth_bgn";
    markThanksGivingSeen(w.ctx, settings, noSeason);
    EXPECT_EQ(settings.values["ShowThanksGivingRed"], "5000") << "no season: nothing marked";
}

}  // namespace
}  // namespace zq
