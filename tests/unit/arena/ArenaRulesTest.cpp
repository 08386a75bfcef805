// The arena's rules over the cached record: challenge counts, the merge of a fight's reply, the city's two
// dots across a visit and a new day, the championship-team dot's events, and the log's labels.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "game/core/JsonFront.h"
#include "game/data/RedDotEvents.h"
#include "game/rules/ArenaRedDots.h"
#include "game/rules/ArenaUser.h"
#include "unit/data/ValueJson.h"
#include "unit/hero/RuleWorld.h"

namespace zq {
namespace {

using test::V;

// Encodes a value for comparison with a literal. A failed encoding gives "?" instead of reaching
// for a result that isn't there, so the comparison fails with a readable mismatch.
std::string json(const Value& v) {
    auto s = jsonEncode(v);
    return s.ok() ? s.value() : std::string("?");
}

TEST(ArenaTickets, RestorationCountsAndTicketItems) {
    test::RuleWorld w;  // now 1,000,000
    struct Case {
        const char* user;
        ArenaTickets free;
        int64_t items;
        int64_t count;
    };
    // With the clock at 1,000,000 the first two rows differ by one second of ticket_reset. At
    // 1000001 the restoration is still ahead: 2 stay free and the bought one raises the limit to 5
    // + 1 = 6. At 1000000 it is due: the free count is back at 5 and the purchase no longer
    // counts. The next two hold nothing free, so the count is that of the ticket items alone.
    const Case cases[] = {
        {R"({"ticket_cur":2,"ticket_max":5,"ticket_buy":1,"ticket_reset":1000001})", {2, 6}, 0, 2},
        {R"({"ticket_cur":2,"ticket_max":5,"ticket_buy":1,"ticket_reset":1000000})", {5, 5}, 0, 5},
        {R"({"ticket_cur":0,"ticket_max":5,"ticket_reset":2000000})", {0, 5}, 3, 3},
        {R"({"ticket_cur":0,"ticket_max":5,"ticket_reset":2000000})", {0, 5}, 0, 0},
        {R"({})", {0, 0}, 0, 0},  // an empty record: every count reads 0
    };
    for (const Case& c : cases) {
        // The world is shared by all rows, so the item count is written for each one; otherwise
        // the fourth row would still hold the three tickets of the third.
        w.set("items", num(ItemId::ItemId_AreneaTicket), fmt::format(R"({{"cur":{}}})", c.items));
        EXPECT_EQ(getArenaTicketCount(w.ctx, V(c.user)), c.free) << c.user;
        EXPECT_EQ(getArenaCount(w.ctx, V(c.user)), c.count) << c.user << " with " << c.items;
    }
}

TEST(ArenaMerge, KeepsWhatTheReplyLacksAndCreatesTheRecord) {
    test::RuleWorld w;
    setArenaUserData(w.store, V(R"({"rank":12})"));
    EXPECT_EQ(json(w.store.get("arena")), R"({"arena_user":{"rank":12}})");
    setArenaUserData(w.store, V(R"({"point":1016,"ticket_cur":4})"));
    setArenaUserData(w.store, V(R"({"rank":3})"));
    setArenaUserData(w.store, Value());  // nothing to merge
    const Value user = w.store.get("arena").getTable("arena_user");
    EXPECT_EQ(user.getInt("rank"), 3);
    // Only the second reply carried a point, so 1016 survives both the later rank-only reply and
    // the empty one.
    EXPECT_EQ(user.getInt("point"), 1016);
    EXPECT_EQ(user.getInt("ticket_cur"), 4);
}

// The last argument picks the question: 2 asks about the fight log alone, 3 also about unspent
// challenges. In the answer the first flag is the dot as a whole, lit for either reason, and the
// second says that fresh challenges are a cause.
TEST(ArenaDots, FreshChallengesAcrossAVisitANewDayAndTheScreensClose) {
    test::RuleWorld w;
    ArenaRedDots dots;
    using Dots = std::pair<bool, bool>;
    EXPECT_EQ(isShowRedPoint_arenaFightLog(w.ctx, dots, 3), Dots(false, false)) << "never stored";
    w.store.setDataByField("arena",
                           V(R"({"arena_user":{"ticket_cur":5,"ticket_max":5,"ticket_reset":2000000}})"));
    EXPECT_EQ(isShowRedPoint_arenaFightLog(w.ctx, dots, 3), Dots(true, true)) << "full, not visited";
    EXPECT_EQ(isShowRedPoint_arenaFightLog(w.ctx, dots, 2), Dots(false, false)) << "the screen's question";
    w.push.isShowRedPointArena = 1;  // the arena screen opened
    EXPECT_EQ(isShowRedPoint_arenaFightLog(w.ctx, dots, 3), Dots(false, false));
    dots.initIsShowRedPoint_arenaFightLog(true);
    EXPECT_EQ(isShowRedPoint_arenaFightLog(w.ctx, dots, 3), Dots(true, false));
    EXPECT_EQ(isShowRedPoint_arenaFightLog(w.ctx, dots, 2), Dots(true, false));
    dots.initIsShowRedPoint_arenaFightLog(false);
    w.push.isShowRedPointArena.reset();  // the new-day push
    EXPECT_EQ(isShowRedPoint_arenaFightLog(w.ctx, dots, 3), Dots(true, true));
    // Changes the stored record in place through the table the store hands out, and the next check
    // sees it. With 4 of 5 left the challenges no longer count as fresh.
    w.store.get("arena").getTable("arena_user").set("ticket_cur", Value(int64_t{4}));
    EXPECT_EQ(isShowRedPoint_arenaFightLog(w.ctx, dots, 3), Dots(false, false)) << "one spent";
    w.now = 2000000;
    EXPECT_EQ(isShowRedPoint_arenaFightLog(w.ctx, dots, 3), Dots(true, true)) << "restored at ticket_reset";
    w.store.del("arena");  // the arena screen closed
    EXPECT_EQ(isShowRedPoint_arenaFightLog(w.ctx, dots, 3), Dots(false, false));
}

TEST(ArenaDots, EventsLightTheLogAndRecomputeTheTeamsLoginClearsBoth) {
    test::RuleWorld w;
    RedDotEvents events;
    ArenaRedDots dots;
    int64_t perTeam = 5;
    // The callback reads perTeam by reference, so assigning it between runs changes what the next
    // recomputation is told.
    dots.registerEvents(events, w.ctx, [&perTeam](int64_t) { return perTeam; });
    std::vector<std::string> hooks;
    // Clearing after each execution leaves only newly pushed events for the next run; otherwise an
    // earlier event could answer for the one under test.
    auto run = [&] {
        events.execEvent([&hooks](std::string_view h) { hooks.emplace_back(h); });
        events.clearEvent();
    };
    events.pushEvent(eventId_redPoint_arenaFightLog);
    run();
    EXPECT_TRUE(dots.fightLog);
    EXPECT_NE(std::find(hooks.begin(), hooks.end(), "arena_setArenaFightLogRedPoint"), hooks.end());

    w.set("tipsEvent", num(TipsEvent::TipsEvent_Match), "[999000, 1100000, 2, 1000500, 6]");
    perTeam = 4;
    events.pushEvent(eventId_redPoint_mathTeam);
    run();
    EXPECT_TRUE(dots.isShowRedPoint_matchTeam()) << "20 heroes wanted, 12 held";
    // The stored match event stays as it was and only the callback's answer changes. The dot going
    // off shows that the event recomputes it both ways rather than only lighting it.
    perTeam = 5;
    events.pushEvent(eventId_redPoint_mathTeam);
    run();
    EXPECT_FALSE(dots.isShowRedPoint_matchTeam());

    // The last run left this dot off, so it is lit by hand; otherwise clear() would have nothing
    // to prove here. The log's dot is still lit from the first event.
    dots.matchTeam = true;
    dots.clear();
    EXPECT_FALSE(dots.fightLog);
    EXPECT_FALSE(dots.isShowRedPoint_matchTeam());
}

TEST(ArenaLogLabels, OwnChangePointsAndAge) {
    test::RuleWorld w;
    EXPECT_EQ(arenaOwnChange(V(R"({"is_attacker":true,"atk_chg_point":16,"def_chg_point":-16})")), 16);
    EXPECT_EQ(arenaOwnChange(V(R"({"is_attacker":false,"atk_chg_point":16,"def_chg_point":-16})")), -16);
    EXPECT_EQ(arenaOwnChange(V(R"({})")), 0);
    struct Label {
        bool win;
        int64_t change;
        const char* text;
    };
    // A win puts a plus before the number, while a loss shows the number's own sign, so a loss of
    // 0 has none. Thousands are grouped in both label and score.
    for (const Label& l : {Label{true, 16, "+16 积分"}, Label{false, -1200, "-1,200 积分"},
                           Label{false, 0, "0 积分"}})
        EXPECT_EQ(arenaPointLabel(w.text, l.win, l.change), l.text);
    struct Age {
        double battleTime;
        const char* text;
    };
    // Minutes round up and hours round down: 61 seconds read as 2 minutes, but 7300 seconds, two
    // hours and 100 seconds, as 2 hours. A battle time 500 seconds ahead of the clock reads as
    // under a minute, not as a negative age.
    for (const Age& a : {Age{1'000'000 - 30, "1分钟内"}, Age{1'000'000 + 500, "1分钟内"},
                         Age{1'000'000 - 61, "2分钟前"}, Age{1'000'000 - 7300, "2小时前"},
                         Age{1'000'000 - 3 * 86400, "3天前"}})
        EXPECT_EQ(arenaFightAge(w.text, w.now, a.battleTime), a.text) << a.battleTime;
}

}  // namespace
}  // namespace zq
