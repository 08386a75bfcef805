// The node panels' rules over small design tables: the treasure order, counters and suit rule, the
// explanation's values, the tips' head places, the enemy rewards and power, the bars, the roster list and
// its run status, the shop's badge and price labels, and the mercenary equipment of a hired hero.

#include <gtest/gtest.h>

#include <functional>

#include "game/core/Define.h"
#include "game/labyrinth/LabyrinthNodes.h"
#include "unit/data/ValueJson.h"
#include "unit/hero/RuleWorld.h"

namespace zq {
namespace {

using test::V;

// Sets up one small labyrinth run and checks the node panels' rules against it. The hero, treasure
// and roster tests read the shared tables and store, while the reward, power and shop tests pass
// JSON values straight to the functions. Own heroes go by their seqno, and hired ones by
// PillageHeroMinSeqno plus their roster slot, so one number can name either kind. The expected
// lists depend on the fixture's levels, powers and slots, so changing a row there affects several
// tests.
struct NodesWorld : ::testing::Test {
    test::RuleWorld w;
    void SetUp() override {
        w.rows("t_kd_cfg_hero", {{{"Id", 101}, {"Force", 1}, {"Type", 1}, {"Star", 3}, {"Order", 2}},
                                 {{"Id", 102}, {"Force", 2}, {"Type", 2}, {"Star", 3}, {"Order", 1}},
                                 {{"Id", 103}, {"Force", 4}, {"Type", 1}, {"Star", 2}, {"Order", 3}}});
        w.rows("t_kd_cfg_maze_treasure", {{{"Id", 50401}, {"Quality", 4}, {"Force", 0}, {"Type", 2}},
                                          {{"Id", 50702}, {"Quality", 7}, {"Force", 1}, {"Type", 3}},
                                          {{"Id", 50405}, {"Quality", 4}, {"Force", 2}, {"Type", 1}},
                                          {{"Id", 51101}, {"Quality", 11}, {"Force", 8}, {"Type", 9}},
                                          {{"Id", 50501}, {"Quality", 5}, {"Force", 0}}});
        w.rows("t_kd_cfg_equip", {{{"Id", 9011}, {"HeroTpye", 1}, {"Quality", 1}, {"Type", 1}},
                                  {{"Id", 9013}, {"HeroTpye", 1}, {"Quality", 1}, {"Type", 3}},
                                  {{"Id", 9021}, {"HeroTpye", 1}, {"Quality", 2}, {"Type", 1}},
                                  {{"Id", 9022}, {"HeroTpye", 1}, {"Quality", 2}, {"Type", 2}}});
        w.index();
        w.set("my_hero", 1, R"({"seqno":1,"gid":101,"level":1,"hero_power":50})");
        w.set("my_hero", 2, R"({"seqno":2,"gid":102,"level":30,"hero_power":500})");
        w.set("my_hero", 3, R"({"seqno":3,"gid":101,"level":30,"hero_power":900})");
        w.set("my_hero", 4, R"({"seqno":4,"gid":103,"level":40,"hero_power":100})");
        // Roster rows with owner 1 are hired heroes, whose gid is a design id. Rows with owner 0
        // are the player's own, and there gid holds the seqno: slots 3 and 4 carry the run state
        // of heroes 3 and 2. Slot 2 is written before slot 1, so a list in order of writing would
        // fail.
        w.set("my_pillage_hero", 2, R"({"slot":2,"owner":1,"gid":103,"level":20,"cur_hp":0,"max_hp":10})");
        w.set("my_pillage_hero", 1, R"({"slot":1,"owner":1,"gid":102,"level":20,"cur_hp":5,"max_hp":10,"cur_fury":150})");
        w.set("my_pillage_hero", 3, R"({"slot":3,"owner":0,"gid":3,"cur_hp":0,"max_hp":10,"cur_fury":40})");
        w.set("my_pillage_hero", 4, R"({"slot":4,"owner":0,"gid":2,"cur_hp":3,"max_hp":12,"cur_fury":30})");
    }
};

TEST_F(NodesWorld, TreasureOrderSuitRuleAndCountersInBothModes) {
    const std::vector<int64_t> held = {50401, 50702, 50405};
    // The higher id comes first, and the function gets ids alone, without the tables. A treasure
    // held twice stays in the list twice.
    EXPECT_EQ(sortedTreasures(held), (std::vector<int64_t>{50702, 50405, 50401}));
    EXPECT_EQ(sortedTreasures(std::vector<int64_t>{50401, 50702, 50401}), (std::vector<int64_t>{50702, 50401, 50401}));

    // A treasure suits a hero when its Force is 0, or its Force equals the hero's, or its Type
    // does. So 50405 (Force 2, Type 1) suits hero 1 by job alone. Seqno 99 fails even for the
    // treasure open to every hero, because the hero has to be found first.
    struct Case {
        int64_t id, seqno;
        bool suits;
    } cases[] = {
        {50401, 1, true},                         // no camp: every hero
        {50702, 1, true},                         // its camp
        {50702, 2, false},                        // another camp, another job
        {50405, 1, true},                         // another camp, its job
        {50405, PillageHeroMinSeqno + 2, true},   // a hired hero through the roster (103, job 1)
        {50702, PillageHeroMinSeqno + 1, false},  // hired 102: camp 2, job 2
        {51101, 1, false},
        {77777, 1, false},                        // no row
        {50401, 99, false},                       // nobody behind the number
    };
    for (const Case& c : cases)
        EXPECT_EQ(isLabyrinthBuffForHero(w.ctx, c.id, c.seqno), c.suits) << c.id << " for " << c.seqno;

    // By quality the list holds one of 11 (51101), one of 7 (50702) and three of 4 (50401 twice
    // and 50405), which is also the order of the counters.
    const std::vector<int64_t> all = {50401, 50702, 50405, 51101, 50401, 50501, 77777};
    // Whether a hero list is given picks the mode: without one the text is the plain total, with
    // one it is suited over total.
    auto texts = [&](const std::optional<std::vector<int64_t>>& heroes) {
        std::vector<std::string> out;
        for (const TreasureCounter& c : treasureCounters(w.ctx, all, heroes))
            out.push_back(treasureCounterText(c, heroes.has_value()));
        return out;
    };
    EXPECT_EQ(texts(std::nullopt), (std::vector<std::string>{"1", "1", "3"})) << "grade 5 and the rowless id count nowhere";
    EXPECT_EQ(texts(std::vector<int64_t>{2}), (std::vector<std::string>{"0/1", "0/1", "3/3"}));
    // Treasure 50405 suits hero 1 by job and hero 2 by camp, yet adds one. Hero 1 is what raises
    // the middle counter, since 50702 shares its camp.
    EXPECT_EQ(texts(std::vector<int64_t>{1, 2}), (std::vector<std::string>{"0/1", "1/1", "3/3"})) << "counted once";
    // An empty list is not the same as no list: with nobody to suit, even the treasure open to
    // every hero counts 0.
    EXPECT_EQ(texts(std::vector<int64_t>{}), (std::vector<std::string>{"0/1", "0/1", "0/3"}));
    // The counters are there even when nothing is held, so indexes 0 and 2 are valid here.
    const auto none = treasureCounters(w.ctx, {}, std::vector<int64_t>{});
    EXPECT_EQ(treasureCounterText(none[0], true), "0/0");
    EXPECT_EQ(treasureCounterText(none[2], false), "0");
}

TEST_F(NodesWorld, ExplanationValuesAndHeadPlaces) {
    // Values are split at the dash. "25%-" has an empty second value, so {2} vanishes and the dash
    // left in the result is the template's own. In the third check there is no third value at all,
    // and {3} stays as written.
    EXPECT_EQ(treasureExplain("+{1} -{2}", "25%-"), "+25% -");
    EXPECT_EQ(treasureExplain("+{1} -{2}", "2%-5%"), "+2% -5%");
    EXPECT_EQ(treasureExplain("{1}{3}", "a-b"), "a{3}") << "a placeholder without a value stays";
    // Takes the number of heads and a place counted from 1. Heads stand 125 apart around 355: two
    // heads sit 62.5 to either side, and the first of five sits at 355 - 2 x 125 = 105.
    EXPECT_FLOAT_EQ(treasureHeadX(2, 1), 292.5f);
    EXPECT_FLOAT_EQ(treasureHeadX(2, 2), 417.5f);
    EXPECT_FLOAT_EQ(treasureHeadX(5, 1), 105.0f);
    EXPECT_FLOAT_EQ(treasureHeadX(1, 1), 355.0f);
}

TEST_F(NodesWorld, RewardOrderByNodeKind) {
    // The bonus list mixes category 18 with others on purpose. Category 18 moves to the front with
    // the higher gid first, while items 11 and 12 keep their order behind it.
    const Value npc = V(R"({"hero_level":33,"team_hero":[{"gid":101}],"bonus":[
        {"cat":1,"gid":11,"num":1},{"cat":18,"gid":1,"num":5},{"cat":1,"gid":12,"num":2},{"cat":18,"gid":2,"num":6}]})");
    auto ids = [&](int64_t kind) {
        // Keeps category and id but drops the count, which is why the mercenary's 33 is checked
        // separately below.
        std::vector<std::pair<int64_t, int64_t>> out;
        for (const Gift& g : enemyRewardList(npc, kind)) out.emplace_back(g.category, g.id);
        return out;
    };
    using P = std::vector<std::pair<int64_t, int64_t>>;
    const P common = {{18, 2}, {18, 1}, {1, 11}, {1, 12}};
    P withTreasure = common;
    withTreasure.insert(withTreasure.begin(), {kTreasureGiftCat, 0});
    // Kinds 10 to 12 put a treasure entry with id 0 in front, and kind 15 puts the team's hero
    // there as category 5. Kind 13 adds nothing.
    for (int64_t kind : {10, 11, 12}) EXPECT_EQ(ids(kind), withTreasure) << kind;
    EXPECT_EQ(ids(13), common);
    P abyss = common;
    abyss.insert(abyss.begin(), {5, 101});
    EXPECT_EQ(ids(15), abyss);
    EXPECT_EQ(enemyRewardList(npc, 15).front().count, 33) << "the mercenary at the node's level";
    EXPECT_TRUE(enemyRewardList(V(R"({})"), 13).empty());
}

