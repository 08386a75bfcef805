// The arena league (the championship, which draws its entrants from this ladder:
// ArenaChampionshipHandlers.cpp).
//
// Rules of this server's arena:
// - Seasons run one week from Monday 00:00 UTC and close two hours before the week ends (the season's
//   rewards are counted then); the daily period is the UTC day (daily_end its end). A player's points
//   start at 1000 in each season.
// - The league: guards 1 to 9 (the enemy groups of those ids, point 1000, nothing kept for them),
//   sixty generated players (world "arena_league" {seed, season, players [{user {user_id from 20000001, name,
//   avatar, usr_lvl}, point, heroes [{gid, lvl}]}]}, made once from a fixed seed with defence teams of the
//   sample heroes, their points set back at each season) and every real player with an "arena" record or
//   a defence team, who defends with the team saved as the arena defence team (team 1). The ladder orders
//   them by point (higher first, then the lower user id); a place is 1 + those with more points.
// - Free challenges: ticket_max = 3 + the VIP value of effect 9763, restored at ticket_reset (the day's
//   end); ticket_buy stays 0, as tickets are the item 1007 that "ReqMallBuy" sells.
// - ReqArenaUserAction {action, target_uid, battle_time, team_heros}:
//   0: {arena_user, rank: the ladder's first 20 [{user, arena_power, point, idx}]}.
//   25: {target}: a new offer of four opponents drawn from the eight nearest the player's points (a guard
//       after a player as near), never the player itself.
//   22 {target_uid}: {team {target {user, ally, arena_power}, team {hero [{gid, lvl}]}}, arena_user (the
//       requester's own)}; kNotFound for nobody of that id.
//   23: {log}: the player's fights, newest first, at most 20 kept [{target {user, ally}, arena_fight
//       {is_win, is_attacker, atk_chg_point, def_chg_point}, battle_time}]; fetching it clears the waiting
//       attack tip.
//   24 {target_uid, battle_time}: {report}: the logged fight fought again from its stored inputs (both
//       line-ups, levels and seed), so the replay is the fight; kNotFound for no such entry.
//   21: {rank}: the ladder's first 50.
//   11 {target_uid, team_heros}: the attack. Refused, nothing changed: outside the season kArenaClosed
//       (4901); the player itself or nobody of that id (or a player without a defence team) kNotFound (4);
//       no free challenge left and no ticket item kArenaNoTicket (4902); a bad line-up as FightTeam.h says
//       (no loans). A free challenge is spent first, else one ticket item (its record in the reply's items).
//       Points: the winner takes k = clamp(16 + (loser's point - winner's point) / 50, 4, 32) from the
//       loser, whose point does not fall below 0 (a draw is the defender's win). Both sides' logs get the
//       fight with its inputs; the defender (a real player) is told by "NtfTipsEvent" reason 3 at once
//       when logged in and at its next login otherwise; the attacker gets reason 1 (season, rank, best
//       power) with the new rank. Reply {arena_user, arena_fight {atk_chg_point, def_chg_point,
//       def_point, atk_point, is_attacker, is_win}, atk_rank_b4, target (a new offer), report}. Persisted.
// Any other action answers an empty body.

#include <algorithm>
#include <random>

#include "game/config/CfgMgr.h"
#include "game/core/Define.h"
#include "tools/standin/ArenaHandlers.h"
#include "tools/standin/Championship.h"
#include "tools/standin/FightSim.h"
#include "tools/standin/FightTeam.h"
#include "tools/standin/HandlerTypes.h"
#include "tools/standin/HeroHandlers.h"
#include "tools/standin/PlayerGifts.h"
#include "tools/standin/TasksHandlers.h"
#include "tools/standin/UnionHandlers.h"
#include "tools/standin/UnionWorld.h"
#include "tools/standin/WorldViews.h"

