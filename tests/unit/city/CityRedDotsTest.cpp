// The city's red dots without any screen: the heroes the equipment dots consider, the gallery and bond
// dots with their edge cases, the buildings' reasons and bubble texts (a feature's offered ones first) and
// the labyrinth's once-a-day dot.

#include <gtest/gtest.h>

#include <map>

#include "game/chat/ChatMgr.h"
#include "game/city/CityRedDots.h"
#include "game/data/NewHeroMarks.h"
#include "game/labyrinth/LabyrinthSeen.h"
#include "game/rules/ArenaRedDots.h"
#include "game/rules/EquipRules.h"
#include "game/rules/UnionRules.h"
#include "game/ui/FeatureOffers.h"
#include "unit/data/MemorySettings.h"
#include "unit/data/ValueJson.h"
#include "unit/hero/RuleWorld.h"

namespace zq {
namespace {

using test::RuleWorld;

using test::MemorySettings;

// Checks the rules behind the city's red dots against tables, player records and server pushes
// built in memory. The fixture owns each source that CityRedDots reads, and a test fills those
// sources, calls make() and then asks about a building, a faction or the hero list. Table rows
// have to be in place before make(), because it builds the indexes; records, pushes and flags may
// still change afterwards and show up in the next answer. The union application rule and the
// labyrinth rule are called directly, with the same kind of world behind them.
constexpr int64_t kNever = 9999999;

// CityRedDots is handed the addresses of these members, so they must outlive it. It is declared
// last and therefore destroyed first.
struct Dots : ::testing::Test {
    RuleWorld w;
    MemorySettings settings;
    ArenaRedDots arena;
    WheelDotFlags wheels;
    std::optional<bool> labyrinth;
    UnionReminds reminds;
    ChatMgr chat;
    FeatureOffers offers;
    std::optional<CityRedDots> dots;

