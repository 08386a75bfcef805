// The faction districts' rules over a small world: the better-hero dot, the lender limit, the fetter
// page's slots, counts and levels, the slot popup's candidates and confirm, the boss button, the bond
// merge and the championship team dot.

#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "game/chat/ChatMgr.h"
#include "game/city/CampRules.h"
#include "game/core/JsonFront.h"
#include "game/rules/ArenaRedDots.h"
#include "game/rules/UnionRules.h"
#include "unit/data/ValueJson.h"
#include "unit/hero/RuleWorld.h"

namespace zq {
namespace {

// A value that cannot be encoded reads as a question mark, so the comparison fails with a visible
// text instead of reading a missing result.
std::string json(const Value& v) {
    auto s = jsonEncode(v);
    return s.ok() ? s.value() : std::string("?");
}

struct Camp : ::testing::Test {
    test::RuleWorld w;
    ChatMgr chat;

    Camp() {
        // Code 101 in tiers of 1, 3, 4, 6, 8 and 9 stars; code 102 at 1 and 4; code 103 at 1.
        w.rows("t_kd_cfg_hero", {{{"Id", 10101}, {"Code", 101}, {"Star", 1}},
                                 {{"Id", 10103}, {"Code", 101}, {"Star", 3}},
                                 {{"Id", 10104}, {"Code", 101}, {"Star", 4}},
                                 {{"Id", 10106}, {"Code", 101}, {"Star", 6}},
                                 {{"Id", 10108}, {"Code", 101}, {"Star", 8}},
                                 {{"Id", 10109}, {"Code", 101}, {"Star", 9}},
                                 {{"Id", 10201}, {"Code", 102}, {"Star", 1}},
                                 {{"Id", 10204}, {"Code", 102}, {"Star", 4}},
                                 {{"Id", 10301}, {"Code", 103}, {"Star", 1}}});
        // Written with the higher MaxLev first, so that the order of the page rows shows they were
        // sorted. Bond 3101 asks for code 101 three times, so different heroes of one code fill
        // its slots.
        w.rows("t_kd_cfg_relation",
               {{{"Id", 3102}, {"Force", 1}, {"MaxLev", 2}, {"Name", 5}, {"Hero1", 102}, {"Hero2", 103}},
                {{"Id", 3101}, {"Force", 1}, {"MaxLev", 1}, {"Hero1", 101}, {"Hero2", 101}, {"Hero3", 101}}});
        // The store takes JSON text here: the id is a bare number, while the name needs its own
        // quotes.
        w.set("user", "user_id", "500");
        w.set("user", "user_name", "\"Me\"");
    }
    // Writing a seqno again replaces that hero, which the tests use to change its tier or level.
    void hero(int64_t seqno, int64_t gid, int64_t level = 1) {
        w.set("my_hero", seqno,
              "{\"seqno\":" + std::to_string(seqno) + ",\"gid\":" + std::to_string(gid) +
                  ",\"level\":" + std::to_string(level) + "}");
    }
    // The lender's offers as the store keeps them: by seqno.
    void lend(int64_t user, std::initializer_list<std::array<int64_t, 3>> heroes) {
        // Builds the lender's whole table anew, so a second call for the same user replaces the
        // earlier offers.
        Value t = Value::newTable();
        for (const auto& [seqno, gid, level] : heroes)
            t.set(Value(seqno),
                  Value::record({{"uuid", Value(seqno)}, {"gid", Value(gid)}, {"level", Value(level)}}));
        w.store.set("dispatchHeroList", user, t);
    }
    void bonds(const std::string& list) {
        // Replaces the pushed bonds as a whole; records of an earlier call do not linger.
        w.push.NtfKingdomPlus = test::V("{\"kingdom_plus\":" + list + "}");
    }
    // Makes the user a friend last seen at the given second. The reply carries a whole friend
    // list, so after a second call only the newer user is known.
    void offline(int64_t user, int64_t since) {
        chat.FriendList(test::V(R"({"friend":[{"user":{"user_id":)" + std::to_string(user) +
                                R"(,"name":"Ann"},"online_time":)" + std::to_string(since) + "}]}"));
    }
};

TEST_F(Camp, BetterHeroByStarAndSource) {
    w.index();
    struct Case {
        const char* name;
        // A star of -1 goes with an empty slot. For a filled one it is the occupant's star, and
        // the id names the tier wanted.
        int64_t heroId, star;
        bool any;
        int64_t ownGid;  // an own hero of this tier, 0 none
        bool want;
    };
    // A 1-star occupant is not improved by a 3-star hero but is by a 4-star one. A 6-star occupant
    // is not improved by 9 stars, which do not count as a reached star. With an empty slot the
    // 3-star hero is enough, as long as its code matches.
    const Case cases[] = {
        {"an empty slot takes any hero of the code", 10101, -1, true, 10103, true},
        {"an empty slot and no hero of the code", 10201, -1, true, 10103, false},
        {"a 3-star upgrade does not qualify", 10101, 1, false, 10103, false},
        {"a 4-star upgrade does", 10101, 1, false, 10104, true},
        {"the same tier is no upgrade", 10104, 1, false, 10104, false},
        {"a lower star never", 10106, 6, false, 10104, false},
        {"9 stars are not a reached star", 10106, 6, false, 10109, false},
        {"an 8-star occupant is never improved", 10108, 8, false, 10109, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the hero of the previous case, which would otherwise still be held under the same
        // seqno or beside it.
        w.store.del("my_hero");
        if (c.ownGid) hero(1, c.ownGid);
        EXPECT_EQ(isHaveBetterHero(w.ctx, &chat, c.heroId, c.star, c.any), c.want);
    }
}

// The own heroes by code and their tiers are kept between asks; every write to the heroes reaches the
// better-hero test of a 1-star occupant of code 101 and the slot popup's candidates of that code at the
// next one.
TEST_F(Camp, OwnHeroViewsFollowEveryWriteToTheHeroes) {
    w.index();
    struct Step {
        const char* what;
        // Run just before the checks, so each step changes the store only after the answers of the
        // step before were given and perhaps kept.
        std::function<void()> write;
        bool better;
        size_t tiers101;                  // distinct tiers of code 101 among own heroes
        std::vector<int64_t> candidates;  // the seqnos of code 101, as the slot popup lists them
    };
    // The steps share one store and build on each other. The one that writes nothing asks again
    // for an unchanged answer. The two rewrites change a hero in place, so the number of heroes
    // stays the same and a view that watched only that number would go stale.
    for (const Step& step : std::vector<Step>{
             {"no hero", [] {}, false, 0, {}},
             {"a 3-star hero", [&] { hero(1, 10103); }, false, 1, {1}},
             {"nothing written", [] {}, false, 1, {1}},
             {"that hero rewritten at 4 stars", [&] { hero(1, 10104); }, true, 1, {1}},
             {"rewritten back to the occupant's own tier", [&] { hero(1, 10101); }, false, 1, {1}},
             {"a second hero at 6 stars", [&] { hero(2, 10106); }, true, 2, {2, 1}},
             {"a third of the same tier counts once", [&] { hero(3, 10106); }, true, 2, {2, 3, 1}},
             {"the third levelled past the second", [&] { hero(3, 10106, 5); }, true, 2, {3, 2, 1}},
             {"both 6-star heroes removed",
              [&] {
                  // Removes single heroes by setting an empty value, a different way of writing
                  // from the set and the whole-key delete used by the other steps. All of them
                  // must reach the views.
                  w.store.setType("my_hero", KeyRef(2), Value(), true);
                  w.store.setType("my_hero", KeyRef(3), Value(), true);
              },
              false,
              1,
              {1}},
             {"every hero gone, then one of another code",
              [&] {
                  w.store.del("my_hero");
                  hero(4, 10204);
              },
              false,
              0,
              {}},
         }) {
        step.write();
        // The occupant has 1 star, so the answer turns true only while a 4- or 6-star hero is
        // held.
        EXPECT_EQ(isHaveBetterHero(w.ctx, &chat, 10101, 1, false), step.better) << step.what;
        const auto tiers = ownHeroTiersByCode(w.ctx);
        const auto it = tiers->find(101);
        // Counts distinct tiers, not heroes: two heroes of 6 stars and one of 1 star make 2. A
        // code without heroes may have no entry at all.
        EXPECT_EQ(it == tiers->end() ? 0u : it->second.size(), step.tiers101) << step.what;
        std::vector<int64_t> listed;
        for (const FetterCandidate& c : fetterCandidates(w.ctx, &chat, 101)) listed.push_back(c.pick.seqno);
        // The order is part of the check: higher star first, then higher level, then lower seqno.
        // Raising hero 3 to level 5 moves it ahead of hero 2.
        EXPECT_EQ(listed, step.candidates) << step.what;
    }
}

TEST_F(Camp, LendersCountWhileOnlineAndBelowThreeSlots) {
    w.index();
    lend(900, {{7, 10104, 3}});
    EXPECT_TRUE(isHaveBetterHero(w.ctx, &chat, 10101, -1, true)) << "unknown lender counts as online";
    // Exactly 7 days is already too long; the 6 days below are not. This makes the edge of the
    // rule visible from both sides.
    offline(900, static_cast<int64_t>(w.now) - 7 * 86400);
    EXPECT_FALSE(isHaveBetterHero(w.ctx, &chat, 10101, -1, true)) << "7 whole days offline";
    offline(900, static_cast<int64_t>(w.now) - 6 * 86400);
    EXPECT_TRUE(isHaveBetterHero(w.ctx, &chat, 10101, -1, true));

    // The limit counts every faction's records, stops at 3 and never limits own heroes.
    bonds(
        R"([{"plus_id":3101,"hero":[{"user_id":900,"hero_id":1},{"user_id":900,"hero_id":2},{"user_id":0,"hero_id":3}]},
              {"plus_id":3201,"hero":[{"user_id":900,"hero_id":0},{"user_id":901,"hero_id":4}]}])");
    // Bond 3101 names the lender twice with a hero and bond 3201 once with hero 0, so the count is
    // 2, one below the limit.
    EXPECT_EQ(lenderSlotCount(w.ctx, 900), 2) << "an empty slot naming the lender is not counted";
    EXPECT_FALSE(isMaxUseOtherUserHero(w.ctx, 900));
    bonds(R"([{"plus_id":3101,"hero":[{"user_id":900,"hero_id":1},{"user_id":900,"hero_id":2}]},
              {"plus_id":3201,"hero":[{"user_id":900,"hero_id":4},{"user_id":900,"hero_id":5}]}])");
    // Four slots hold this lender's heroes, yet the answer is 3: counting ends as soon as the
    // limit is reached, so do not use it as a total.
    EXPECT_EQ(lenderSlotCount(w.ctx, 900), 3);
    EXPECT_TRUE(isMaxUseOtherUserHero(w.ctx, 900));
    // User 0 stands for the player's own heroes in a bond record, and those have no limit.
    EXPECT_FALSE(isMaxUseOtherUserHero(w.ctx, 0));
    // The lender was last made 6 days offline and still offers the 4-star hero, so the limit alone
    // turns the answer to false.
    EXPECT_FALSE(isHaveBetterHero(w.ctx, &chat, 10101, -1, true)) << "a lender at the limit lights nothing";
}

TEST_F(Camp, FetterRowsShowSlotsCountsAndTheServersLevel) {
    w.index();
    hero(1, 10108, 40);
    hero(2, 10106, 30);
    // Shares seqno 1 with an own hero. A slot must be resolved by user and seqno together, or the
    // third slot would show the 8-star hero.
    lend(900, {{1, 10103, 20}});
    // Own seqno 1 and the lender's seqno 1 stand side by side; a gone hero shows as empty.
    bonds(
        R"([{"plus_id":3101,"level":1,"hero":[{"user_id":0,"hero_id":1},{"user_id":500,"hero_id":2},{"user_id":900,"hero_id":1}]},
              {"plus_id":3102,"level":2,"hero":[{"user_id":0,"hero_id":0}]}])");
    const std::vector<FetterRow> rows = fetterRows(w.ctx, &chat, 1);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].row->Id, 3101) << "MaxLev order";
    ASSERT_EQ(rows[0].slots.size(), 3u);
    EXPECT_EQ(rows[0].slots[0].gid, 10108);
    EXPECT_EQ(rows[0].slots[0].holder, "Me");
    EXPECT_EQ(rows[0].slots[1].gid, 10106) << "the player's own id is an own hero";
    EXPECT_EQ(rows[0].slots[2].gid, 10103);
    EXPECT_EQ(rows[0].slots[2].userId, 900);
    EXPECT_EQ(rows[0].slots[2].level, 20);
    // The slots hold heroes of 8, 6 and 3 stars. All three count for the first tier, two for the
    // second and one for the third.
    EXPECT_EQ((std::array<int64_t, 3>{3, 2, 1}), rows[0].counts);
    EXPECT_EQ(rows[0].level, 1) << "colours follow the server's level, not the counts";

    ASSERT_EQ(rows[1].slots.size(), 2u) << "Hero3 0 has no slot";
    // Hero id 0 is an empty slot. It still shows a picture, taken from the lowest tier of the
    // wanted code.
    EXPECT_FALSE(rows[1].slots[0].found);
    EXPECT_EQ(rows[1].slots[0].gid, 10201) << "the code's 1-star head";
    EXPECT_EQ(rows[1].slots[0].seqno, 0);
    EXPECT_FALSE(rows[1].slots[0].addButton) << "no hero of code 102 to add";
    // The push says level 2, but its one slot names hero 0, so the level is not shown.
    EXPECT_EQ(rows[1].level, 0) << "no slot holds a hero";
    // Two bonds of three tiers make 6. The first bond adds its level 1 and the second adds 0.
    EXPECT_EQ(fetterActivatedText(w.text, rows), "激活条数(1/6)");
    // The arguments are the tier, the heroes needed and the heroes counted; the text shows the
    // last two as count over need.
    EXPECT_EQ(fetterTierText(w.text, 1, 2, 0), "雇佣2个英雄 (0/2)");
    EXPECT_EQ(fetterTierText(w.text, 3, 3, 1), "雇佣3个英雄为史诗+(1/3)");

    hero(3, 10204);
    // The slot is the same empty one as before; what lights the button is the own hero of code 102
    // written just above.
    EXPECT_TRUE(fetterRows(w.ctx, &chat, 1)[1].slots[0].addButton);
    // A hero no longer held shows as an empty slot; the server's level stands.
    bonds(R"([{"plus_id":3102,"level":2,"hero":[{"user_id":0,"hero_id":99}]}])");
    EXPECT_FALSE(fetterRows(w.ctx, &chat, 1)[1].slots[0].found);
    // The record names hero 99, so unlike hero id 0 above it counts as filled for the level, even
    // though the hero itself cannot be found.
    EXPECT_EQ(fetterRows(w.ctx, &chat, 1)[1].level, 2);
    EXPECT_TRUE(fetterRows(w.ctx, &chat, 2).empty());
}