TEST_F(NodesWorld, EnemySlotsAndPower) {
    // Entry 2 has fallen and entry 3 is empty, so the power for kind 11 is 100 + 123456 = 123556.
    // For kind 13 only the first hero counts, and it gives 0 once fallen.
    const Value npc = V(R"({"team_hero":[{"gid":1,"cur_hp":10,"hero_power":100},{"gid":2,"cur_hp":0,"hero_power":200},
        {},{"gid":3,"cur_hp":5,"hero_power":123456}]})");
    EXPECT_EQ(enemyPower(npc, 11), 123556) << "the living only";
    EXPECT_EQ(enemyPower(npc, 13), 100) << "a thief's single hero";
    EXPECT_TRUE(enemyInSlot(npc, 11, 3).isNil()) << "an empty entry";
    EXPECT_TRUE(enemyInSlot(npc, 11, 5).isNil()) << "past the team";
    EXPECT_TRUE(enemyInSlot(npc, 15, 1).isNil());
    // At kind 15 the single hero stands in slot 3, so slot 1 is empty although the team's first
    // entry is filled.
    EXPECT_EQ(enemyInSlot(npc, 15, 3).getInt("gid"), 1) << "the middle slot shows entry 1";
    EXPECT_EQ(enemyPower(V(R"({"team_hero":[{"gid":1,"cur_hp":0,"hero_power":100}]})"), 13), 0);
    EXPECT_EQ(enemyPower(V(R"({"bonus":[]})"), 11), 0) << "no team_hero";
}

