// The faction districts: fetter slots, faction techs, the faction boss's fight count; and what the login
// announces of them (the fetters and the arena and championship seasons). Lenders: DispatchHandlers.cpp.
//
// Rules of this server:
// - A player's fetters are its "kingdom_plus": a list of {plus_id, level, hero: [three {user_id, hero_id}]},
//   user_id 0 for an own hero. "ReqKingdomPlusAction" action 1 {plus_id, slot, hero {user_id, hero_id}}
//   needs a fetter row and a slot the row has (else 4); hero_id 0 empties the slot. The hero is the
//   player's own (user_id 0 or the player's id) or one a lender offers (the seqnos of lentHeroesOf,
//   heroes of the lender's my_hero); a lender is a friend (the player's "friends") or a member of
//   the player's union (the same my_ally.ally_id), online within 7 days (the friend entry's online_time, or
//   the lender's "online_time"; 0 online now). A hero not held or offered is refused with 4604, a hero of
//   another code with 4605, a fourth slot from one lender (the replaced slot not counted) with 4603. The
//   fetter's level is how many of 3, 6 and 8 stars every slot's hero reaches. The reply is the record.
// - Techs are the player's "tech": {tech id: {gid, level}}. "ReqKingdomTechAction" action 1 {tech_id}
//   needs a tech row (else 4) below its MaxLev (else 4701), the level row's Unlock node cleared (block
//   clr_node, else 3002) and every cost item held (else 100000 + the item). The items are taken; the reply
//   is {tech, items (their records)}.
// - The faction boss: "ReqKingdomBossAction" action 0 {kingdom} answers today's has_fight and max_fight
//   (3 a day, counted per UTC day in "kingdom_boss" {day, fights {faction: n}}); a faction whose boss is
//   not open today (the new-day push's kingdom_boss) is refused with 9. Action 1 {kingdom, team_heros}
//   fights that boss (the boss row whose Type is the faction; kNotFound without one): refused with 9 as
//   above, with kBossNoFight once has_fight reaches max_fight, or as FightTeam.h says (no loans). The fight
//   is FightTeam.h's boss fight: the damage is the defender's summed hp_loss, the best kept in the
//   player's boss_records "faction_<kingdom>", each reached tier (t_kd_cfg_boss_reward2 of the faction and
//   boss, Target) given once: Reward of item Props. Reply {kingdom, has_fight (counted), max_fight,
//   my_top_score, drops, report}.
// - At login, after the reply: "NtfKingdomPlus" reason 1 with the fetters when the player has any, and
// "NtfTipsEvent" 1 (arena)
//   and 2 (championship) when those functions are open. Both seasons run over the UTC week from Monday;
//   the arena's parameters are {start, end, rank (the player's arena rank, -1 without one), power}, the
//   championship's as ArenaChampionshipHandlers.cpp gives them (its round-end pushes too).
// Every change is saved.

#include <algorithm>
#include <set>

#include "game/config/BossCfg.h"
#include "game/config/CfgMgr.h"
#include "game/config/LevelCfg.h"
#include "game/config/TechCfg.h"
#include "game/core/Define.h"
#include "tools/standin/ArenaHandlers.h"
#include "tools/standin/Championship.h"
#include "tools/standin/ChatHandlers.h"
#include "tools/standin/CityHandlers.h"
#include "tools/standin/DispatchHandlers.h"
#include "tools/standin/FightSim.h"
#include "tools/standin/FightTeam.h"
#include "tools/standin/HandlerTypes.h"
#include "tools/standin/PlayerGifts.h"
#include "tools/standin/WorldViews.h"