TEST_F(Camp, CandidatesAndConfirm) {
    w.index();
    hero(7, 10104, 10);
    hero(8, 10201, 10);
    // Hero 7 equals the own one in seqno, tier and level, to test the tie. Hero 9 has more stars
    // but level 1, and the gid of hero 5 has no row in the hero table.
    lend(900, {{7, 10104, 10}, {9, 10106, 1}, {5, 77777, 1}});
    lend(901, {{3, 10101, 1}});
    // Last seen at second 1, far more than 7 days before now. Lender 900 is not in the friend list
    // and so counts as online.
    offline(901, 1);
    const std::vector<FetterCandidate> list = fetterCandidates(w.ctx, &chat, 101);
    ASSERT_EQ(list.size(), 3u) << "the offline lender, the other code and the row-less hero are left out";
    // Stars come before level: the 6-star hero of level 1 leads the 4-star ones of level 10.
    EXPECT_EQ(list[0].pick, (HeroPick{900, 9}));
    EXPECT_EQ(list[1].pick, (HeroPick{0, 7})) << "equal star and level: own first";
    EXPECT_EQ(list[1].userName, "Me");
    EXPECT_EQ(list[2].pick, (HeroPick{900, 7}));

    // The first pick is the slot's present hero and the second the chosen one. Nothing is sent
    // when they are equal, and two empty picks are equal too.
    EXPECT_EQ(fetterConfirm(w.ctx, std::nullopt, std::nullopt), FetterConfirm::Close);
    EXPECT_EQ(fetterConfirm(w.ctx, HeroPick{0, 7}, HeroPick{0, 7}), FetterConfirm::Close);
    EXPECT_EQ(fetterConfirm(w.ctx, HeroPick{0, 7}, HeroPick{900, 7}), FetterConfirm::Send);
    bonds(
        R"([{"plus_id":3101,"hero":[{"user_id":900,"hero_id":7},{"user_id":900,"hero_id":2},{"user_id":900,"hero_id":3}]}])");
    // Swapping one hero of this lender for another would leave the total at 3, but the slot is not
    // taken off first, so the change is refused.
    EXPECT_EQ(fetterConfirm(w.ctx, HeroPick{900, 7}, HeroPick{900, 9}), FetterConfirm::LenderLimit)
        << "the slot being changed is counted";
    // Choosing an own hero skips the limit, so a slot can always be taken back from a lender who
    // is at it.
    EXPECT_EQ(fetterConfirm(w.ctx, HeroPick{900, 7}, HeroPick{0, 7}), FetterConfirm::Send);
}