TEST_F(NodesWorld, BarsStayWithinTheirScale) {
    struct Case {
        // A maximum of 0 or less gives an empty bar instead of a division by it, and values
        // outside the scale are held at 0 or 100.
        int64_t cur, max;
        float pct;
    } hp[] = {{5, 10, 50}, {5, 0, 0}, {5, -3, 0}, {15, 10, 100}, {-1, 10, 0}};
    for (const Case& c : hp) EXPECT_FLOAT_EQ(healthPercent(c.cur, c.max), c.pct) << c.cur << "/" << c.max;
    // Fury is already on a scale of 100, so 30 reads as 30 percent and only the ends are cut.
    EXPECT_FLOAT_EQ(furyPercent(150), 100);
    EXPECT_FLOAT_EQ(furyPercent(30), 30);
    EXPECT_FLOAT_EQ(furyPercent(-5), 0);
}

TEST_F(NodesWorld, RosterListAndRunStatus) {
    auto seqnos = [&](bool revive, std::vector<int64_t> allowed) {
        std::vector<int64_t> out;
        for (const RosterEntry& e : rosterList(w.ctx, revive, allowed)) out.push_back(e.seqno);
        return out;
    };
    const int64_t h1 = PillageHeroMinSeqno + 1, h2 = PillageHeroMinSeqno + 2;
    // Own heroes follow by level, 40 before 30, and heroes 3 and 2 tie on level and star, so power
    // 900 goes before 500. Hired hero 2 is listed even though it has fallen.
    EXPECT_EQ(seqnos(false, {}), (std::vector<int64_t>{h1, h2, 4, 3, 2})) << "hired first; level 1 never";
    // With revive set, own heroes are cut down to the allowed ones while hired heroes stay. Hero 1
    // is allowed but still left out, being at level 1.
    EXPECT_EQ(seqnos(true, {3, 1}), (std::vector<int64_t>{h1, h2, 3}));
    EXPECT_EQ(rosterList(w.ctx, false, {}).front().gid, 102);
    EXPECT_TRUE(rosterList(w.ctx, false, {}).front().hired);

    // Hero 3's roster row holds a fury of 40, but a fallen hero shows 0 for both bars. Hero 2 has
    // 3 of 12 health, so 25 percent. Hero 4 has no roster row and gets the starting values, full
    // health and 50 fury.
    struct Case {
        int64_t seqno;
        bool dead;
        float health, fury;
    } cases[] = {
        {h1, false, 50, 100},  // fury capped
        {h2, true, 0, 0},      // a fallen hired hero
        {3, true, 0, 0},       // a fallen own hero
        {2, false, 25, 30},
        {4, false, 100, 50},   // not in the run
    };
    for (const Case& c : cases) {
        const RunStatus s = rosterStatus(w.store, c.seqno);
        EXPECT_EQ(s.dead, c.dead) << c.seqno;
        EXPECT_FLOAT_EQ(s.health, c.health) << c.seqno;
        EXPECT_FLOAT_EQ(s.fury, c.fury) << c.seqno;
    }
}