namespace standin {
using nlohmann::json;

namespace {

constexpr std::int64_t kArenaCloses = 2 * 3600;
constexpr std::int64_t kStartPoint = 1000;
constexpr std::int64_t kGuardBelow = 10;
constexpr std::int64_t kDefenceTeam = 1;
constexpr std::int64_t kFirstLeagueId = 20000001;
constexpr std::int64_t kLeaguePlayers = 60;
constexpr std::uint64_t kLeagueSeed = 58;
constexpr std::int64_t kFreeBase = 3;
constexpr std::int64_t kFreeVipEffect = 9763;
constexpr std::int64_t kTicketItem = zq::num(zq::ItemId::ItemId_AreneaTicket);
constexpr std::size_t kLogCap = 20;
constexpr std::size_t kLadderTop = 20;
constexpr std::size_t kBoardTop = 50;
constexpr std::size_t kOffer = 4;
constexpr std::uint32_t kArenaClosed = 4901;
constexpr std::uint32_t kArenaNoTicket = 4902;

std::int64_t seasonBgn(std::int64_t now) {
    return weekStart(now);
}
std::int64_t seasonEnd(std::int64_t now) {
    return weekStart(now) + kWeekSeconds - kArenaCloses;
}
bool inSeason(std::int64_t now) {
    return now < seasonEnd(now);
}

// One side of the league as the handlers see it.
struct Member {
    std::int64_t id = 0;
    json user = json::object();
    json ally = json::object();
    std::int64_t point = kStartPoint;
    std::int64_t power = 0;
    std::vector<SimHero> heroes = {};
    json* real = nullptr;    // a real player's record
    json* league = nullptr;  // a generated player's entry
};

const char* const kLeagueNames[] = {"Vasco", "Rhea",  "Tiber", "Nell", "Orrin", "Sable", "Juno",  "Cato",
                                    "Ivo",   "Maren", "Dace",  "Lyra", "Bram",  "Odile", "Ferro", "Kest"};

// The generated players, made once; their points go back to the start at each new season.
json& leagueOf(HandlerContext& ctx) {
    json& league = ctx.world.root()["arena_league"];
    const std::int64_t season = seasonBgn(ctx.clock.now());
    if (!league.is_object() || !league.contains("players")) {
        league = {{"seed", kLeagueSeed}, {"season", season}, {"players", json::array()}};
        std::vector<std::int64_t> gids;
        if (ctx.catalogue)
            for (const auto& row : ctx.catalogue->t_kd_cfg_hero()) gids.push_back(row.Id);
        std::mt19937_64 rng(kLeagueSeed);
        for (std::int64_t i = 0; i < kLeaguePlayers && !gids.empty(); ++i) {
            const std::int64_t level = 5 + static_cast<std::int64_t>(rng() % 40);
            json heroes = json::array();
            std::vector<std::int64_t> pool = gids;
            const std::size_t count = 3 + rng() % 3;
            for (std::size_t h = 0; h < count && !pool.empty(); ++h) {
                const std::size_t at = rng() % pool.size();
                heroes.push_back({{"gid", pool[at]}, {"lvl", std::max<std::int64_t>(1, level - rng() % 5)}});
                pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(at));
            }
            const std::string name = std::string(kLeagueNames[i % std::size(kLeagueNames)]) +
                                     (i >= std::ssize(kLeagueNames) ? std::to_string(i) : "");
            league["players"].push_back({{"user",
                                          {{"user_id", kFirstLeagueId + i},
                                           {"name", name},
                                           {"avatar", 1 + static_cast<std::int64_t>(rng() % 4)},
                                           {"usr_lvl", level},
                                           {"born_srvr", 1}}},
                                         {"point", 700 + static_cast<std::int64_t>(rng() % 600)},
                                         {"start_point", nullptr},
                                         {"heroes", std::move(heroes)}});
            league["players"].back()["start_point"] = league["players"].back()["point"];
        }
        ctx.world.markDirty();
    } else if (jsonInt(league.value("season", json()), 0) != season) {
        league["season"] = season;
        for (json& p : league["players"]) p["point"] = p.value("start_point", json(kStartPoint));
        ctx.world.markDirty();
    }
    return league;
}

std::int64_t levelPower(const std::vector<SimHero>& heroes) {
    std::int64_t power = 0;
    for (const SimHero& h : heroes) power += 200 + 150 * h.level;
    return power;
}

// A player's arena record, its season and free challenges brought up to now.
json& arenaUserOf(HandlerContext& ctx, json& player) {
    json& arena = player["arena"];
    if (!arena.is_object()) arena = json::object();
    json& user = arena["arena_user"];
    if (!user.is_object()) user = json::object();
    const std::int64_t now = ctx.clock.now();
    if (ArenaUserView(user).seasonBegin() != seasonBgn(now)) user["point"] = kStartPoint;
    user["season_bgn"] = seasonBgn(now);
    user["season_end"] = seasonEnd(now);
    const std::int64_t max =
        kFreeBase + (ctx.catalogue ? userPlusOf(*ctx.catalogue, player, kFreeVipEffect) : 0);
    if (now >= ArenaUserView(user).ticketReset()) {
        user["ticket_cur"] = max;
        user["ticket_reset"] = dayStart(now) + kDaySeconds;
    }
    user["ticket_max"] = max;
    user["ticket_buy"] = 0;
    user["daily_end"] = dayStart(now) + kDaySeconds;
    if (!user.contains("point")) user["point"] = kStartPoint;
    return user;
}

const json* defenceEntries(const json& player) {
    const auto teams = player.find("teams");
    if (teams == player.end() || !teams->is_array()) return nullptr;
    for (const json& t : *teams)
        if (t.is_object() && jsonInt(t.value("team", json()), 0) == kDefenceTeam && t.contains("team_heros"))
            return &t["team_heros"];
    return nullptr;
}

// The player's points this season, read without changing the record.
std::int64_t pointNow(HandlerContext& ctx, const json& player) {
    const ArenaUserView user = arenaOf(player).user();
    if (user.seasonBegin() != seasonBgn(ctx.clock.now())) return kStartPoint;
    return user.point(kStartPoint);
}

std::optional<Member> realMember(HandlerContext& ctx, std::int64_t id, json& player) {
    Member m{.id = id, .user = arenaUserRecord(id, player), .real = &player};
    m.point = pointNow(ctx, player);
    if (const json* entries = defenceEntries(player); entries && ctx.catalogue) {
        for (const json& e : *entries) {
            const std::int64_t seqno = fieldInt(e, "seqno");
            const std::optional<HeroView> hero = seqno ? heroBySeqno(player, seqno) : std::nullopt;
            if (!hero || !ctx.catalogue->get_t_kd_cfg_hero_by(hero->gid())) continue;
            m.heroes.push_back({.gid = hero->gid(),
                                .position = jsonInt(e.value("position", json()), 0),
                                .level = hero->level(),
                                .hp = std::nullopt,
                                .fury = 0});
            m.power += heroPowerNow(player, *hero, ctx.catalogue);
        }
    }
    if (const json* u = unionOf(ctx.world, allyIdOf(player))) m.ally = (*u)["ally"];
    return m;
}

Member leagueMember(json& entry) {
    const ArenaLeagueEntryView view(entry);
    Member m{.id = view.user().userId(), .user = entry["user"], .league = &entry};
    m.point = view.point(kStartPoint);
    std::int64_t position = 0;
    for (const ArenaFightHero& h : view.heroes())
        m.heroes.push_back(
            {.gid = h.gid, .position = ++position, .level = h.level, .hp = std::nullopt, .fury = 0});
    m.power = levelPower(m.heroes);
    return m;
}

std::optional<Member> guardMember(HandlerContext& ctx, std::int64_t id) {
    if (!ctx.catalogue) return std::nullopt;
    auto side = npcGroupSide(*ctx.catalogue, id);
    if (!side || side->heroes.empty()) return std::nullopt;
    Member m{.id = id, .user = {{"user_id", id}, {"name", ""}, {"avatar", 0}, {"usr_lvl", 0}}};
    m.heroes = side->heroes;
    m.power = levelPower(m.heroes);
    return m;
}

std::optional<Member> findMember(HandlerContext& ctx, std::int64_t id) {
    if (id > 0 && id < kGuardBelow) return guardMember(ctx, id);
    if (id >= kFirstLeagueId) {
        for (json& entry : leagueOf(ctx)["players"])
            if (ArenaLeagueEntryView(entry).user().userId() == id) return leagueMember(entry);
        return std::nullopt;
    }
    json* player = ctx.world.findPlayer(id);
    if (!player) return std::nullopt;
    return realMember(ctx, id, *player);
}

// Every member, in ladder order.
std::vector<Member> ladder(HandlerContext& ctx) {
    std::vector<Member> out;
    for (std::int64_t g = 1; g < kGuardBelow; ++g)
        if (auto m = guardMember(ctx, g)) out.push_back(std::move(*m));
    for (json& entry : leagueOf(ctx)["players"]) out.push_back(leagueMember(entry));
    json& players = ctx.world.root()["players"];
    if (players.is_object())
        for (auto& [key, other] : players.items())
            if (other.is_object() && (other.contains("arena") || defenceEntries(other)))
                if (auto m = realMember(ctx, jsonInt(json(key), 0), other)) out.push_back(std::move(*m));
    std::sort(out.begin(), out.end(), [](const Member& a, const Member& b) {
        return a.point != b.point ? a.point > b.point : a.id < b.id;
    });
    return out;
}

std::int64_t rankIn(const std::vector<Member>& all, std::int64_t point) {
    std::int64_t rank = 1;
    for (const Member& m : all)
        if (m.point > point) ++rank;
    return rank;
}

json ladderTop(const std::vector<Member>& all, std::size_t count) {
    json out = json::array();
    for (std::size_t i = 0; i < all.size() && i < count; ++i)
        out.push_back({{"user", all[i].user},
                       {"arena_power", all[i].power},
                       {"point", all[i].point},
                       {"idx", rankIn(all, all[i].point)}});
    return out;
}

// Four opponents whose points lie nearest the player's, drawn from the eight nearest.
json drawOpponents(HandlerContext& ctx, json& player, std::int64_t self) {
    std::vector<Member> all = ladder(ctx);
    const std::int64_t mine = ArenaUserView(arenaUserOf(ctx, player)).point(kStartPoint);
    std::erase_if(all, [self](const Member& m) { return m.id == self || m.heroes.empty(); });
    // Guards stand in where no player is as near.
    std::sort(all.begin(), all.end(), [mine](const Member& a, const Member& b) {
        const auto da = std::abs(a.point - mine), db = std::abs(b.point - mine);
        if (da != db) return da < db;
        const bool ga = a.id < kGuardBelow, gb = b.id < kGuardBelow;
        return ga != gb ? gb : a.id < b.id;
    });
    if (all.size() > 2 * kOffer) all.resize(2 * kOffer);
    std::mt19937_64 rng(nextFightSeed(player));
    std::shuffle(all.begin(), all.end(), rng);
    if (all.size() > kOffer) all.resize(kOffer);
    json out = json::array();
    for (const Member& m : all)
        out.push_back({{"user", m.user}, {"arena_power", m.power}, {"point", m.point}});
    return out;
}

json heroesJson(const std::vector<SimHero>& heroes) {
    json out = json::array();
    for (const SimHero& h : heroes)
        out.push_back({{"gid", h.gid}, {"position", h.position}, {"level", h.level}});
    return out;
}

std::vector<SimHero> simHeroes(const std::vector<ArenaFightHero>& stored) {
    std::vector<SimHero> out;
    for (const ArenaFightHero& h : stored)
        out.push_back(
            {.gid = h.gid, .position = h.position, .level = h.level, .hp = std::nullopt, .fury = 0});
    return out;
}

json simulate(const zq::CfgMgr& cfg, const json& inputs) {
    return playerFightReport(cfg, inputs, FightField::Arena);
}

void addLog(json& player, json entry) {
    json& arena = player["arena"];
    json& log = arena["log"];
    if (!log.is_array()) log = json::array();
    log.insert(log.begin(), std::move(entry));
    while (log.size() > kLogCap) log.erase(log.end() - 1);
}

json tipPush(std::int64_t reason, json params) {
    return {{"reason", reason}, {"params", params}, {"tips_event", {{"reason", reason}, {"params", params}}}};
}

json seasonTip(json& player, const json& user) {
    const std::int64_t best = std::max(arenaOf(player).bestPower(0), ArenaUserView(user).power());
    player["arena"]["best_power"] = best;
    return tipPush(1, json::array({user["season_bgn"], user["season_end"], user["rank"], best}));
}

Reply arenaFight(HandlerContext& ctx, json& player, const json& request) {
    if (!ctx.catalogue) return {.result = result::kServerError};
    const zq::CfgMgr& cfg = *ctx.catalogue;
    const std::int64_t now = ctx.clock.now();
    if (!inSeason(now)) return {.result = kArenaClosed};
    const std::int64_t self = *ctx.session.userId;
    const std::int64_t targetId = jsonInt(request.value("target_uid", json()), 0);
    std::optional<Member> defender = targetId != self ? findMember(ctx, targetId) : std::nullopt;
    if (!defender || defender->heroes.empty()) return {.result = result::kNotFound};
    const json before = player;
    json& mine = arenaUserOf(ctx, player);
    const std::int64_t free = ArenaUserView(mine).freeTickets();
    const std::int64_t tickets = itemCount(player, kTicketItem);
    if (free <= 0 && tickets <= 0) {
        player = before;
        return {.result = kArenaNoTicket};
    }
    const FightTeam team = checkFightTeam(cfg, player, request.value("team_heros", json()), {}, std::nullopt);
    if (team.refusal != 0) {
        player = before;
        return {.result = team.refusal};
    }

    Reply reply;
    Paid paid;
    if (free > 0)
        mine["ticket_cur"] = free - 1;
    else
        paid.add(changeItem(player, kTicketItem, -1));
    const std::vector<Member> all = ladder(ctx);
    const std::int64_t atkPoint = ArenaUserView(mine).point(kStartPoint);
    const std::int64_t defPoint = defender->point;
    const std::int64_t rankBefore = rankIn(all, atkPoint);
    const Member self_ = *realMember(ctx, self, player);
    json inputs = {{"atk", arenaUserRecord(self, player)},
                   {"def", defender->user},
                   {"atk_heroes", heroesJson(team.heroes)},
                   {"def_heroes", heroesJson(defender->heroes)},
                   {"seed", nextFightSeed(player)}};
    json report = simulate(cfg, inputs);
    const bool isWin = jsonInt(report.value("result", json()), 0) == 1;
    const std::int64_t winner = isWin ? atkPoint : defPoint, loser = isWin ? defPoint : atkPoint;
    const std::int64_t k = std::clamp<std::int64_t>(16 + (loser - winner) / 50, 4, 32);
    const std::int64_t lost = std::min(k, loser);
    const std::int64_t atkChange = isWin ? k : -lost, defChange = isWin ? -lost : k;

    mine["point"] = atkPoint + atkChange;
    if (defender->real) arenaUserOf(ctx, *defender->real)["point"] = defPoint + defChange;
    if (defender->league) (*defender->league)["point"] = defPoint + defChange;
    const std::vector<Member> after = ladder(ctx);
    mine["rank"] = rankIn(after, atkPoint + atkChange);
    mine["arena_power"] = team.power;
    if (defender->real)
        (*defender->real)["arena"]["arena_user"]["rank"] = rankIn(after, defPoint + defChange);

    const json fightRecord = {{"atk_chg_point", atkChange},
                              {"def_chg_point", defChange},
                              {"def_point", defPoint + defChange},
                              {"atk_point", atkPoint + atkChange}};
    json mineLog = {{"target", {{"user", defender->user}, {"ally", defender->ally}}},
                    {"arena_fight", fightRecord},
                    {"battle_time", now},
                    {"inputs", inputs}};
    mineLog["arena_fight"]["is_attacker"] = true;
    mineLog["arena_fight"]["is_win"] = isWin;
    addLog(player, std::move(mineLog));
    if (defender->real) {
        json theirs = {{"target", {{"user", self_.user}, {"ally", self_.ally}}},
                       {"arena_fight", fightRecord},
                       {"battle_time", now},
                       {"inputs", inputs}};
        theirs["arena_fight"]["is_attacker"] = false;
        theirs["arena_fight"]["is_win"] = !isWin;
        addLog(*defender->real, std::move(theirs));
        (*defender->real)["arena"]["attacked"] = true;
        reply.routed.push_back(
            {.name = "NtfTipsEvent", .fields = tipPush(3, json::array()), .users = {defender->id}});
    }
    reply.pushes.emplace_back("NtfTipsEvent", seasonTip(player, mine));
    ctx.world.markDirty();
    json fightOut = fightRecord;
    fightOut["is_attacker"] = true;
    fightOut["is_win"] = isWin;
    reply.fields = {{"arena_user", mine},
                    {"arena_fight", std::move(fightOut)},
                    {"atk_rank_b4", rankBefore},
                    {"target", drawOpponents(ctx, player, self)},
                    {"report", std::move(report)}};
    paid.into(player, reply.fields);
    return reply;
}

json logOut(const json& player) {
    json out = json::array();
    for (json entry : player["arena"].value("log", json::array())) {
        entry.erase("inputs");
        out.push_back(std::move(entry));
    }
    return out;
}

}  // namespace