namespace standin {
using nlohmann::json;

namespace {

constexpr std::int64_t kLenderSlots = 3;
constexpr std::int64_t kBossFights = 3;
constexpr std::uint32_t kLenderFull = 4603;
constexpr std::uint32_t kSlotHeroNotHeld = 4604;
constexpr std::uint32_t kWrongCode = 4605;
constexpr std::uint32_t kTechMax = 4701;
constexpr std::uint32_t kStageNotCleared = 3002;
constexpr std::uint32_t kBossClosed = 9;
constexpr std::int64_t kBossFight = 1;
constexpr std::uint32_t kBossNoFight = 4801;

// The star of the hero in a slot; nothing for an empty slot or a hero no longer held or offered.
std::optional<std::int64_t> slotStar(HandlerContext& ctx, json& player, const FetterSlotView& slot) {
    if (slot.heroId <= 0) return std::nullopt;
    json* holder = slot.userId == 0 ? &player : ctx.world.findPlayer(slot.userId);
    const std::optional<HeroView> hero = holder ? heroBySeqno(*holder, slot.heroId) : std::nullopt;
    const auto* row = hero ? ctx.catalogue->get_t_kd_cfg_hero_by(hero->gid()) : nullptr;
    if (!row) return std::nullopt;
    return row->Star;
}

json& fetterRecord(json& player, std::int64_t plusId) {
    json& list = player["kingdom_plus"];
    if (!list.is_array()) list = json::array();
    for (json& r : list)
        if (r.is_object() && fetterViewOf(r).plusId == plusId) return r;
    list.push_back({{"plus_id", plusId},
                    {"level", 0},
                    {"hero", json::array({{{"user_id", 0}, {"hero_id", 0}},
                                          {{"user_id", 0}, {"hero_id", 0}},
                                          {{"user_id", 0}, {"hero_id", 0}}})}});
    return list.back();
}

// ReqKingdomPlusAction {action, plus_id, slot, hero {user_id, hero_id}}.
struct FetterRequest {
    std::int64_t action = 0;
    std::int64_t plusId = 0;
    std::int64_t slot = 0;
    FetterSlotView hero;
};
FetterRequest fetterRequestOf(const json& request) {
    const auto hero = request.is_object() ? request.find("hero") : request.end();
    return {.action = fieldInt(request, "action"),
            .plusId = fieldInt(request, "plus_id"),
            .slot = fieldInt(request, "slot"),
            .hero = hero == request.end() ? FetterSlotView{} : fetterSlotOf(*hero)};
}

// ReqKingdomTechAction {action, tech_id}.
struct TechRequest {
    std::int64_t action = 0;
    std::int64_t techId = 0;
};
TechRequest techRequestOf(const json& request) {
    return {.action = fieldInt(request, "action"), .techId = fieldInt(request, "tech_id")};
}

// ReqKingdomBossAction {action, kingdom, team_heros}.
struct FactionBossRequest {
    std::int64_t action = 0;
    std::int64_t kingdom = 0;
    const json* team = nullptr;  // as sent; null when absent
};
FactionBossRequest factionBossRequestOf(const json& request) {
    FactionBossRequest out{
        .action = fieldInt(request, "action"), .kingdom = fieldInt(request, "kingdom"), .team = nullptr};
    if (request.is_object())
        if (const auto team = request.find("team_heros"); team != request.end()) out.team = &*team;
    return out;
}

}  // namespace

Reply onKingdomPlusAction(HandlerContext& ctx, const json& request) {
    const FetterRequest asked = fetterRequestOf(request);
    if (asked.action != 1) return {.fields = json::object()};
    json* player = asker(ctx);
    if (!player || !ctx.catalogue) return {.result = player ? result::kServerError : result::kNotFound};
    const std::int64_t plusId = asked.plusId;
    const std::int64_t slot = asked.slot;
    const auto* row = ctx.catalogue->get_t_kd_cfg_relation_by(plusId);
    const std::int64_t codes[] = {row ? row->Hero1 : 0, row ? row->Hero2 : 0, row ? row->Hero3 : 0};
    if (!row || slot < 1 || slot > 3 || codes[slot - 1] <= 0) return {.result = result::kNotFound};
    std::int64_t user = asked.hero.userId;
    const std::int64_t seqno = asked.hero.heroId;
    if (ctx.session.userId && user == *ctx.session.userId) user = 0;

    json& record = fetterRecord(*player, plusId);
    if (seqno > 0) {
        std::optional<HeroView> held;
        if (user == 0) {
            held = heroBySeqno(*player, seqno);
        } else if (dispatchLenders(ctx, *player).count(user)) {
            const json* lender = ctx.world.findPlayer(user);
            const std::vector<std::int64_t> offers =
                lender ? lentHeroesOf(*lender) : std::vector<std::int64_t>{};
            if (std::find(offers.begin(), offers.end(), seqno) != offers.end())
                held = heroBySeqno(*lender, seqno);
        }
        if (!held) return {.result = kSlotHeroNotHeld};
        const auto* heroRow = ctx.catalogue->get_t_kd_cfg_hero_by(held->gid());
        if (!heroRow || heroRow->Code != codes[slot - 1]) return {.result = kWrongCode};
        if (user != 0) {
            std::int64_t used = 0;
            for (const FetterView& fetter : fettersOf(*player))
                for (std::size_t i = 0; i < fetter.slots.size(); ++i) {
                    const FetterSlotView& s = fetter.slots[i];
                    const bool replaced = fetter.plusId == plusId && static_cast<std::int64_t>(i) + 1 == slot;
                    if (!replaced && s.heroId > 0 && s.userId == user) ++used;
                }
            if (used >= kLenderSlots) return {.result = kLenderFull};
        }
    }
    record["hero"][slot - 1] = {{"user_id", seqno > 0 ? user : 0}, {"hero_id", seqno}};
    const std::vector<FetterSlotView> slots = fetterViewOf(record).slots;
    std::int64_t level = 0;
    for (std::int64_t need : {3, 6, 8}) {
        bool all = true;
        for (std::size_t s = 1; s <= 3; ++s) {
            if (codes[s - 1] <= 0) continue;
            const auto star = slotStar(ctx, *player, s <= slots.size() ? slots[s - 1] : FetterSlotView{});
            all = all && star && *star >= need;
        }
        if (all) ++level;
    }
    record["level"] = level;
    ctx.world.markDirty();
    return {.fields = {{"kingdom_plus", record}}};
}

Reply onKingdomTechAction(HandlerContext& ctx, const json& request) {
    const TechRequest asked = techRequestOf(request);
    if (asked.action != 1) return {.fields = json::object()};
    json* player = asker(ctx);
    if (!player || !ctx.catalogue) return {.result = player ? result::kServerError : result::kNotFound};
    const std::int64_t techId = asked.techId;
    const auto* tech = ctx.catalogue->get_t_kd_cfg_tech_by(techId);
    if (!tech) return {.result = result::kNotFound};
    json& techs = (*player)["tech"];
    if (!techs.is_object()) techs = json::object();
    const std::string key = std::to_string(techId);
    const std::int64_t level = techLevelOf(*player, techId);
    const auto* lv = ctx.catalogue->get_t_kd_cfg_tech_lvup_by(zq::techLvupId(techId, level));
    if (level >= tech->MaxLev || !lv) return {.result = kTechMax};
    if (lv->Unlock != 0 && clearedNodeOf(*player) < lv->Unlock) return {.result = kStageNotCleared};
    for (const zq::Gift& cost : lv->Cost)
        if (cost.category == 1 && itemCount(*player, cost.id) < cost.count)
            return {.result = static_cast<std::uint32_t>(100000 + cost.id)};
    Paid paid;
    for (const zq::Gift& cost : lv->Cost)
        if (cost.category == 1 && cost.count > 0) paid.add(changeItem(*player, cost.id, -cost.count));
    techs[key] = {{"gid", techId}, {"level", level + 1}};
    ctx.world.markDirty();
    Reply reply{.fields = {{"tech", techs[key]}}};
    paid.into(*player, reply.fields);
    return reply;
}

Reply onKingdomBossAction(HandlerContext& ctx, const json& request) {
    const FactionBossRequest asked = factionBossRequestOf(request);
    const std::int64_t action = asked.action;
    if (action != 0 && action != kBossFight) return {.fields = json::object()};
    json* player = asker(ctx);
    if (!player) return {.result = result::kNotFound};
    const std::int64_t kingdom = asked.kingdom;
    const json day = newDayFields(ctx.clock.now());
    const json& open = day["kingdom_boss"];
    if (std::none_of(open.begin(), open.end(), [kingdom](const json& f) { return jsonInt(f, 0) == kingdom; }))
        return {.result = kBossClosed};
    json& boss = (*player)["kingdom_boss"];
    if (!boss.is_object() || KingdomBossDayView(boss).day() != day["today_zero"].get<std::int64_t>()) {
        boss = {{"day", day["today_zero"]}, {"fights", json::object()}};
        ctx.world.markDirty();
    }
    const std::string key = std::to_string(kingdom);
    const std::int64_t has = KingdomBossDayView(boss).fightsOn(kingdom);
    if (action == 0)
        return {.fields = {{"kingdom", kingdom}, {"has_fight", has}, {"max_fight", kBossFights}}};

    if (!ctx.catalogue) return {.result = result::kServerError};
    if (has >= kBossFights) return {.result = kBossNoFight};
    const auto* row = zq::forceBossOf(*ctx.catalogue, kingdom);
    if (!row) {
        ctx.log.warn("KingdomBossAction: faction {} has no boss row", kingdom);
        return {.result = result::kNotFound};
    }
    std::vector<BossTier> tiers;
    for (const auto& r : ctx.catalogue->t_kd_cfg_boss_reward2())
        if (r.Force == kingdom && r.Npc == row->Npc)
            tiers.push_back({.id = r.Id,
                             .target = r.Target,
                             .bonuses = r.Reward > 0
                                            ? json::array({{{"cat", zq::num(zq::GiftType::GiftTypeItem)},
                                                            {"gid", r.Props},
                                                            {"num", r.Reward}}})
                                            : json::array()});
    BossFight fight = fightBoss(ctx, *player, asked.team ? *asked.team : json(), row->Npc,
                                FightField::FactionBoss, kingdom, tiers, "faction_" + key);
    if (fight.refusal != 0) return {.result = fight.refusal};
    // A day's record whose fights are no record held no count to keep.
    if (!boss["fights"].is_object()) boss["fights"] = json::object();
    boss["fights"][key] = has + 1;
    return {.fields = {{"kingdom", kingdom},
                       {"has_fight", has + 1},
                       {"max_fight", kBossFights},
                       {"my_top_score", fight.best},
                       {"drops", {{"reason", 0}, {"details", std::move(fight.details)}}},
                       {"report", std::move(fight.report)}}};
}

namespace {
std::pair<std::string, json> tipsEvent(std::int64_t reason, const json& params) {
    return {"NtfTipsEvent", json{{"reason", reason},
                                 {"params", params},
                                 {"tips_event", {{"reason", reason}, {"params", params}}}}};
}
}  // namespace

std::vector<std::pair<std::string, json>> kingdomLoginPushes(HandlerContext& ctx, const json& player) {
    std::vector<std::pair<std::string, json>> out;
    if (const json& bonds = fetterListOf(player); !bonds.empty())
        out.emplace_back("NtfKingdomPlus", json{{"reason", 1}, {"kingdom_plus", bonds}});
    if (!ctx.catalogue) return out;
    if (zq::isFuncUnlocked(*ctx.catalogue, zq::num(zq::FuncType::FuncType_Arena), clearedNodeOf(player)))
        out.push_back(tipsEvent(1, arenaSeasonTip(ctx, player)));
    if (auto match = championshipTipPush(ctx, player)) out.push_back(std::move(*match));
    return out;
}

std::optional<std::pair<std::string, json>> championshipTipPush(HandlerContext& ctx, const json& player) {
    if (!ctx.catalogue ||
        !zq::isFuncUnlocked(*ctx.catalogue, zq::num(zq::FuncType::FuncType_Match), clearedNodeOf(player)))
        return std::nullopt;
    return tipsEvent(2, championshipTipParams(ctx, userOf(player).userId()));
}

void registerCityHandlers(HandlerTable& table) {
    table.push_back({.request = "ReqKingdomPlusAction", .needsLogin = true, .handler = &onKingdomPlusAction});
    table.push_back({.request = "ReqKingdomTechAction", .needsLogin = true, .handler = &onKingdomTechAction});
    table.push_back({.request = "ReqKingdomBossAction", .needsLogin = true, .handler = &onKingdomBossAction});
}

}  // namespace standin