TEST_F(NodesWorld, TheKeptRosterListFollowsEveryWriteToTheHeroesOrTheRoster) {
    auto seqnos = [&] {
        std::vector<int64_t> out;
        for (const RosterEntry& e : rosterList(w.ctx, false, {})) out.push_back(e.seqno);
        return out;
    };
    const int64_t h1 = PillageHeroMinSeqno + 1, h2 = PillageHeroMinSeqno + 2, h5 = PillageHeroMinSeqno + 5;
    // This first ask also gets a list kept before any of the writes below, so a write that failed
    // to renew it would show.
    ASSERT_EQ(seqnos(), (std::vector<int64_t>{h1, h2, 4, 3, 2}));
    // Each case starts from the state the one before left, so the order matters. Hero 2 rises to
    // level 50 and leads the own heroes, hero 1 enters last at level 2, hero 4 goes, and slot 5
    // joins behind the other hired heroes. Deleting the roster takes away the hired heroes alone.
    struct Case {
        const char* what;
        std::function<void()> write;
        std::vector<int64_t> expected;
    } cases[] = {
        {"a hero levelled past the others",
         [&] { w.set("my_hero", 2, R"({"seqno":2,"gid":102,"level":50,"hero_power":500})"); },
         {h1, h2, 2, 4, 3}},
        {"a level-1 hero levelled into the list",
         [&] { w.set("my_hero", 1, R"({"seqno":1,"gid":101,"level":2,"hero_power":50})"); },
         {h1, h2, 2, 4, 3, 1}},
        {"a hero removed", [&] { w.store.set("my_hero", 4, Value()); }, {h1, h2, 2, 3, 1}},
        {"a hero hired",
         [&] {
             w.set("my_pillage_hero", 5, R"({"slot":5,"owner":1,"gid":101,"level":9,"cur_hp":1,"max_hp":1})");
         },
         {h1, h2, h5, 2, 3, 1}},
        {"the roster emptied", [&] { w.store.del("my_pillage_hero"); }, {2, 3, 1}},
    };
    for (const Case& c : cases) {
        c.write();
        EXPECT_EQ(seqnos(), c.expected) << c.what;
        // The second ask comes with no write in between, so it checks that the kept list is the
        // same as the one just built.
        EXPECT_EQ(seqnos(), c.expected) << c.what << ", asked again";
    }
}

TEST_F(NodesWorld, ShopBadgeAndPriceLabels) {
    // The field holds the percentage still to pay, so 80 shows as 20 off. A missing discount and
    // one of 100 both give no badge rather than a 0.
    EXPECT_EQ(discountBadge(V(R"({"discount":80})")), 20);
    EXPECT_EQ(discountBadge(V(R"({})")), std::nullopt);
    EXPECT_EQ(discountBadge(V(R"({"discount":100})")), std::nullopt);
    // The price's category picks the format: category 2 is written in full with separators, while
    // category 1 is shortened from 10,000 on, with 9999 still plain.
    EXPECT_EQ(priceLabel(V(R"({"price":{"cat":2,"gid":0,"num":10000}})")), "10,000");
    EXPECT_EQ(priceLabel(V(R"({"price":{"cat":1,"gid":1001,"num":10000}})")), "10K");
    EXPECT_EQ(priceLabel(V(R"({"price":{"cat":1,"gid":1001,"num":9999}})")), "9999");
    // An entry is sold out once the number bought reaches the number allowed; one of two bought
    // can still be had.
    EXPECT_TRUE(isSoldOut(V(R"({"has_buy":1,"can_buy":1})")));
    EXPECT_FALSE(isSoldOut(V(R"({"has_buy":0,"can_buy":2})")));
    EXPECT_FALSE(isSoldOut(V(R"({"has_buy":1,"can_buy":2})")));
}

}  // namespace
}  // namespace zq