TEST_F(Camp, BossOpenTestAndButton) {
    w.index();
    EXPECT_FALSE(isForceBossOpen(w.ctx, 1)) << "no new-day push";
    // The push gives the day's start and end beside the list of open factions; the world's clock
    // lies between the two.
    w.push.NtfNewDay = test::V(R"({"today_zero":999000,"today_ends":1086400,"kingdom_boss":[1,8]})");
    EXPECT_TRUE(isForceBossOpen(w.ctx, 8));
    EXPECT_FALSE(isForceBossOpen(w.ctx, 2));
    // Now equals the end, which already counts as outside the day.
    w.now = 1086400;
    EXPECT_FALSE(isForceBossOpen(w.ctx, 1)) << "the day has ended";

    EXPECT_EQ(bossButton(w.text, nullptr).state, BossButton::State::NotOpen);
    EXPECT_EQ(bossButton(w.text, nullptr).text, "不在开启时间内");
    // Fights used, then fights allowed: 1 of 3 leaves 2, and 3 of 3 leaves none. A null pointer
    // means the boss is not open.
    const BossFights left{1, 3}, spent{3, 3};
    EXPECT_EQ(bossButton(w.text, &left).text, "剩余挑战次数2/3");
    EXPECT_EQ(bossButton(w.text, &spent).state, BossButton::State::Spent);
    EXPECT_EQ(bossButton(w.text, &spent).text, "今日次数已用完");
}

