#include "tools/standin/FightTeam.h"

#include <set>

#include "game/config/CfgMgr.h"
#include "game/config/NpcGroupCfg.h"
#include "game/core/Define.h"
#include "tools/standin/Handlers.h"
#include "tools/standin/PlayerGifts.h"

namespace standin {
using nlohmann::json;

namespace {

constexpr std::int64_t kLent = 1;

const json* loanOf(const json& player, std::int64_t seqno) {
    const auto loans = player.find("mercenary_lend_me");
    if (loans == player.end() || !loans->is_array()) return nullptr;
    for (const json& r : *loans)
        if (r.is_object() && jsonInt(r.value("seqno", json()), 0) == seqno &&
            jsonInt(r.value("status", json()), 0) == kLent)
            return &r;
    return nullptr;
}

}  // namespace

FightTeam checkFightTeam(const zq::CfgMgr& cfg, json& player, const json& entries,
                         const std::vector<std::int64_t>& need,
                         std::optional<std::string_view> loanCountKey) {
    FightTeam team;
    if (!entries.is_array()) return {.refusal = kFightEmptyTeam};
    std::set<std::int64_t> places, codes;
    for (const json& e : entries) {
        const std::int64_t position = e.is_object() ? jsonInt(e.value("position", json()), 0) : 0;
        const std::int64_t seqno = e.is_object() ? jsonInt(e.value("seqno", json()), 0) : 0;
        if (seqno == 0) continue;
        if (position < 1 || position > zq::TeamPosMaxNum || !places.insert(position).second)
            return {.refusal = kFightBadHero};
        std::int64_t gid = 0, level = 1, power = 0;
        const bool loan = seqno >= zq::MercenaryHeroMinSeqno && seqno < zq::PillageHeroMinSeqno;
        if (loan) {
            const json* receipt = loanOf(player, seqno);
            const std::int64_t used = loanCountKey ? jsonInt(player.value(*loanCountKey, json()), 0) : 0;
            if (!receipt || !loanCountKey || team.borrowed || used > 0) return {.refusal = kFightLoanRefused};
            const json hero = receipt->value("hero", json::object());
            gid = jsonInt(hero.value("hero_gid", json()), 0);
            level = jsonInt(hero.value("hero_lvl", json()), 1);
            team.borrowed = true;
        } else {
            const json* hero = findHero(player, seqno);
            if (!hero) return {.refusal = kFightBadHero};
            gid = jsonInt(hero->value("gid", json()), 0);
            level = jsonInt(hero->value("level", json()), 1);
            power = jsonInt(hero->value("hero_power", json()), 0);
        }
        const auto* row = cfg.get_t_kd_cfg_hero_by(gid);
        if (!row) return {.refusal = kFightBadHero};
        if (!loan && !zq::lineupHeroAllowed(
                         need, {.level = level, .force = row->Force, .job = row->Type, .power = power}))
            return {.refusal = kFightBadHero};
        if (!codes.insert(row->Code).second) return {.refusal = kFightSameCode};
        team.power += power;
        team.heroes.push_back(
            {.gid = gid, .position = position, .level = level, .hp = std::nullopt, .fury = 0});
    }
    if (team.heroes.empty()) team.refusal = kFightEmptyTeam;
    return team;
}

void countLoanUse(json& player, const FightTeam& team, std::optional<std::string_view> loanCountKey) {
    if (!team.borrowed || !loanCountKey) return;
    player[std::string(*loanCountKey)] = jsonInt(player.value(*loanCountKey, json()), 0) + 1;
}

std::uint64_t nextFightSeed(json& player) {
    const std::int64_t count = jsonInt(player.value("fight_count", json()), 0) + 1;
    player["fight_count"] = count;
    return static_cast<std::uint64_t>(count);
}

}  // namespace standin
