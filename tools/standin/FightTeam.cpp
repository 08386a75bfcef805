/*
 * Checks a requested line-up against the player's JSON record, and runs a whole boss fight on top
 * of that check. checkFightTeam turns entries into heroes for the simulator or returns a refusal
 * code, and writes nothing to the player itself. fightBoss goes from enemy group to line-up, seed,
 * simulation and damage, then updates the boss record and gives rewards. The seed counter, loan
 * counts, records and rewards all live in the player's JSON, so they must change only after the
 * line-up has passed.
 */
#include "tools/standin/FightTeam.h"

#include <algorithm>
#include <set>

#include "game/config/CfgMgr.h"
#include "game/config/NpcGroupCfg.h"
#include "game/core/Define.h"
#include "tools/standin/HandlerTypes.h"
#include "tools/standin/PlayerGifts.h"
#include "tools/standin/WorldViews.h"

namespace standin {
using nlohmann::json;

namespace {

// Returns the first receipt that matches both seqno and status, or null. The pointer leads into
// player, so it holds only while that array is left unchanged.
const json* loanOf(const json& player, std::int64_t seqno) {
    const auto loans = player.find("mercenary_lend_me");
    if (loans == player.end() || !loans->is_array()) return nullptr;
    for (const json& r : *loans)
        if (r.is_object() && jsonInt(r.value("seqno", json()), 0) == seqno &&
            jsonInt(r.value("status", json()), 0) == kLoanLent)
            return &r;
    return nullptr;
}

}  // namespace

// Handles entries in order and stops at the first failure, returning a fresh FightTeam that drops
// the heroes gathered so far. Distinct positions also cap the team size, so no separate count is
// needed.
FightTeam checkFightTeam(const zq::CfgMgr& cfg, json& player, const json& entries,
                         const std::vector<std::int64_t>& need,
                         std::optional<std::string_view> loanCountKey) {
    FightTeam team;
    if (!entries.is_array()) return {.refusal = kFightEmptyTeam};
    std::set<std::int64_t> places, codes;
    for (const json& e : entries) {
        const std::int64_t position = fieldInt(e, "position");
        const std::int64_t seqno = fieldInt(e, "seqno");
        // Skipped before the position check, so an empty place never claims its position: {2,
        // seqno 0} followed by {2, seqno 7} is no repeat.
        if (seqno == 0) continue;
        if (position < 1 || position > zq::TeamPosMaxNum || !places.insert(position).second)
            return {.refusal = kFightBadHero};
        std::int64_t gid = 0, level = 1, power = 0;
        const bool loan = seqno >= zq::MercenaryHeroMinSeqno && seqno < zq::PillageHeroMinSeqno;
        if (loan) {
            const json* receipt = loanOf(player, seqno);
            const std::int64_t used = loanCountKey ? jsonInt(player.value(*loanCountKey, json()), 0) : 0;
            // Without a key, used is 0, so the key test itself is what refuses loans in such
            // modes.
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
        // A borrowed hero is exempt from need, and its power stays 0, so it adds nothing to
        // team.power.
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

// Pass the same key as to checkFightTeam, or the next check reads a different count.
void countLoanUse(json& player, const FightTeam& team, std::optional<std::string_view> loanCountKey) {
    if (!team.borrowed || !loanCountKey) return;
    player[std::string(*loanCountKey)] = jsonInt(player.value(*loanCountKey, json()), 0) + 1;
}

// A missing count starts at 0, so the first fight gets seed 1 and the next 2. Each call uses up a
// number.
std::uint64_t nextFightSeed(json& player) {
    const std::int64_t count = jsonInt(player.value("fight_count", json()), 0) + 1;
    player["fight_count"] = count;
    return static_cast<std::uint64_t>(count);
}

}  // namespace standin

namespace standin {

SimUser fightUserOf(std::int64_t userId, const json& player) {
    const UserView user = userOf(player);
    return {.user_id = userId,
            .user_name = user.name(),
            .usr_level = user.level(),
            .avatar = user.avatar(),
            .ally_name = std::nullopt,
            .type = 0};
}

// The first entry with a matching id wins: for {3, 10} and {5, 20}, id 5 gives 20.
std::int64_t userPlusOf(const zq::CfgMgr& cfg, const json& player, std::int64_t id) {
    if (const auto* row = cfg.get_t_kd_cfg_vip_by(userOf(player).vipLevel()))
        for (const auto& e : row->Content)
            if (e.size() >= 2 && e[0] == id) return e[1];
    return 0;
}

// Entries must be JSON objects, since value() throws on other types. Details follow the order of
// bonuses, without the skipped ones.
json giveFightBonuses(HandlerContext& ctx, json& player, const json& bonuses, std::string_view mode) {
    json details = json::array();
    for (const json& b : bonuses) {
        const std::int64_t cat = jsonInt(b.value("cat", json()), 0), gid = jsonInt(b.value("gid", json()), 0),
                           num = jsonInt(b.value("num", json()), 0);
        if (cat == zq::num(zq::GiftType::GiftTypeItem))
            details.push_back(changeItem(player, gid, num));
        else if (cat == zq::num(zq::GiftType::GiftTypeDiamond))
            details.push_back(changeDiamond(player, num));
        else
            ctx.log.warn("{}: reward category {} is not given by this server", mode, cat);
    }
    return details;
}

// party[1] is the defender. A report lacking the expected shape counts as 0 damage; hp_loss of
// 300, 0 and 450 gives 750.
std::int64_t bossDamageOf(const json& report) {
    const json party = report.value("party", json::array());
    if (!party.is_array() || party.size() < 2 || !party[1].is_object()) return 0;
    const json users = party[1].value("user", json::array());
    if (!users.is_array() || users.empty() || !users[0].is_object()) return 0;
    std::int64_t sum = 0;
    for (const json& h : users[0].value("hero", json::array()))
        if (h.is_object()) sum += jsonInt(h.value("hp_loss", json()), 0);
    return sum;
}

// Needs a catalogue and a logged-in user in ctx, as both are dereferenced directly. Both refusals
// return before the seed is drawn, so a refused fight leaves the counter and the boss record
// alone.
BossFight fightBoss(HandlerContext& ctx, json& player, const json& entries, std::int64_t npcGroup,
                    FightField field, std::int64_t para, const std::vector<BossTier>& tiers,
                    const std::string& recordKey) {
    const zq::CfgMgr& cfg = *ctx.catalogue;
    auto enemy = npcGroupSide(cfg, npcGroup);
    if (!enemy) {
        ctx.log.warn("boss fight: enemy group {} has no row", npcGroup);
        return {.refusal = result::kNotFound};
    }
    const FightTeam team = checkFightTeam(cfg, player, entries, {}, std::nullopt);
    if (team.refusal != 0) return {.refusal = team.refusal};
    SimFight sim;
    sim.attacker.user = fightUserOf(*ctx.session.userId, player);
    sim.attacker.heroes = team.heroes;
    sim.defender = std::move(*enemy);
    sim.field = field;
    sim.para = {para};
    sim.seed = nextFightSeed(player);
    BossFight out;
    out.report = simulateFight(cfg, sim);
    out.damage = bossDamageOf(out.report);

    // operator[] creates a missing key as null, so each level is turned into an object or array
    // before use.
    json& records = player["boss_records"];
    if (!records.is_object()) records = json::object();
    json& record = records[recordKey];
    if (!record.is_object()) record = json::object();
    if (!record.contains("tiers") || !record["tiers"].is_array()) record["tiers"] = json::array();
    std::set<std::int64_t> given;
    for (const json& t : record["tiers"]) given.insert(jsonInt(t, 0));
    json bonuses = json::array();
    for (const BossTier& tier : tiers) {
        // Compares this fight's damage, not the best. With targets 100 and 300 and the first
        // already given, 350 damage pays only the second.
        if (out.damage < tier.target || given.count(tier.id)) continue;
        record["tiers"].push_back(tier.id);
        for (const json& b : tier.bonuses) bonuses.push_back(b);
    }
    // A weaker fight keeps the old best: 900 stays after 700.
    out.best = std::max(jsonInt(record.value("best", json()), 0), out.damage);
    record["best"] = out.best;
    if (!bonuses.empty()) out.report["party"][0]["user"][0]["booty"] = json::array({{{"bonuses", bonuses}}});
    out.details = giveFightBonuses(ctx, player, bonuses, "boss fight");
    ctx.world.markDirty();
    return out;
}

}  // namespace standin