TEST_F(Camp, FactionTabsAndBanners) {
    // The faction value doubles from tab to tab, so 4 is tab 3 and 8 is tab 4. The value 0 falls
    // back to tab 1.
    EXPECT_EQ(campTabOfForce(4), 3);
    EXPECT_EQ(campTabOfForce(8), 4);
    EXPECT_EQ(campTabOfForce(0), 1);
    EXPECT_EQ(campBannerPic(1), "image/rank/rankBar03.png");
    EXPECT_EQ(campFactionOfTab(3).bossTeam, TeamType::TeamTypeForceBoss3);
}

TEST(BondMerge, ReplacesAppendsAndDeletesByPlusId) {
    // Starts without a table; the first update has to create the kingdom_plus list.
    Value bonds;
    // The last argument tells a single record (false) from a list of records (true).
    updateInfoKingdomPlus(bonds, test::V(R"({"plus_id":1,"level":1})"), "update", false);
    // Record 1 is replaced where it stands, so it stays ahead of 2, which is appended although it
    // came first in the push. The record without a plus_id is skipped.
    updateInfoKingdomPlus(bonds, test::V(R"([{"plus_id":2},{"plus_id":1,"level":2},{"level":9}])"), "update",
                          true);
    EXPECT_EQ(json(bonds), R"({"kingdom_plus":[{"plus_id":1,"level":2},{"plus_id":2}]})");
    // The id alone is enough to delete; the level need not match.
    updateInfoKingdomPlus(bonds, test::V(R"([{"plus_id":1}])"), "del", true);
    EXPECT_EQ(json(bonds), R"({"kingdom_plus":[{"plus_id":2}]})");
}

