// The championship: one knockout per arena season among 50 players of the arena ladder.
//
// Rules of this server's championship:
// - The clock: the season is the arena's UTC week from Monday. Round r (1 to 6) ends r days after the
//   start (`round_end`), the group stage with round 3 (`group_end`); round 7, the settlement, lasts until
//   `season_end`, the end of the week.
// - Entrants, drawn when the season's state is first needed (world "championship" {season, groups [7 x 15
//   ids], played (rounds played), fights {"<fight id>": {battles [{num, inputs, win}]}}, champions
//   [{season, user}]}): the ladder's first 50 players (no guards; the generated league fills up). The
//   world flag "championship_entrant" (a user id) puts that player in, in place of the 50th. The first two
//   are the seeds, finals slots 1 and 8; the other 48 go eight to a group, by ladder order dealt in turn.
// - Every round due is played when the state is next read: each match of the round (group brackets in
//   rounds 1 to 3, the finals in 4 to 6) is three battles, championship team 1 against 1, 2 against 2 and
//   3 against 3, each the seeded fight simulation; a generated player fields its defence line-up in all
//   three. The side with more battles won goes up; a drawn battle, and one between two empty teams, goes to
//   the higher feeding slot's player (b), an empty team against a full one loses. One empty slot is a
//   walkover without battles. Group winners take finals slots 2 to 7 (group A to F). The winner of round 6
//   joins the champions.
// - ReqArenaUserChampionshipAction {action, user_id, fight_id, seqno}:
//   0: {match {season_bgn, season_end, round, round_end, group_end}, honor (the last champions, newest
//      first, at most 8), player (every entrant's user record), group [{group, user_id [15 ids]}]}.
//   1: {champion [{season, user}]}, newest first.
//   2 {user_id}: {team [{hero [{gid, lvl}]}]}, the three teams (kNotFound for a player not entered).
//   3 {fight_id}: {fight {fight_id, player_a, player_b, overview [{seqno, result (1 player_a won), team_a,
//      team_b {hero [{gid, lvl}]}}]}}; kNotFound for an id outside the brackets or a match not decided
//      by battles.
//   4 {fight_id, seqno}: {report}: that battle fought again from its stored inputs, so its result is the
//      overview's; kNotFound otherwise.
//   The honour list's players are among `player` too, so their heads find their records.
// - "NtfTipsEvent" reason 2 {season start, season end, round, round end, participation} goes into the login
//   reply and, at each round end and the season's end, to every logged-in player whose championship is
//   open. Participation is the round of the player's last match: group slots 1-8 round 1, 9-12 round 2,
//   13-15 round 3; finals slots 1-8 round 4, 9-12 round 5, 13-15 round 6; 0 for a player not entered.
// Every change is saved.

#include <algorithm>
#include <map>
#include <set>

#include "game/core/Define.h"
#include "tools/standin/ArenaHandlers.h"
#include "tools/standin/Championship.h"
#include "tools/standin/Clock.h"
#include "tools/standin/HandlerTypes.h"
#include "tools/standin/PlayerGifts.h"
#include "tools/standin/WorldViews.h"

