// The stand-in's championship over a world and the shipped tables: the season's draw from the arena ladder
// (seeds, groups, the world flag), the three teams kept and shown, a round played at its end (winners up,
// overview and replay agreeing), refusals, the champion after the season, and ReqTeamSet keeping a hero to
// one championship team.

#include "tests/unit/standin/ServerFixture.h"
#include "tools/standin/Championship.h"
#include "tools/standin/Clock.h"
#include "tools/standin/Handlers.h"

namespace standin_test {
namespace {

using standin::HandlerContext;
using standin::Reply;

// Calls the handlers directly with a context instead of sending frames. World, clock and session
// belong to the fixture, so a test moves time with clock.set and the next call plays whatever has
// fallen due.
class StandinChampionship : public StandinDirect {
protected:
    void SetUp() override {
        startServer();
        // Three heroes are the fewest that can fill the three championship teams, because no hero
        // may stand in two of them. The other entrants come from the arena ladder.
        world.root() = json::parse(R"({"championship_entrant": 501, "players": {
            "501": {"user": {"name": "Ann", "avatar": 2, "usr_lvl": 7},
                    "my_hero": [{"seqno": 1, "gid": 1000100, "level": 100}, {"seqno": 2, "gid": 1000200, "level": 100},
                                {"seqno": 3, "gid": 1000300, "level": 100}]}}})");
        clock.set(kMonday + 3600);
        session.userId = 501;
    }
    Reply call(const json& request) {
        HandlerContext ctx = context();
        return standin::onArenaUserChampionshipAction(ctx, request);
    }
    // Saves a team of one hero at position 1. Numbers 4, 5 and 6 are the championship teams.
    Reply setTeam(std::int64_t team, std::int64_t seqno) {
        HandlerContext ctx = context();
        return standin::onTeamSet(ctx,
                                  {{"team", team}, {"team_heros", {{{"position", 1}, {"seqno", seqno}}}}});
    }
    // The bracket and slot (1 to 15) of an id, bracket 0 searched first.
    static std::pair<int, int> find(const json& groups, std::int64_t id) {
        // Slots count from 1, so the array index is raised by one. An id found nowhere gives {-1,
        // 0}.
        for (const json& g : groups)
            for (size_t k = 0; k < g["user_id"].size(); ++k)
                if (g["user_id"][k] == id) return {g["group"].get<int>(), static_cast<int>(k) + 1};
        return {-1, 0};
    }
};

TEST_F(StandinChampionship, TheDrawAndTheClock) {
    // The first query makes the draw; nothing had to be prepared for it.
    const Reply r = call({{"action", 0}});
    ASSERT_EQ(r.result, 0u);
    const json& match = r.fields["match"];
    EXPECT_EQ(match["season_bgn"], kMonday);
    EXPECT_EQ(match["round"], 1);
    EXPECT_EQ(match["round_end"], kMonday + 86400);
    // Three days because eight entrants need three rounds to come down to one: 8, 4, 2, 1. Those
    // numbers add up to the 15 slots of a bracket.
    EXPECT_EQ(match["group_end"], kMonday + 3 * 86400);
    ASSERT_EQ(r.fields["group"].size(), 7u);
    // Six groups of eight make 48, and the two seeds in the finals complete the 50.
    EXPECT_EQ(r.fields["player"].size(), 50u);
    int finals = 0;
    for (const json& g : r.fields["group"]) {
        ASSERT_EQ(g["user_id"].size(), 15u);
        int entrants = 0;
        for (int k = 0; k < 15; ++k) entrants += g["user_id"][k] != 0;
        if (g["group"] == 0)
            finals = entrants;
        else
            EXPECT_EQ(entrants, 8) << "eight to a group";
        // Slots 9 to 15 belong to winners: 9 to 12 after the first round, 13 and 14 after the
        // second, 15 for the bracket's winner.
        for (int k = 8; k < 15; ++k) EXPECT_EQ(g["user_id"][k], 0) << "nothing played yet";
    }
    EXPECT_EQ(finals, 2) << "two seeds wait in the finals";
    EXPECT_NE(find(r.fields["group"], 501).first, -1) << "the world flag puts the player in";
    for (const json& p : r.fields["player"]) EXPECT_GE(p["user_id"].get<std::int64_t>(), 10) << "no guards";

    // Six full days have passed, which makes this the seventh day and so round 7. The last fight
    // belongs to round 6.
    clock.set(kMonday + 6 * 86400 + 60);
    EXPECT_EQ(call({{"action", 0}}).fields["match"]["round"], 7);
    EXPECT_EQ(call({{"action", 0}}).fields["match"]["round_end"], kMonday + 7 * 86400);
}

// The tip's participation comes from the entrants: round 1 for an entrant before anything is played, the
// round of the player's next match once they win, their last match's round once they lose, 0 for others.
TEST_F(StandinChampionship, TheTipReadsParticipationFromTheEntrants) {
    HandlerContext ctx = context();
    json tip = standin::championshipTipParams(ctx, 501);
    // In order: the season's start and end, the current round, that round's end, and the player's
    // participation.
    EXPECT_EQ(tip, json::array({kMonday, kMonday + 7 * 86400, 1, kMonday + 86400, 1}));
    EXPECT_EQ(standin::championshipTipParams(ctx, 77)[4], 0) << "not entered";
    // Midnight itself already belongs to the new round, so the answer is the following midnight
    // and not the moment asked about.
    EXPECT_EQ(standin::nextChampionshipRoundEnd(kMonday + 86400), kMonday + 2 * 86400);
    EXPECT_EQ(standin::nextChampionshipRoundEnd(kMonday + 6 * 86400 + 5), kMonday + 7 * 86400);

    clock.set(kMonday + 86400 + 60);
    tip = standin::championshipTipParams(ctx, 501);
    const json groups = call({{"action", 0}}).fields["group"];
    const auto [bracket, slot] = find(groups, 501);
    ASSERT_GE(bracket, 1);
    EXPECT_EQ(tip[2], 2);
    EXPECT_EQ(tip[4], slot >= 9 ? 2 : 1) << "round 2 only when the player went up";
    // A seed: finals slot 1 plays in round 4.
    const std::int64_t seed = groups[0]["user_id"][0].get<std::int64_t>();
    // The groups take up rounds 1 to 3, so a seed's first match is in round 4.
    EXPECT_EQ(standin::championshipTipParams(ctx, seed)[4], 4);
}