TEST(MatchTeamDot, SeasonPhaseParticipationAndTeams) {
    test::RuleWorld w;
    int64_t perTeam = 4;
    // Captures by reference, so a later change of perTeam shows at the next ask. The team number
    // is ignored, which gives the three teams equal sizes.
    auto heroes = [&perTeam](int64_t) { return perTeam; };
    ArenaRedDots dots;
    // Recomputes the flag and then reads it; reading alone would return the last answer.
    auto dot = [&] {
        dots.initIsShowRedPoint_matchTeam(w.ctx, heroes);
        return dots.isShowRedPoint_matchTeam();
    };
    auto tip = [&w](std::string json) { w.set("tipsEvent", 2, json); };
    EXPECT_FALSE(dot()) << "no tip event";
    // In order: season start, season end, current phase, a time, and the phase the player has
    // reached. The player is still in while the last is not behind the current phase; 2 against 3
    // is out.
    tip("[999000, 1100000, 3, 1000500, 3]");
    EXPECT_TRUE(dot());
    perTeam = 5;
    // Three teams of 5 are full, so there is nothing to remind of; three teams of 4 make 12 and
    // light the dot.
    EXPECT_FALSE(dot()) << "15 heroes";
    perTeam = 4;
    EXPECT_TRUE(dot());
    tip("[999000, 1100000, 3, 1000500, 2]");
    EXPECT_FALSE(dot()) << "out after phase 2";
    // The player has kept up here, 7 against 7, so it is the phase itself that turns the dot off.
    tip("[999000, 1100000, 7, 1000500, 7]");
    EXPECT_FALSE(dot()) << "phase 7";
    tip("[1000001, 1100000, 1, 1000500, 1]");
    EXPECT_FALSE(dot()) << "before the season";
    // A reached phase of 0 means the player never entered, even though the season runs.
    tip("[999000, 1100000, 1, 1000500, 0]");
    EXPECT_FALSE(dot()) << "not taking part";
    tip("[999000, 1100000, 1, 1000500]");
    EXPECT_FALSE(dot()) << "a param missing";
    perTeam = 5;
    tip("[999000, 1100000, 3, 1000500, 3]");
    // Set by hand to true while the teams are full, so the false below can come only from a fresh
    // computation.
    dots.matchTeam = true;
    EXPECT_FALSE(dot()) << "the cached flag is recomputed, not kept";
}

}  // namespace
}  // namespace zq