namespace standin {
using nlohmann::json;

namespace {

constexpr int kEntrants = 50;
constexpr int kSlots = 15;
constexpr std::int64_t kTeams[] = {4, 5, 6};  // TeamTypeMatch1..3
struct Match {
    int a, b, upper;
};
constexpr Match kRoundMatches[3][4] = {{{1, 2, 9}, {3, 4, 10}, {5, 6, 11}, {7, 8, 12}},
                                       {{9, 10, 13}, {11, 12, 14}, {0, 0, 0}, {0, 0, 0}},
                                       {{13, 14, 15}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}};

std::int64_t roundOf(std::int64_t bgn, std::int64_t now) {
    return std::clamp<std::int64_t>(1 + (now - bgn) / kDaySeconds, 1, 7);
}

// The slot to write; reads go through ChampionshipView.
json& idAt(json& state, int bracket, int slot) {
    return state["groups"][static_cast<size_t>(bracket)][static_cast<size_t>(slot - 1)];
}

// What a ReqArenaUserChampionshipAction asks; each 0 when absent.
struct ChampionshipRequest {
    std::int64_t action = 0;
    std::int64_t userId = 0;
    std::int64_t fightId = 0;
    std::int64_t seqno = 0;
};
ChampionshipRequest championshipRequestOf(const json& request) {
    auto field = [&request](const char* key) {
        return request.is_object() ? jsonInt(request.value(key, json()), 0) : 0;
    };
    return {.action = field("action"),
            .userId = field("user_id"),
            .fightId = field("fight_id"),
            .seqno = field("seqno")};
}

// The ladder's generated players by id, built once per request.
struct Roster {
    HandlerContext& ctx;
    std::map<std::int64_t, LadderPlayer> byId = {};
    bool built = false;
    const LadderPlayer* find(std::int64_t id) {
        if (!built) {
            for (LadderPlayer& lp : arenaLadderPlayers(ctx)) byId.emplace(lp.id, std::move(lp));
            built = true;
        }
        const auto it = byId.find(id);
        return it == byId.end() ? nullptr : &it->second;
    }
};

json entrantUser(Roster& roster, std::int64_t id) {
    HandlerContext& ctx = roster.ctx;
    if (const json* p = ctx.world.findPlayer(id)) return arenaUserRecord(id, *p);
    if (const LadderPlayer* lp = roster.find(id)) return lp->user;
    return {{"user_id", id}};
}

// The three championship line-ups of a player.
std::vector<std::vector<SimHero>> teamsOf(Roster& roster, std::int64_t id) {
    HandlerContext& ctx = roster.ctx;
    std::vector<std::vector<SimHero>> out(3);
    if (const json* p = ctx.world.findPlayer(id)) {
        for (size_t t = 0; t < 3; ++t)
            for (const LineUpEntry& e : teamLineUp(*p, kTeams[t])) {
                // An empty place (seqno 0) names no hero, even one kept without a seqno.
                const std::optional<HeroView> hero = e.seqno != 0 ? heroBySeqno(*p, e.seqno) : std::nullopt;
                if (!hero) continue;
                out[t].push_back({.gid = hero->gid(),
                                  .position = e.position,
                                  .level = hero->level(),
                                  .hp = std::nullopt,
                                  .fury = 0});
            }
        return out;
    }
    if (const LadderPlayer* lp = roster.find(id)) out.assign(3, lp->heroes);
    return out;
}

void drawEntrants(HandlerContext& ctx, json& state, std::int64_t season) {
    std::vector<std::int64_t> ids;
    for (const LadderPlayer& lp : arenaLadderPlayers(ctx))
        if (ids.size() < kEntrants) ids.push_back(lp.id);
    const std::int64_t flagged = championshipEntrantOf(ctx.world.root());
    if (flagged > 0 && std::find(ids.begin(), ids.end(), flagged) == ids.end()) {
        if (ids.size() == kEntrants)
            ids.back() = flagged;
        else
            ids.push_back(flagged);
    }
    state["season"] = season;
    state["played"] = 0;
    state["fights"] = json::object();
    state["groups"] = json::array();
    for (int b = 0; b < 7; ++b) state["groups"].push_back(json(std::vector<std::int64_t>(kSlots, 0)));
    for (size_t i = 0; i < ids.size(); ++i) {
        if (i < 2) {
            idAt(state, 0, i == 0 ? 1 : 8) = ids[i];
            continue;
        }
        const size_t k = i - 2;
        idAt(state, static_cast<int>(1 + k % 6), static_cast<int>(1 + k / 6)) = ids[i];
    }
}

void playMatch(Roster& roster, json& state, int bracket, const Match& m, std::int64_t season) {
    const ChampionshipView view(state);
    const std::int64_t a = view.idAt(bracket, m.a), b = view.idAt(bracket, m.b);
    if (a == 0 || b == 0) {
        idAt(state, bracket, m.upper) = a ? a : b;  // a walkover, or nobody
        return;
    }
    HandlerContext& ctx = roster.ctx;
    const auto ta = teamsOf(roster, a), tb = teamsOf(roster, b);
    const json ua = entrantUser(roster, a), ub = entrantUser(roster, b);
    json battles = json::array();
    int wonA = 0, wonB = 0;
    for (size_t t = 0; t < 3; ++t) {
        int win = 2;
        json inputs = {{"atk", ua},
                       {"def", ub},
                       {"atk_heroes", simHeroesJson(ta[t])},
                       {"def_heroes", simHeroesJson(tb[t])},
                       {"seed", season + bracket * 1000 + m.upper * 10 + static_cast<std::int64_t>(t)}};
        if (ta[t].empty() || tb[t].empty()) {
            win = !ta[t].empty() ? 1 : 2;
        } else if (ctx.catalogue) {
            const json report = playerFightReport(*ctx.catalogue, inputs, FightField::Championship);
            win = attackerWon(report) ? 1 : 2;
        }
        wonA += win == 1;
        wonB += win == 2;
        battles.push_back(
            {{"num", static_cast<std::int64_t>(t) + 1}, {"win", win}, {"inputs", std::move(inputs)}});
    }
    idAt(state, bracket, m.upper) = wonB > wonA ? b : a;
    state["fights"][std::to_string(bracket * 1000 + m.upper)] = {
        {"a", a}, {"b", b}, {"battles", std::move(battles)}};
}

// The season's state brought up to now: drawn at a new season, every due round played.
json& seasonState(Roster& roster) {
    HandlerContext& ctx = roster.ctx;
    json& state = ctx.world.root()["championship"];
    if (!state.is_object()) state = json::object();
    const std::int64_t now = ctx.clock.now(), bgn = weekStart(now);
    const ChampionshipView view(state);
    if (view.season() != bgn) {
        drawEntrants(ctx, state, bgn);
        ctx.world.markDirty();
    }
    const std::int64_t due = roundOf(bgn, now) - 1;
    for (std::int64_t r = view.played() + 1; r <= due && r <= 6; ++r) {
        const bool finals = r >= 4;
        for (int b = finals ? 0 : 1; b <= (finals ? 0 : 6); ++b)
            for (const Match& m : kRoundMatches[(r - 1) % 3])
                if (m.upper) playMatch(roster, state, b, m, bgn);
        if (r == 3)
            for (int g = 1; g <= 6; ++g) idAt(state, 0, g + 1) = view.idAt(g, 15);
        if (const std::int64_t champion = view.idAt(0, 15); r == 6 && champion != 0) {
            json& champions = listField(state, "champions");
            champions.insert(champions.begin(),
                             json::object({{"season", bgn}, {"user", entrantUser(roster, champion)}}));
        }
        state["played"] = r;
        ctx.world.markDirty();
    }
    return state;
}

// A line-up as the wire's hero list, in position order.
json teamHeroes(std::vector<ArenaFightHero> heroes) {
    std::stable_sort(heroes.begin(), heroes.end(), [](const ArenaFightHero& x, const ArenaFightHero& y) {
        return x.position < y.position;
    });
    json out = json::array();
    for (const ArenaFightHero& h : heroes) out.push_back({{"gid", h.gid}, {"lvl", h.level}});
    return out;
}
json teamHeroes(const std::vector<SimHero>& heroes) {
    std::vector<ArenaFightHero> out;
    for (const SimHero& h : heroes) out.push_back({.gid = h.gid, .position = h.position, .level = h.level});
    return teamHeroes(std::move(out));
}

int roundOfSlot(int bracket, int slot) {
    const int stage = slot <= 8 ? 1 : slot <= 12 ? 2 : 3;
    return bracket == 0 ? stage + 3 : stage;
}

}  // namespace

json championshipTipParams(HandlerContext& ctx, std::int64_t userId) {
    Roster roster{.ctx = ctx};
    const ChampionshipView state(seasonState(roster));
    const std::int64_t now = ctx.clock.now(), bgn = weekStart(now), round = roundOf(bgn, now);
    int participation = 0;
    for (int b = 0; b < 7; ++b)
        for (int slot = 1; slot <= kSlots; ++slot)
            if (state.idAt(b, slot) == userId) participation = std::max(participation, roundOfSlot(b, slot));
    return json::array({bgn, bgn + kWeekSeconds, round, nextChampionshipRoundEnd(now), participation});
}

std::int64_t nextChampionshipRoundEnd(std::int64_t now) {
    const std::int64_t bgn = weekStart(now), round = roundOf(bgn, now);
    return round < 7 ? bgn + round * kDaySeconds : bgn + kWeekSeconds;
}

Reply onArenaUserChampionshipAction(HandlerContext& ctx, const json& request) {
    const ChampionshipRequest asked = championshipRequestOf(request);
    const std::int64_t action = asked.action;
    Roster roster{.ctx = ctx};
    const ChampionshipView state(seasonState(roster));
    const std::int64_t now = ctx.clock.now(), bgn = weekStart(now), round = roundOf(bgn, now);
    switch (action) {
        case 0: {
            json players = json::array(), groups = json::array();
            std::set<std::int64_t> listed;  // the user ids `players` holds
            for (int b = 0; b < 7; ++b) {
                const std::vector<std::int64_t> ids = state.bracket(b);
                groups.push_back({{"group", b}, {"user_id", ids}});
                for (const std::int64_t id : ids)
                    if (id != 0 && listed.insert(id).second) players.push_back(entrantUser(roster, id));
            }
            json honor = json::array();
            for (const ChampionView& c : state.champions())
                if (honor.size() < 8) {
                    honor.push_back(*c.user);
                    if (listed.insert(UserView(*c.user).userId()).second) players.push_back(*c.user);
                }
            return {.fields = {{"action", 0},
                               {"match",
                                {{"season_bgn", bgn},
                                 {"season_end", bgn + kWeekSeconds},
                                 {"round", round},
                                 {"round_end", nextChampionshipRoundEnd(now)},
                                 {"group_end", bgn + 3 * kDaySeconds}}},
                               {"honor", std::move(honor)},
                               {"player", std::move(players)},
                               {"group", std::move(groups)}}};
        }
        case 1: {
            json champions = json::array();
            for (const ChampionView& c : state.champions())
                champions.push_back({{"season", c.season}, {"user", *c.user}});
            return {.fields = {{"action", 1}, {"champion", std::move(champions)}}};
        }
        case 2: {
            const std::int64_t id = asked.userId;
            if (!state.entered(id)) return {.result = result::kNotFound};
            json teams = json::array();
            const auto lineUps = teamsOf(roster, id);
            for (const auto& lineUp : lineUps) teams.push_back({{"hero", teamHeroes(lineUp)}});
            return {.fields = {{"action", 2}, {"team", std::move(teams)}}};
        }
        case 3:
        case 4: {
            const std::int64_t fight = asked.fightId;
            const std::optional<ChampionshipMatchView> match = state.match(fight);
            if (!match) return {.result = result::kNotFound};
            if (action == 3) {
                static const json kNoInputs = json::object();
                json overview = json::array();
                for (const ChampionshipBattleView& b : match->battles) {
                    const ArenaFightInputsView inputs(b.inputs ? *b.inputs : kNoInputs);
                    overview.push_back({{"seqno", b.num},
                                        {"result", b.win},
                                        {"team_a", {{"hero", teamHeroes(inputs.attackerHeroes())}}},
                                        {"team_b", {{"hero", teamHeroes(inputs.defenderHeroes())}}}});
                }
                return {.fields = {{"action", 3},
                                   {"fight",
                                    {{"fight_id", fight},
                                     {"player_a", entrantUser(roster, match->a)},
                                     {"player_b", entrantUser(roster, match->b)},
                                     {"overview", std::move(overview)}}}}};
            }
            for (const ChampionshipBattleView& b : match->battles)
                if (b.num == asked.seqno && b.inputs && ctx.catalogue)
                    return {.fields = {{"action", 4},
                                       {"report", playerFightReport(*ctx.catalogue, *b.inputs,
                                                                    FightField::Championship)}}};
            return {.result = result::kNotFound};
        }
        default:
            return {.fields = {{"action", action}}};
    }
}

void registerArenaChampionshipHandlers(HandlerTable& table) {
    table.push_back({.request = "ReqArenaUserChampionshipAction",
                     .needsLogin = true,
                     .handler = &onArenaUserChampionshipAction});
}

}  // namespace standin