json arenaUserRecord(std::int64_t id, const json& player) {
    const json& user = userOf(player).record();
    json out = {{"user_id", id}};
    for (const char* key : {"name", "avatar", "usr_lvl", "vip_lvl", "born_srvr"})
        if (const auto it = user.find(key); it != user.end()) out[key] = *it;
    return out;
}

std::vector<std::pair<std::string, json>> arenaLoginPushes(HandlerContext& ctx, json& player) {
    (void)ctx;
    std::vector<std::pair<std::string, json>> out;
    if (arenaOf(player).attacked()) out.emplace_back("NtfTipsEvent", tipPush(3, json::array()));
    return out;
}

json arenaSeasonTip(const HandlerContext& ctx, const json& player) {
    const std::int64_t now = ctx.clock.now();
    const ArenaView arena = arenaOf(player);
    return json::array({seasonBgn(now), seasonEnd(now), arena.user().rank(),
                        arena.bestPower(playerPower(player, ctx.catalogue))});
}

Reply onArenaUserAction(HandlerContext& ctx, const json& request) {
    enum Action : std::int64_t {
        Query = 0,
        Board = 21,
        Team = 22,
        Log = 23,
        Replay = 24,
        Offer = 25,
        Fight = 11
    };
    const std::int64_t action = jsonInt(request.value("action", json()), 0);
    json* player = ctx.world.findPlayer(*ctx.session.userId);
    if (!player) return {.result = result::kServerError};
    const std::int64_t self = *ctx.session.userId;
    const std::int64_t target = jsonInt(request.value("target_uid", json()), 0);
    switch (action) {
        case Fight: {
            Reply reply = arenaFight(ctx, *player, request);
            countTask(ctx, reply, task_kind::kArenaFight);
            return reply;
        }
        case Query: {
            json& user = arenaUserOf(ctx, *player);
            const std::vector<Member> all = ladder(ctx);
            user["rank"] = rankIn(all, ArenaUserView(user).point(kStartPoint));
            if (auto me = realMember(ctx, self, *player)) user["arena_power"] = me->power;
            ctx.world.markDirty();
            return {.fields = {{"arena_user", user}, {"rank", ladderTop(all, kLadderTop)}}};
        }
        case Board:
            return {.fields = {{"rank", ladderTop(ladder(ctx), kBoardTop)}}};
        case Offer: {
            json out = drawOpponents(ctx, *player, self);
            ctx.world.markDirty();
            return {.fields = {{"target", std::move(out)}}};
        }
        case Team: {
            const std::optional<Member> m = findMember(ctx, target);
            if (!m) return {.result = result::kNotFound};
            json heroes = json::array();
            for (const SimHero& h : m->heroes) {
                while (static_cast<std::int64_t>(heroes.size()) + 1 < h.position)
                    heroes.push_back({{"gid", 0}, {"lvl", 0}});
                heroes.push_back({{"gid", h.gid}, {"lvl", h.level}});
            }
            json& user = arenaUserOf(ctx, *player);
            ctx.world.markDirty();
            return {
                .fields = {{"team",
                            {{"target", {{"user", m->user}, {"ally", m->ally}, {"arena_power", m->power}}},
                             {"team", {{"hero", std::move(heroes)}}}}},
                           {"arena_user", user}}};
        }
        case Log: {
            json& arena = (*player)["arena"];
            if (!arena.is_object()) arena = json::object();
            if (ArenaView(arena).attacked()) {
                arena.erase("attacked");
                ctx.world.markDirty();
            }
            return {.fields = {{"log", logOut(*player)}}};
        }
        case Replay: {
            if (!ctx.catalogue) return {.result = result::kServerError};
            const std::int64_t time = jsonInt(request.value("battle_time", json()), 0);
            for (const ArenaLogEntry& entry : arenaOf(*player).log()) {
                if (entry.battleTime != time || entry.targetId != target || !entry.inputs) continue;
                return {.fields = {{"report", simulate(*ctx.catalogue, *entry.inputs)}}};
            }
            return {.result = result::kNotFound};
        }
        default:
            return {.fields = json::object()};
    }
}