    // Gives each function an unlock row that demands kNever, which keeps it locked for the whole
    // test. Call it before make(), which indexes the table.
    void shut(std::initializer_list<FuncType> funcs) {
        std::vector<nlohmann::json> rows;
        for (FuncType f : funcs) rows.push_back({{"Button", num(f)}, {"Unlock", kNever}});
        w.rowList("t_kd_cfg_button_unlock", rows);
    }
    // Indexes the tables again and constructs a new CityRedDots in place of the last one, so a
    // test that changes rows midway calls make() again instead of keeping an earlier reference.
    CityRedDots& make() {
        w.index();
        dots.emplace(w.ctx, CityDotSources{.settings = &settings,
                                           .arena = &arena,
                                           .wheels = &wheels,
                                           .labyrinth = &labyrinth,
                                           .unionReminds = &reminds,
                                           .chat = &chat,
                                           .offers = &offers});
        return *dots;
    }
    // Stores one owned hero under its seqno. The gid has to match an Id in t_kd_cfg_hero, because
    // star, order and code come from that row and not from the hero record.
    void hero(int64_t seqno, int64_t gid, int64_t level, int64_t power = 0) {
        w.set("my_hero", seqno,
              "{\"seqno\":" + std::to_string(seqno) + ",\"gid\":" + std::to_string(gid) +
                  ",\"level\":" + std::to_string(level) + ",\"hero_power\":" + std::to_string(power) + "}");
    }
};

// Seven heroes chosen so that each sorting key decides at least one place: level first, then star,
// then power, then the lower Order. Two of them are too weak for a list of five.
struct Considered : Dots {
    Considered() {
        // Tiers: star 5 / order 2, star 5 / order 1, star 3.
        w.rows("t_kd_cfg_hero", {{{"Id", 501}, {"Star", 5}, {"Order", 2}},
                                 {{"Id", 502}, {"Star", 5}, {"Order", 1}},
                                 {{"Id", 301}, {"Star", 3}, {"Order", 1}}});
        hero(1, 301, 10);
        hero(2, 501, 50, 100);
        hero(3, 502, 50, 100);  // equal to 2 but a lower order: first
        hero(4, 301, 50, 900);  // same level, lower star than 2 and 3
        hero(5, 501, 60);
        hero(6, 301, 5);
        hero(7, 501, 50, 200);  // beats 2 and 3 on power
    }
};

// Hero 5 leads with level 60. Among the level 50 heroes, 7 wins on power 200, then 3 beats 2 on
// Order 1 against 2, and 4 comes last because 3 stars lose to 5 despite its power of 900. Heroes 1
// and 6, at levels 10 and 5, fall outside the five.
TEST_F(Considered, WithTheTrainingBaseShutTheFiveFirstHeroes) {
    shut({FuncType::FuncType_HeroTrain});
    EXPECT_EQ(make().getNeedCheckRedPointHeroInHeroListLayer(), (std::vector<int64_t>{5, 7, 3, 2, 4}));
}

// With the base open the candidates come from its slots, so heroes 5 and 7 are absent although
// they are stronger. The uuid 0 of an empty slot and the unknown uuid 99 are dropped, and what
// remains runs by level: 4 at 50, 1 at 10, 6 at 5.
TEST_F(Considered, WithTheTrainingBaseOpenEveryTrainerAndTrainee) {
    w.set("heroTrainer", 1, R"({"slot":1,"uuid":6})");
    w.set("heroTrainer", 2, R"({"slot":2,"uuid":0})");
    w.set("heroTrainer", 3, R"({"slot":3,"uuid":99})");  // no such hero
    w.set("heroTrainee", 1, R"({"slot":1,"uuid":1})");
    w.set("heroTrainee", 7, R"({"slot":7,"uuid":4})");
    EXPECT_EQ(make().getNeedCheckRedPointHeroInHeroListLayer(), (std::vector<int64_t>{4, 1, 6}));
}

TEST_F(Dots, GalleryRewardsOfOneStarHeroesLightNothing) {
    // The star that decides about a reward is found in two steps: a gained code leads to its
    // gallery row, and that row's HeroId leads to the hero row with the star.
    w.rows("t_kd_cfg_hero", {{{"Id", 10101}, {"Star", 1}}, {{"Id", 10203}, {"Star", 3}}});
    w.rows("t_kd_cfg_gallery",
           {{{"Id", 1}, {"Code", 101}, {"HeroId", 10101}}, {{"Id", 2}, {"Code", 102}, {"HeroId", 10203}}});
    // Both lists hold gallery codes as JSON text: those gained, and those whose reward has been
    // taken.
    struct Case {
        const char* gained;
        const char* bonused;
        bool dot;
    };
    const Case cases[] = {
        {"[101]", "[]", false},         // untaken, but a 1-star entry carries no reward
        {"[101,102]", "[]", true},      // the 3-star one waits
        {"[101,102]", "[102]", false},  // only the 1-star one is left
        {"[101,103]", "[]", true},      // a code without a gallery row counts as a reward
        {"[101,102]", "[7,8]", false},  // as many taken as gained: no dot, whatever the codes
    };
    // Both fields are overwritten in every round, so no case inherits codes from the one before
    // it.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.gained) + " " + c.bonused);
        w.store.setDataByField("hero_gain", test::V(c.gained));
        w.store.setDataByField("hero_gain_bonused", test::V(c.bonused));
        EXPECT_EQ(make().isShowRedPoint_hero_gain_bonused(), c.dot);
    }
}

// One bond with a single slot for hero code 201 keeps the outcome down to who fills that slot and
// who could replace them. Code 202 matters only where a test adds a second bond that uses it.
struct Bonds : Dots {
    Bonds() {
        // Hero code 201 of faction 2 in tiers of 1, 7, 8 and 9 stars; code 202 at 8.
        w.rows("t_kd_cfg_hero", {{{"Id", 20101}, {"Code", 201}, {"Star", 1}},
                                 {{"Id", 20107}, {"Code", 201}, {"Star", 7}},
                                 {{"Id", 20108}, {"Code", 201}, {"Star", 8}},
                                 {{"Id", 20109}, {"Code", 201}, {"Star", 9}},
                                 {{"Id", 20208}, {"Code", 202}, {"Star", 8}}});
        w.rows("t_kd_cfg_relation", {{{"Id", 71}, {"Force", 2}, {"MaxLev", 1}, {"Hero1", 201}}});
        w.set("user", "user_id", "500");
    }
    // Puts one hero into the slot of bond 71, replacing the whole kingdom_plus push. The hero
    // counts as the player's own with user id 0 as well as with 500, the id stored in the
    // constructor.
    void held(int64_t userId, int64_t heroId) {
        w.push.NtfKingdomPlus =
            test::V(R"({"kingdom_plus":[{"plus_id":71,"level":1,"hero":[{"user_id":)" +
                    std::to_string(userId) + R"(,"hero_id":)" + std::to_string(heroId) + "}]}]}");
    }
};

// The occupant starts at 7 stars. A spare hero of the same code at 9 stars changes nothing, while
// one at 8 stars lights the dot, so the test is for a particular tier and not simply for more
// stars.
TEST_F(Bonds, AFilledSlotImprovesOnlyToAQualifyingStar) {
    hero(1, 20107, 1);
    held(0, 1);
    hero(2, 20109, 1);
    EXPECT_FALSE(make().isShowCampRed(kForceTypeHSD)) << "9 stars do not qualify";
    hero(3, 20108, 1);
    EXPECT_TRUE(make().isShowCampRed(kForceTypeHSD)) << "8 stars do";
    EXPECT_FALSE(make().isShowCampRed(kForceTypeQLH)) << "another faction's bonds";

    held(500, 3);  // the player's own id counts as own
    hero(4, 20109, 1);
    EXPECT_FALSE(make().isShowCampRed(kForceTypeHSD)) << "an 8-star occupant is never improved";
}

// The qualifying star matters only when replacing an occupant: with the slot empty, even the
// 1-star tier of code 201 is enough.
TEST_F(Bonds, AnEmptySlotTakesTheHeroAtAnyStar) {
    EXPECT_FALSE(make().isShowCampRed(kForceTypeHSD));
    hero(1, 20101, 1);
    EXPECT_TRUE(make().isShowCampRed(kForceTypeHSD));
}

TEST_F(Bonds, LendersCountWhileOnlineAndBelowTheirLimit) {
    // The player owns no heroes here, so a lit dot can come only from hero 77, lent by user 900
    // and matching code 201 at 1 star.
    w.set("dispatchHeroList", 900, R"({"77":{"uuid":77,"gid":20101,"level":1}})");
    EXPECT_TRUE(make().isShowCampRed(kForceTypeHSD)) << "a lender nobody knows counts as online";

    // An online_time of 0 means online now, while any other value is taken as the moment the
    // friend was last there; 1 lies far in the past.
    chat.FriendList(test::V(R"({"friend":[{"user":{"user_id":900,"name":"Ann"},"online_time":1}]})"));
    EXPECT_FALSE(make().isShowCampRed(kForceTypeHSD)) << "offline for weeks";
    chat.FriendList(test::V(R"({"friend":[{"user":{"user_id":900,"name":"Ann"},"online_time":0}]})"));
    EXPECT_TRUE(make().isShowCampRed(kForceTypeHSD)) << "online now";

    // Three of the lender's heroes already stand in the player's bonds.
    w.rows("t_kd_cfg_relation",
           {{{"Id", 71}, {"Force", 2}, {"MaxLev", 1}, {"Hero1", 201}},
            {{"Id", 72}, {"Force", 1}, {"MaxLev", 1}, {"Hero1", 202}, {"Hero2", 202}, {"Hero3", 202}}});
    // Bond 71 is still empty and the lender is still online, so only the limit can put the dot
    // out. Three heroes of user 900 reach it although they stand in a bond of another faction.
    w.push.NtfKingdomPlus = test::V(
        R"({"kingdom_plus":[{"plus_id":72,"level":1,"hero":[{"user_id":900,"hero_id":5},{"user_id":900,"hero_id":6},{"user_id":900,"hero_id":7}]}]})");
    EXPECT_FALSE(make().isShowCampRed(kForceTypeHSD));
}

TEST_F(Dots, TheArenaBuildingNamesFullTicketsFirstAndCountsTheDefenceTeamOnlyInTheFullPass) {
    w.store.setDataByField("arena",
                           test::V(R"({"arena_user":{"ticket_cur":5,"ticket_buy":0,"ticket_max":5}})"));
    w.set(
        "teams", 1,
        R"({"team_heros":[{"position":1,"seqno":1},{"position":2,"seqno":2},{"position":3,"seqno":3},{"position":4,"seqno":4},{"position":5,"seqno":5}]})");
    arena.fightLog = true;
    // One object serves all the steps below without another make(), which shows that tickets, team
    // and flags are read at the time of the question. The answer has three forms: nullopt for no
    // dot, an empty string for a dot alone, and a text for a dot with that bubble.
    CityRedDots& d = make();
    EXPECT_EQ(d.streetDot(14005, false), "竞技场挑战次数刷新了。");
    w.push.isShowRedPointArena = 1;  // the arena was opened today
    EXPECT_EQ(d.streetDot(14005, false), "您有新的竞技场战斗记录。");
    arena.fightLog = false;
    EXPECT_EQ(d.streetDot(14005, true), std::nullopt);

    // One hero out of five positions leaves the team incomplete. Only a call with true looks at
    // the team, so the same state gives a dot there and nothing with false.
    w.set("teams", 1, R"({"team_heros":[{"position":1,"seqno":1}]})");
    EXPECT_EQ(d.streetDot(14005, true), "") << "an incomplete defence team: a dot without a bubble";
    EXPECT_EQ(d.streetDot(14005, false), std::nullopt);
}

// A feature's reasons for one building, as a feature offers them.
struct OneStreetReason final : StreetDotOffer {
    int64_t street = 0;
    // While this is empty the reason does not hold, and the city's own reasons get their turn.
    std::optional<std::string> text;
    std::optional<std::string> streetDot(int64_t streetId) const override {
        return streetId == street ? text : std::nullopt;
    }
};

TEST_F(Dots, AFeaturesReasonsForABuildingComeBeforeTheCitys) {
    // A running labyrinth season with nothing stored in the settings gives building 14012 a reason
    // of the city's own, for the feature's reason to go before.
    w.push.NtfNewDay = test::V(R"({"today_ends":86400,"additional":{"labyrinth_bgn":1}})");
    CityRedDots& d = make();
    EXPECT_EQ(d.streetDot(14012, false), "新一轮劫掠游戏开始了。") << "no feature offers a reason";
    auto feature = std::make_shared<OneStreetReason>();
    feature->street = 14012;
    // The offer stands as long as this handle does, so the handle has to be kept in a variable. It
    // is made after make(), and the dots still find it.
    OwnerHandle offered = offers.provide<StreetDotOffer>(feature);
    EXPECT_EQ(d.streetDot(14012, false), "新一轮劫掠游戏开始了。") << "the feature's reason does not hold";
    feature->text = "ready";
    EXPECT_EQ(d.streetDot(14012, false), "ready");
    EXPECT_EQ(d.streetDot(14013, false), std::nullopt) << "another building";
    // Assigning an empty handle gives up the old one and so withdraws the offer, although the
    // feature object itself is still alive.
    offered = OwnerHandle();
    EXPECT_EQ(d.streetDot(14012, false), "新一轮劫掠游戏开始了。") << "the offer withdrawn";
}

TEST_F(Dots, BuildingsWithoutReasonsAndTheFirstReasonThatHolds) {
    CityRedDots& d = make();

    // These are asked in the full pass, which considers the most reasons, so nullopt here covers
    // the lighter pass too.
    for (int64_t street : {14001, 14002, 14003, 14009, 14014, 14015, 14016})
        EXPECT_EQ(d.streetDot(street, true), std::nullopt) << street;
    // The union building: no boss outside a union; inside one, slot 1 has not started yet.
    EXPECT_EQ(d.streetDot(14017, false), std::nullopt);
    // A rank on the user record is what places the player in a union; no other union data is set.
    w.set("user", "ally_rank", "1");
    EXPECT_EQ(d.streetDot(14017, false), "联盟通缉已刷新，请前往挑战。");
    EXPECT_EQ(d.streetDot(14007, false), std::nullopt) << "no bonds in the tables";
}

TEST_F(Dots, UnionApplicationsWaitForAnOfficerByTheRankStoredOnTheUser) {
    reminds.APPLY = 1;
    // Called only for the indexing it does; the checks below go straight to the rule.
    make();
    EXPECT_FALSE(isGetUserApply(w.ctx, reminds)) << "no union";
    w.set("my_ally", "ally_rank", "3");  // never stored there: ignored
    EXPECT_FALSE(isGetUserApply(w.ctx, reminds));
    // Rank 1 is an ordinary member and gets no dot, while ranks 2 and 3 may approve and do.
    for (auto [rank, shows] : {std::pair{1, false}, {2, true}, {3, true}}) {
        w.set("user", "ally_rank", std::to_string(rank));
        EXPECT_EQ(isGetUserApply(w.ctx, reminds), shows) << "rank " << rank;
    }
    reminds.APPLY = 0;
    EXPECT_FALSE(isGetUserApply(w.ctx, reminds)) << "nothing to approve";
}

// The dot compares the stored day end with today_ends and keeps its answer in the flag, so a test
// has to move both the pushed day and the flag to see a new day.
TEST(LabyrinthDot, OnceADayAroundTheNewDay) {
    test::RuleWorld w;
    MemorySettings settings;
    std::optional<bool> flag;
    // Replaces the whole push, so a call without a season also removes the labyrinth_bgn of an
    // earlier call.
    auto newDay = [&w](int64_t ends, bool season) {
        w.push.NtfNewDay = Value::record({{"today_ends", Value(ends)}});
        if (season) w.push.NtfNewDay.set("additional", Value::record({{"labyrinth_bgn", Value(1)}}));
    };
    newDay(1000, false);
    settings.values["ShowPillageRed"] = "900";
    EXPECT_FALSE(isShowLabyrinthRed(w.ctx, settings, flag)) << "no season: off whatever the setting";
    EXPECT_FALSE(flag.has_value());
    markLabyrinthSeen(w.ctx, settings, flag);
    EXPECT_EQ(settings.values["ShowPillageRed"], "900") << "no season: the screen marks nothing";

    newDay(1000, true);
    // The stored 900 differs from today's 1000, so this day has not been seen yet. Marking it
    // below stores 1000, flushes the settings once and turns the flag off.
    EXPECT_TRUE(isShowLabyrinthRed(w.ctx, settings, flag)) << "yesterday's day end";
    markLabyrinthSeen(w.ctx, settings, flag);
    EXPECT_EQ(settings.values["ShowPillageRed"], "1000");
    EXPECT_EQ(settings.flushes, 1);
    EXPECT_FALSE(isShowLabyrinthRed(w.ctx, settings, flag));

    newDay(1000 + 86400, true);
    EXPECT_FALSE(isShowLabyrinthRed(w.ctx, settings, flag)) << "the flag holds until the new day resets it";
    // Without the reset the flag would go on answering for the old day. After it, the stored 1000
    // is compared with 87400 and the dot lights.
    flag.reset();  // what the new-day push does
    EXPECT_TRUE(isShowLabyrinthRed(w.ctx, settings, flag)) << "the next server day lights it again";

    // The day ends at 1000, so a lenient number parser would take "1000x" or " 1000" for today and
    // hide the dot. The whole text has to be a number.
    for (const char* text : {"1000x", "abc", " 1000", ""}) {
        // A new flag in each round, so that the answer comes from the stored text and not from the
        // round before.
        std::optional<bool> fresh;
        settings.values["ShowPillageRed"] = text;
        newDay(1000, true);
        EXPECT_TRUE(isShowLabyrinthRed(w.ctx, settings, fresh)) << "'" << text << "' reads as never seen";
    }
}

}  // namespace
}  // namespace zq
