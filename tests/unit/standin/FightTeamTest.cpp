// The stand-in's fight line-ups over raw frames: the refusals every fight shares (no hero, same code, a
// second or spent loan) change nothing; a stage win moves the node on and a tower fight takes a bullet,
// refused without one, and climbs on a win; each fight gets the next seed of the player's counter. The
// arena and boss fights: a table of refusals that change nothing, then one fight each whose points, counts,
// best scores and tiers are kept across a restart.

#include <functional>
#include <set>

#include "game/core/Define.h"
#include "tests/unit/standin/ServerFixture.h"
#include "tools/standin/FightTeam.h"

namespace standin_test {
namespace {

constexpr std::uint32_t kKingdomBossAction = 0x0e;
constexpr std::uint32_t kAllyBossFight = 0x1c;
// Lent heroes are addressed by seqnos counted from MercenaryHeroMinSeqno, which keeps them apart
// from the held heroes 1 to 4 in one team list. The boss test also uses this seqno, where
// startModes has put no loan into the world.
constexpr std::int64_t kLoan = zq::MercenaryHeroMinSeqno + 5;

class StandinFights : public StandinServer {
protected:
    // Takes a new copy of the player on each call, so checks after a fight see the current state;
    // a copy kept from earlier would not follow.
    json me() { return server->world()["players"]["501"]; }
    // Starts the server with one player whose own and lent heroes share one level, which decides
    // whether the first fights can be won: the tests use 100 to win and 1 where every line-up is
    // refused. The bullets are the tower's stock.
    void start(int heroLevel, std::int64_t bullets) {
        json w = smallWorld();
        json& p = w["players"]["501"];
        p["user"]["usr_lvl"] = 10;
        // Heroes 3 and 4 are two tiers of one code and may not stand together, while 1 and 2
        // differ in code and make a valid pair.
        p["my_hero"] = json::array({
            {{"uuid", 1}, {"seqno", 1}, {"gid", 1000100}, {"level", heroLevel}},
            {{"uuid", 2}, {"seqno", 2}, {"gid", 1000200}, {"level", heroLevel}},
            {{"uuid", 3}, {"seqno", 3}, {"gid", 1010100}, {"level", heroLevel}},
            {{"uuid", 4}, {"seqno", 4}, {"gid", 1010101}, {"level", heroLevel}},
        });
        // Two loans are given so that a line-up with both can be refused for their number; one of
        // them alone is accepted in the stage test.
        p["mercenary_lend_me"] = json::array({{{"seqno", kLoan},
                                               {"status", 1},
                                               {"op_time", 1},
                                               {"lender", {{"user_id", 9}}},
                                               {"hero", {{"hero_gid", 1000300}, {"hero_lvl", heroLevel}}}},
                                              {{"seqno", kLoan + 1},
                                               {"status", 1},
                                               {"op_time", 2},
                                               {"lender", {{"user_id", 9}}},
                                               {"hero", {{"hero_gid", 1000400}, {"hero_lvl", heroLevel}}}}});
        p["block"] = {{"cur_node", 1010111}, {"clr_node", 0}};
        p["tower"] = {{"level", 0}, {"bullet", bullets}};
        startServer(w);
    }
    // Builds a line-up from pairs of position and seqno without checking them, so that faulty ones
    // can be sent too. It starts from an array, so an empty list is sent as [] and not as null.
    static json team(std::initializer_list<std::pair<int, std::int64_t>> members) {
        json out = json::array();
        for (auto [position, seqno] : members) out.push_back({{"position", position}, {"seqno", seqno}});
        return out;
    }
    Answer block(RawClient& c, const json& heros) {
        return ask(c, kBlockAction, "ProtoGame.ReqBlockAction", "ProtoGame.RspBlockAction",
                   {{"action", 1}, {"team_heros", heros}});
    }
    Answer tower(RawClient& c, const json& heros) {
        return ask(c, kTowerAction, "ProtoGame.ReqTowerAction", "ProtoGame.RspTowerAction",
                   {{"action", 11}, {"team_heros", heros}});
    }
};

TEST_F(StandinFights, RefusedLineupsChangeNothing) {
    start(1, 1);
    RawClient c(server->port());
    login(c);
    // The copy is taken after the login, so anything the login itself writes is not mistaken for a
    // trace of a refused fight.
    const json before = server->world();
    EXPECT_EQ(block(c, team({})).result, standin::kFightEmptyTeam);
    EXPECT_EQ(block(c, team({{1, 3}, {2, 4}})).result, standin::kFightSameCode) << "two tiers of one code";
    EXPECT_EQ(block(c, team({{1, 1}, {1, 2}})).result, standin::kFightBadHero) << "one position twice";
    EXPECT_EQ(block(c, team({{1, 1}, {2, 99}})).result, standin::kFightBadHero) << "a hero not held";
    EXPECT_EQ(block(c, team({{1, kLoan}, {2, kLoan + 1}})).result, standin::kFightLoanRefused);
    // Comparing the whole world also covers the fight counter: a refused line-up must not use up a
    // seed.
    EXPECT_EQ(server->world(), before);
}

TEST_F(StandinFights, StageWinMovesOnAndCountsTheLoan) {
    start(100, 0);
    RawClient c(server->port());
    login(c);
    const Answer won = block(c, team({{1, 1}, {2, 2}, {3, kLoan}}));
    // The server's log is printed when the fight is refused, since the result code alone says
    // little about the cause.
    ASSERT_EQ(won.result, 0u) << ::testing::PrintToString(log());
    ASSERT_EQ(asInt(won.body["report"]["result"]), 1) << "level 100 heroes win the first node";
    EXPECT_TRUE(won.body.contains("drops"));
    EXPECT_EQ(asInt(won.body["block"]["clr_node"]), 1010111);
    // The reply and the saved world are both checked, because the client is shown the one and the
    // next fight starts from the other.
    EXPECT_EQ(asInt(won.body["block"]["cur_node"]), 1010212);
    EXPECT_EQ(me()["block"]["cur_node"], 1010212) << "saved in the world";
    EXPECT_EQ(me()["cnt_mercenary_block"], 1);
    // The first accepted fight moves the counter that supplies the seeds from nothing to 1.
    EXPECT_EQ(me()["fight_count"], 1);
    // The same loan was accepted a moment ago and the own hero is valid, so the spent use is what
    // refuses this line-up.
    EXPECT_EQ(block(c, team({{1, 1}, {2, kLoan}})).result, standin::kFightLoanRefused)
        << "the week's use is spent";
}

TEST_F(StandinFights, TowerTakesABulletAndClimbsOnAWin) {
    start(100, 0);
    RawClient c(server->port());
    login(c);
    const json before = server->world();
    // The hero is at level 100 and the line-up is valid, so the missing bullet is the sole reason
    // for the refusal.
    EXPECT_EQ(tower(c, team({{1, 1}})).result, 4601u) << "no golden bullet";
    EXPECT_EQ(server->world(), before);

    // The world is edited while the server runs, so the same client can go on without a new login.
    server->editWorld([](json& w) { w["players"]["501"]["tower"]["bullet"] = 2; });
    const Answer won = tower(c, team({{1, 1}, {2, 2}}));
    ASSERT_EQ(won.result, 0u);
    EXPECT_EQ(won.body["is_win"], true);
    EXPECT_EQ(asInt(won.body["tower"]["level"]), 1);
    // Two bullets less the one this fight takes leave 1.
    EXPECT_EQ(asInt(won.body["tower"]["bullet"]), 1);
    EXPECT_EQ(me()["tower"]["level"], 1);
    // One and not two: the fight refused for want of a bullet did not count.
    EXPECT_EQ(me()["fight_count"], 1);
}

class StandinModeFights : public StandinFights {
protected:
    // Prepares a player in a union and a weak rival, then stops the clock. Loans, stage and tower
    // are not set here, unlike in start.
    void startModes() {
        json w = smallWorld();
        json& p = w["players"]["501"];
        p["user"]["usr_lvl"] = 10;
        p["my_hero"] = json::array({{{"uuid", 1}, {"seqno", 1}, {"gid", 1000100}, {"level", 100}},
                                    {{"uuid", 2}, {"seqno", 2}, {"gid", 1000200}, {"level", 100}},
                                    {{"uuid", 3}, {"seqno", 3}, {"gid", 1010100}, {"level", 100}}});
        p["my_ally"] = {{"ally_id", 7}, {"ally_rank", 1}, {"op_time", 1}};
        w["unions"] = json::array({{{"ally", {{"ally_id", 7}, {"level", 1}, {"name", "u"}}}}});
        // The rival starts as a full copy of the finished player, so this must come after the
        // player's fields are set; the lines below then change what differs.
        json rival = p;
        rival["user"]["name"] = "rival";
        rival["my_hero"] = json::array({{{"uuid", 1}, {"seqno", 1}, {"gid", 1000100}, {"level", 1}}});
        // A stored team is what the rival defends with when attacked: its single level 1 hero,
        // seqno 1, at position 2.
        rival["teams"] = json::array({{{"team", 1}, {"team_heros", team({{2, 1}})}}});
        rival.erase("my_ally");
        w["players"]["502"] = rival;
        startServer(w);
        // Free challenges, daily counts and the open faction depend on the time, so the clock is
        // set to a known weekday and then frozen; otherwise the results would vary with the day of
        // the run.
        server->setClock(kMondayNoon);
        server->freezeClock(true);
    }
    Answer arena(RawClient& c, std::int64_t target, const json& heros) {
        return ask(c, kArenaUserAction, "ProtoGame.ReqArenaUserAction", "ProtoGame.RspArenaUserAction",
                   {{"action", 11}, {"target_uid", target}, {"team_heros", heros}});
    }
    Answer allyBoss(RawClient& c, std::int64_t slot, const json& heros) {
        return ask(c, kAllyBossFight, "ProtoGame.ReqAllyBossFight", "ProtoGame.RspAllyBossFight",
                   {{"slot", slot}, {"team_heros", heros}});
    }
    Answer kingdomBoss(RawClient& c, std::int64_t kingdom, const json& heros) {
        return ask(c, kKingdomBossAction, "ProtoGame.ReqKingdomBossAction", "ProtoGame.RspKingdomBossAction",
                   {{"action", 1}, {"kingdom", kingdom}, {"team_heros", heros}});
    }
};

TEST_F(StandinModeFights, RefusalsChangeNothing) {
    startModes();
    server->editWorld([](json& w) {
        // The times agree with the frozen clock: 43200 seconds are twelve hours, so the season
        // began at the midnight before and the tickets are due for a reset at the next one. With
        // no ticket in hand, the player has none until then.
        w["players"]["501"]["arena"] = {{"arena_user",
                                         {{"ticket_cur", 0},
                                          {"ticket_reset", kMondayNoon + 43200},
                                          {"season_bgn", kMondayNoon - 43200}}}};
        w["players"]["501"]["kingdom_boss"] = {{"day", kMondayNoon - 43200}, {"fights", json::object()}};
    });
    RawClient c(server->port());
    login(c);
    const json before = server->world();
    const json good = team({{1, 1}, {2, 2}});
    // The request is stored as a function and sent when the loop reaches it, so the cases run in
    // table order and building the table sends nothing.
    struct Case {
        const char* what;
        std::function<Answer()> ask;
        std::uint32_t result;
    };
    // Faction 1 is open on this day and faction 2 is not. The two line-up cases therefore use
    // faction 1, so that the closed day cannot be what refuses them.
    const std::vector<Case> cases = {
        {"arena: free challenge used, no ticket", [&] { return arena(c, 502, good); }, 4902},
        {"kingdom boss: faction closed today", [&] { return kingdomBoss(c, 2, good); }, 9},
        {"kingdom boss: empty line-up", [&] { return kingdomBoss(c, 1, team({})); },
         standin::kFightEmptyTeam},
        {"kingdom boss: a loan",
         [&] {
             return kingdomBoss(c, 1, team({{1, kLoan}}));
         },
         standin::kFightLoanRefused},
        {"ally boss: no boss in the slot", [&] { return allyBoss(c, 9, good); }, standin::result::kNotFound},
        {"ally boss: one hero twice",
         [&] {
             return allyBoss(c, 1, team({{1, 1}, {2, 1}}));
         },
         standin::kFightSameCode},
    };
    for (const Case& k : cases) EXPECT_EQ(k.ask().result, k.result) << k.what;
    // With a ticket in hand the challenge gets past the ticket check, and the target is what
    // refuses it. The ticket is put back to 0 afterwards because the whole world is compared with
    // the earlier copy.
    server->editWorld([](json& w) { w["players"]["501"]["arena"]["arena_user"]["ticket_cur"] = 1; });
    EXPECT_EQ(arena(c, 501, good).result, standin::result::kNotFound) << "the player itself";
    EXPECT_EQ(arena(c, 503, good).result, standin::result::kNotFound) << "no such player";
    server->editWorld([](json& w) { w["players"]["501"]["arena"]["arena_user"]["ticket_cur"] = 0; });
    EXPECT_EQ(server->world(), before);
}

TEST_F(StandinModeFights, ArenaAndBossFightsAreKept) {
    startModes();
    RawClient c(server->port());
    login(c);
    const json heros = team({{1, 1}, {2, 2}, {3, 3}});

    const Answer won = arena(c, 502, heros);
    ASSERT_EQ(won.result, 0u) << ::testing::PrintToString(log());
    ASSERT_EQ(won.body["arena_fight"]["is_win"], true);
    // Both players start at 1000, so the win moves 16 points from one to the other: 1016 and 984.
    EXPECT_EQ(asInt(won.body["arena_fight"]["atk_chg_point"]), 16) << "even points: 16";
    EXPECT_EQ(asInt(won.body["arena_fight"]["def_chg_point"]), -16);
    EXPECT_EQ(asInt(won.body["arena_user"]["point"]), 1016);
    std::int64_t above = 0;  // the league's generated players above the starting 1000
    const json world = server->world();
    // Adds 1 for each league player with more than 1000 points. With 12 of them above, the
    // player's rank before the fight is 13.
    for (const json& p : world["arena_league"]["players"]) above += asInt(p["point"]) > 1000;
    EXPECT_EQ(asInt(won.body["atk_rank_b4"]), 1 + above) << "the league's players above 1000 before";
    EXPECT_EQ(asInt(won.body["arena_user"]["ticket_cur"]), asInt(won.body["arena_user"]["ticket_max"]) - 1);
    EXPECT_FALSE(won.body["target"].empty());
    // The tickets are emptied by hand so that the next challenge has nothing to pay with, however
    // many the player had.
    server->editWorld([](json& w) { w["players"]["501"]["arena"]["arena_user"]["ticket_cur"] = 0; });
    EXPECT_EQ(arena(c, 502, heros).result, 4902u) << "no free challenge left and no ticket";

    const Answer boss = kingdomBoss(c, 1, heros);
    ASSERT_EQ(boss.result, 0u) << ::testing::PrintToString(log());
    const std::int64_t damage = standin::bossDamageOf(boss.body["report"]);
    // No earlier best exists, so the damage of the first fight becomes the record whatever its
    // size.
    EXPECT_EQ(damage, asInt(me()["boss_records"]["faction_1"]["best"])) << "the first fight is the best";
    EXPECT_EQ(asInt(boss.body["has_fight"]), 1);
    EXPECT_EQ(asInt(boss.body["my_top_score"]), damage);
    EXPECT_FALSE(boss.body["drops"]["details"].empty()) << "at least the 0 tier is reached";

    const Answer ally = allyBoss(c, 1, heros);
    ASSERT_EQ(ally.result, 0u) << ::testing::PrintToString(log());
    EXPECT_EQ(asInt(ally.body["my_top_score"]), standin::bossDamageOf(ally.body["report"]));
    // The player is the first of the union to strike this boss, so the union's top score equals
    // the player's own.
    EXPECT_EQ(asInt(ally.body["top_score"]["score"]), asInt(ally.body["my_top_score"]));
    // The second fight of the day is still accepted; the third, right below, reaches the limit.
    // The clock is frozen, so no day can pass between them.
    EXPECT_EQ(asInt(allyBoss(c, 1, heros).result), 0);
    EXPECT_EQ(allyBoss(c, 1, heros).result, 4802u) << "two fights a day without user-plus";

    // From here on the values come from what was stored, not from the memory of the server that
    // fought. The old connection is not used again; a new client logs in below.
    ASSERT_TRUE(restartServer());
    EXPECT_EQ(me()["arena"]["arena_user"]["point"], 1016);
    EXPECT_EQ(server->world()["players"]["502"]["arena"]["arena_user"]["point"], 984);
    EXPECT_EQ(me()["kingdom_boss"]["fights"]["1"], 1);
    EXPECT_EQ(me()["boss_records"]["faction_1"]["best"], damage);
    const std::size_t tiers = me()["boss_records"]["faction_1"]["tiers"].size();
    EXPECT_GE(tiers, 1u);
    // Two and not three: the fight refused at the daily limit was not counted.
    EXPECT_EQ(me()["ally_boss"]["fights"], 2);
    EXPECT_TRUE(server->world()["unions"][0].contains("boss_top"));

    // The clock is set again so that the second fight falls on the same Monday, with faction 1
    // open; has_fight then goes on from the stored 1 to 2.
    server->setClock(kMondayNoon);
    server->freezeClock(true);
    RawClient again(server->port());
    login(again);
    const Answer second = kingdomBoss(again, 1, heros);
    ASSERT_EQ(second.result, 0u);
    EXPECT_EQ(asInt(second.body["has_fight"]), 2);
    const json given = me()["boss_records"]["faction_1"]["tiers"];
    // A set drops duplicates, so equal sizes mean that no tier is stored twice after two fights
    // against the same faction.
    EXPECT_EQ(std::set<std::int64_t>(given.begin(), given.end()).size(), given.size())
        << "no tier given twice";
}

TEST_F(StandinModeFights, LabyrinthHpAndFuryCarryBack) {
    startModes();
    // Puts the player into a run at node 3 with two enemies, so that one is left to fight after
    // the first win. Own hero 3 has already fallen with 0 hp, and slot 1 holds a recruit at level
    // 50.
    server->editWorld([](json& w) {
        w["players"]["501"]["labyrinth"] = {
            {"cur_node", 3},
            {"lab_npc",
             json::array(
                 {{{"node", 3},
                   {"hero_level", 1},
                   {"team_hero", json::array({{{"gid", 1000100}}, {{"gid", 1000200}}})},
                   {"bonus", json::array({{{"cat", 1}, {"gid", 1001}, {"num", 50}}})}},
                  {{"node", 3}, {"hero_level", 1}, {"team_hero", json::array({{{"gid", 1000100}}})}}})},
            {"lab_hero",
             json::array({{{"slot", 0}, {"owner", 0}, {"hero_id", 3}, {"cur_hp", 0}},
                          {{"slot", 1}, {"owner", 1}, {"hero_id", 1000300}, {"hero_level", 50}}})}};
    });
    RawClient c(server->port());
    login(c);
    auto fight = [&](const json& heros) {
        return ask(c, kLabyrinthAction, "ProtoGame.ReqLabyrinthAction", "ProtoGame.RspLabyrinthAction",
                   {{"action", 2}, {"team_hero", heros}});
    };
    // The owner decides how seqno is read: 0 names one of the player's own heroes, 1 a recruit by
    // its slot in the run. The same number can therefore mean two different heroes.
    auto member = [](int position, std::int64_t seqno, int owner) {
        return json{{"position", position}, {"seqno", seqno}, {"owner", owner}};
    };
    const json before = server->world();
    EXPECT_EQ(fight(json::array({member(1, 3, 0)})).result, standin::kFightBadHero) << "fallen in the run";
    EXPECT_EQ(fight(json::array({member(1, 2, 1)})).result, standin::kFightBadHero) << "no recruit slot 2";
    // Seqno 1 with owner 0 and with owner 1 are two valid heroes, so the shared position is what
    // refuses this line-up.
    EXPECT_EQ(fight(json::array({member(1, 1, 0), member(1, 1, 1)})).result, standin::kFightBadHero)
        << "one position twice";
    EXPECT_EQ(fight(json::array()).result, standin::kFightEmptyTeam);
    EXPECT_EQ(server->world(), before);

    const Answer won = fight(json::array({member(1, 1, 0), member(2, 2, 0), member(3, 1, 1)}));
    ASSERT_EQ(won.result, 0u) << ::testing::PrintToString(log());
    ASSERT_EQ(asInt(won.body["report"]["result"]), 1) << "level 100 heroes beat two level 1 heroes";
    EXPECT_FALSE(won.body["drops"]["details"].empty());
    ASSERT_TRUE(restartServer());
    const json run = me()["labyrinth"];
    // Two enemies stood at node 3, and the win removes one of them.
    EXPECT_EQ(run["lab_npc"].size(), 1u) << "the beaten enemy leaves the run";
    const json heroes = run["lab_hero"];
    // The run began with states for hero 3 and the recruit; own heroes 1 and 2 fought for the
    // first time and gain one each, which makes four.
    ASSERT_EQ(heroes.size(), 4u) << "the two own heroes get a state";

    // The next fight starts where the last one ended.
    server->setClock(kMondayNoon);
    RawClient again(server->port());
    login(again);
    // Hero 1 and the recruit return against the remaining enemy. The states they are compared with
    // were copied before this fight, so its own losses do not disturb the check.
    const Answer next =
        ask(again, kLabyrinthAction, "ProtoGame.ReqLabyrinthAction", "ProtoGame.RspLabyrinthAction",
            {{"action", 2}, {"team_hero", json::array({member(1, 1, 0), member(3, 1, 1)})}});
    ASSERT_EQ(next.result, 0u);
    const json& first = won.body["report"]["party"][0]["user"][0]["hero"];
    const json& second = next.body["report"]["party"][0]["user"][0]["hero"];
    int checked = 0;
    // Pairs each fighter of the second report with its stored state: the recruit by gid 1000300
    // and owner 1, own hero 1 by the gid it had in the first report and hero_id 1. Its starting hp
    // and fury must equal what the first fight left.
    for (const json& h : second)
        for (const json& state : heroes)
            if ((asInt(h["gid"]) == 1000300 && asInt(state["owner"]) == 1) ||
                (asInt(h["gid"]) == asInt(first[0]["gid"]) && asInt(state["owner"]) == 0 &&
                 asInt(state["hero_id"]) == 1)) {
                EXPECT_EQ(asInt(h["ini_hp"]), asInt(state["cur_hp"]));
                EXPECT_EQ(asInt(h["ini_fury"]), asInt(state["cur_fury"]));
                ++checked;
            }
    // Guards against an empty check: if no fighter matched a state, the loop would pass without
    // comparing anything.
    EXPECT_EQ(checked, 2);
}

}  // namespace
}  // namespace standin_test