json playerFightReport(const zq::CfgMgr& cfg, const json& inputs, FightField field) {
    SimFight sim;
    const ArenaFightInputsView view(inputs);
    const UserView atk = view.attacker(), def = view.defender();
    sim.attacker.user = {.user_id = atk.userId(),
                         .user_name = atk.name(),
                         .usr_level = atk.level(),
                         .avatar = atk.avatar(),
                         .ally_name = std::nullopt,
                         .type = 0};
    const std::int64_t defId = def.userId();
    sim.defender.user = {.user_id = defId,
                         .user_name = def.name(),
                         .usr_level = def.level(),
                         .avatar = def.avatar(),
                         .ally_name = std::nullopt,
                         .type = defId < kGuardBelow ? 2 : 0};
    sim.attacker.heroes = simHeroes(view.attackerHeroes());
    sim.defender.heroes = simHeroes(view.defenderHeroes());
    sim.field = field;
    sim.para = {defId};
    sim.seed = static_cast<std::uint64_t>(view.seed());
    return simulateFight(cfg, sim);
}

json simHeroesJson(const std::vector<SimHero>& heroes) {
    return heroesJson(heroes);
}

std::vector<LadderPlayer> arenaLadderPlayers(HandlerContext& ctx) {
    std::vector<LadderPlayer> out;
    for (Member& m : ladder(ctx))
        if (m.id >= kGuardBelow) out.push_back({.id = m.id, .user = m.user, .heroes = m.heroes});
    return out;
}

void registerArenaHandlers(HandlerTable& table) {
    table.push_back({.request = "ReqArenaUserAction", .needsLogin = true, .handler = &onArenaUserAction});
}

}  // namespace standin
