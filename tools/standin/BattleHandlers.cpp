// Standing teams and the hero trial.
//
// Rules of this server:
//   ReqTeamSet     `team` must be a standing team type (main, arena defence, the championship teams).
//                  team_heros holds 1 to 5 heroes (exactly five for the main team) on distinct positions
//                  1 to 5, each held by the player, no two of one hero code; entries with seqno 0 are
//                  empty positions. The team replaces the player's stored team of that type (captain and
//                  pet kept), key_value entries replace those of the same cat and key; the reply is
//                  {team, team_heros} and nothing is pushed. Refusals, with nothing changed:
//                  kTeamNotStanding, kTeamBadSize, kTeamBadPosition, kTeamHeroNotHeld, kTeamSameCode, and
//                  kTeamHeroInOtherMatchTeam for a championship team holding a hero that one of the
//                  other two championship teams holds (the three teams fight side by side).
//   ReqHeroTrial   uuid is a hero code: the line's top tier at level 100 stands alone at position 2
//                  against enemy group kTrialGroup; nothing is stored. An unknown code: kNotFound.

#include "tools/standin/BattleHandlers.h"
#include "game/config/CfgMgr.h"
#include "game/config/HeroCfg.h"
#include "game/core/Define.h"
#include "tools/standin/FightSim.h"
#include "tools/standin/FightTeam.h"
#include "tools/standin/HandlerTypes.h"
#include "tools/standin/TutorialHandlers.h"

#include <algorithm>
#include <set>

namespace standin {
using nlohmann::json;

namespace {

constexpr std::int64_t kTrialGroup = 1;
constexpr std::int64_t kTrialLevel = 100;
constexpr std::int64_t kTrialPosition = 2;

const json* heldHero(const json& player, std::int64_t seqno) {
    const auto heroes = player.find("my_hero");
    if (heroes == player.end() || !heroes->is_array()) return nullptr;
    for (const json& h : *heroes)
        if (h.is_object() && jsonInt(h.value("seqno", h.value("uuid", json())), 0) == seqno) return &h;
    return nullptr;
}

}  // namespace

namespace {
bool isChampionshipTeam(std::int64_t team) {
    return team >= zq::num(zq::TeamType::TeamTypeMatch1) && team <= zq::num(zq::TeamType::TeamTypeMatch3);
}
// The teams this server keeps: the main team, the arena defence and the championship's three; the fight
// modes' teams (the arena attack among them) live on the device.
bool isStandingTeam(std::int64_t team) {
    return team == zq::num(zq::TeamType::TeamTypeMain) || team == zq::num(zq::TeamType::TeamTypeArenaDef) ||
           isChampionshipTeam(team);
}
}  // namespace

Reply onTeamSet(HandlerContext& ctx, const json& request) {
    json* player = ctx.world.findPlayer(*ctx.session.userId);
    if (!player) return {.result = result::kServerError};
    if (!request.is_object()) return {.result = result::kBadRequest};
    const std::int64_t team = jsonInt(request.value("team", json()), 0);
    if (!isStandingTeam(team)) return {.result = result::kTeamNotStanding};
    const json entries = request.value("team_heros", json::array());
    if (!entries.is_array()) return {.result = result::kTeamBadSize};
    std::set<std::int64_t> positions, codes;
    json members = json::array();
    for (const json& e : entries) {
        const std::int64_t position = e.is_object() ? jsonInt(e.value("position", json()), 0) : 0;
        const std::int64_t seqno = e.is_object() ? jsonInt(e.value("seqno", json()), 0) : 0;
        if (position < 1 || position > zq::TeamPosMaxNum || !positions.insert(position).second)
            return {.result = result::kTeamBadPosition};
        if (seqno == 0) continue;
        const json* hero = heldHero(*player, seqno);
        if (!hero) return {.result = result::kTeamHeroNotHeld};
        if (ctx.catalogue) {
            const auto* row = ctx.catalogue->get_t_kd_cfg_hero_by(jsonInt(hero->value("gid", json()), 0));
            if (row && !codes.insert(row->Code).second) return {.result = result::kTeamSameCode};
        }
        members.push_back({{"position", position}, {"seqno", seqno}});
    }
    const bool main = team == zq::num(zq::TeamType::TeamTypeMain);
    if (members.empty() || members.size() > static_cast<size_t>(zq::TeamPosMaxNum) ||
        (main && members.size() != static_cast<size_t>(zq::TeamPosMaxNum)))
        return {.result = result::kTeamBadSize};
    std::sort(members.begin(), members.end(), [](const json& a, const json& b) {
        return a["position"].get<std::int64_t>() < b["position"].get<std::int64_t>();
    });

    json& teams = (*player)["teams"];
    if (!teams.is_array()) teams = json::array();
    if (isChampionshipTeam(team))
        for (const json& t : teams) {
            const std::int64_t other = t.is_object() ? jsonInt(t.value("team", json()), 0) : 0;
            if (other == team || !isChampionshipTeam(other)) continue;
            for (const json& e : t.value("team_heros", json::array()))
                for (const json& m : members)
                    if (jsonInt(e.value("seqno", json()), 0) == m["seqno"].get<std::int64_t>())
                        return {.result = result::kTeamHeroInOtherMatchTeam};
        }
    auto stored = std::find_if(teams.begin(), teams.end(), [&](const json& t) {
        return t.is_object() && jsonInt(t.value("team", json()), 0) == team;
    });
    if (stored == teams.end()) {
        teams.push_back({{"team", team}});
        stored = teams.end() - 1;
    }
    (*stored)["team_heros"] = members;
    ctx.world.markDirty();
    return {.fields = {{"team", team}, {"team_heros", members}}};
}

Reply onHeroTrial(HandlerContext& ctx, const json& request) {
    json* player = ctx.world.findPlayer(*ctx.session.userId);
    if (!player || !ctx.catalogue) return {.result = result::kServerError};
    const std::int64_t code = jsonInt(request.value("uuid", json()), 0);
    const std::int64_t first = code > 0 ? zq::heroFirstStarId(*ctx.catalogue, code) : 0;
    const auto top = first != 0 ? zq::heroLineTop(*ctx.catalogue, zq::LogHook{}, first) : std::nullopt;
    if (!top) return {.result = result::kNotFound};
    auto enemy = npcGroupSide(*ctx.catalogue, kTrialGroup);
    if (!enemy) return {.result = result::kServerError};
    SimFight fight;
    fight.attacker.user = fightUserOf(*ctx.session.userId, *player);
    fight.attacker.heroes.push_back(
        {.gid = *top, .position = kTrialPosition, .level = kTrialLevel, .hp = std::nullopt, .fury = 0});
    fight.defender = std::move(*enemy);
    fight.field = FightField::HeroTrial;
    fight.seed = static_cast<std::uint64_t>(code);
    return {.fields = {{"report", simulateFight(*ctx.catalogue, fight)}}};
}

void registerBattleHandlers(HandlerTable& table) {
    table.push_back({.request = "ReqTeamSet", .needsLogin = true, .handler = &withKeyValues<&onTeamSet>});
    table.push_back({.request = "ReqHeroTrial", .needsLogin = true, .handler = &onHeroTrial});
}

}  // namespace standin