TEST_F(StandinChampionship, TeamsRoundsReplaysAndTheChampion) {
    ASSERT_EQ(setTeam(4, 1).result, 0u);
    ASSERT_EQ(setTeam(5, 2).result, 0u);
    // Hero 2 already stands in team 5. Team 6 then takes hero 3, and saving team 5 once more shows
    // that a team isn't compared with itself.
    EXPECT_EQ(setTeam(6, 2).result, standin::result::kTeamHeroInOtherMatchTeam) << "a hero in two teams";
    ASSERT_EQ(setTeam(6, 3).result, 0u);
    EXPECT_EQ(setTeam(5, 2).result, 0u) << "saving a team again with its own hero";

    // The slots are read before round 1 is played, because the fight's number is worked out from
    // the starting slot further down.
    const json groups = call({{"action", 0}}).fields["group"];
    const auto [bracket, slot] = find(groups, 501);
    const Reply teams = call({{"action", 2}, {"user_id", 501}});
    ASSERT_EQ(teams.result, 0u);
    ASSERT_EQ(teams.fields["team"].size(), 3u);
    EXPECT_EQ(teams.fields["team"][1]["hero"][0]["gid"], 1000200) << "kept in the world";
    EXPECT_EQ(call({{"action", 2}, {"user_id", 987654}}).result, standin::result::kNotFound);
    // A fight is numbered by bracket times 1000 plus the slot its winner moves into, so slot 9 of
    // bracket 2 is fight 2009. Before round 1 ends that slot is empty.
    EXPECT_EQ(call({{"action", 3}, {"fight_id", bracket * 1000 + 9}}).result, standin::result::kNotFound)
        << "undecided";

    clock.set(kMonday + 86400 + 5);
    const json after = call({{"action", 0}}).fields["group"];
    EXPECT_EQ(call({{"action", 0}}).fields["match"]["round"], 2);
    // Neighbouring slots meet and their winner goes to 9 and up: 1 and 2 lead to 9, 3 and 4 to 10,
    // 7 and 8 to 12. For slot 5 the integer division gives 9 + 4 / 2 = 11.
    const int upper = 9 + (slot - 1) / 2;
    const std::int64_t winner =
        after[static_cast<size_t>(bracket)]["user_id"][static_cast<size_t>(upper - 1)];
    ASSERT_NE(winner, 0) << "round 1 played";
    const std::int64_t fightId = bracket * 1000 + upper;
    const Reply fight = call({{"action", 3}, {"fight_id", fightId}});
    ASSERT_EQ(fight.result, 0u);
    const json& f = fight.fields["fight"];
    ASSERT_EQ(f["overview"].size(), 3u);
    // Counts the battles won by side A. A match has three, so two wins decide it, and anything
    // less gives it to side B.
    int wonA = 0;
    for (const json& b : f["overview"]) {
        const Reply rep = call({{"action", 4}, {"fight_id", fightId}, {"seqno", b["seqno"]}});
        ASSERT_EQ(rep.result, 0u);
        const bool aWon = rep.fields["report"].value("result", 0) == 1;
        // Where a side has no heroes there was no real battle to replay, so only battles with
        // heroes on both sides are compared.
        if (!b["team_a"]["hero"].empty() && !b["team_b"]["hero"].empty()) {
            EXPECT_EQ(aWon, b["result"] == 1) << "the replay agrees with the overview";
        }
        wonA += b["result"] == 1;
    }
    EXPECT_EQ(winner, wonA >= 2 ? f["player_a"]["user_id"] : f["player_b"]["user_id"]);
    EXPECT_EQ(call({{"action", 4}, {"fight_id", fightId}, {"seqno", 9}}).result, standin::result::kNotFound);
    // Brackets run from 0 to 6, so a number starting with 7 can't name a fight.
    EXPECT_EQ(call({{"action", 3}, {"fight_id", 7009}}).result, standin::result::kNotFound)
        << "outside the brackets";

    // Jumps from round 2 to round 7 without a call in between, so the next query has to play all
    // the rounds missed, in order.
    clock.set(kMonday + 6 * 86400 + 5);
    const json fin = call({{"action", 0}}).fields["group"];
    const std::int64_t champion = fin[0]["user_id"][14];
    ASSERT_NE(champion, 0);
    // The winner of group g takes finals slot g + 1, which is index g. Slots 1 and 8 are left for
    // the two seeds.
    for (int g = 1; g <= 6; ++g) EXPECT_EQ(fin[0]["user_id"][g], fin[static_cast<size_t>(g)]["user_id"][14]);
    const Reply champs = call({{"action", 1}});
    ASSERT_EQ(champs.fields["champion"].size(), 1u);
    EXPECT_EQ(champs.fields["champion"][0]["user"]["user_id"], champion);
    EXPECT_EQ(champs.fields["champion"][0]["season"], kMonday);
    EXPECT_EQ(world.root()["championship"]["played"], 6) << "kept in the world";
}

}  // namespace
}  // namespace standin_test
