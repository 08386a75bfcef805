// Unions: invitations, joining by one, and a union's member list.
//
// Rules of this server:
// - The world's unions are "unions" at the world's top: {ally (the base record: ally_id, level, name, flag,
//   avatar, language), declaration, activity}. A player's own union is its "my_ally" {ally_id, ally_rank
//   (1 member, 2 officer, 3 leader), op_time}; a union's members are the players whose my_ally names it.
//   The login sends my_ally as the client reads it: the rank, op_time and the union's base record with its
//   declaration.
// - A player's invitations are its "ally_invites" ({ally_id, expired}). "ReqUserAllyInviteAction":
//   - action 0 lists those whose expired lies after now and whose union exists, each with the union's
//     detail (its record, declaration, activity and the member counts of ranks 1 to 3);
//   - action 1 accepts the invitation of union target: refused with kNotFound without an unexpired
//     invitation from an existing union, kAllyMember when the player already has a union, kAllyFull when
//     the union holds the Member of its level's row. The player joins at rank 1 and every invitation it
//     held goes (a player is in one union at a time). The client learns the membership at its next login;
//   - action 9 deletes the invitation of union target (none: nothing changes);
//   every reply lists the invitations left, as action 0 does. Other actions: kBadRequest.
// - "ReqGetAllyMember" answers union ally_id (0: the player's own; kNotFound for none or an unknown one):
//   list, its detail record (ally: its record and declaration, activity); member, its members of ally_rank
//   (0: every rank), each with user_id, ally_rank, the user record and the campaign cur_node; no war gods.
// - "ReqAllyBossFight" {slot, team_heros} fights the union boss of the slot (the boss row of Type 100 +
//   slot; kNotFound without one) for a union member (kNotFound without a union). A player has 2 + its
//   user-plus 9762 fights a UTC day ("ally_boss" {day, fights}); more are refused with kAllyBossNoFight.
//   The fight is FightTeam.h's boss fight (no loans): the damage is the defender's summed hp_loss, the
//   player's best kept in its boss_records "union_<slot>", each reached tier (t_kd_cfg_boss_reward of the
//   Type, Target) given once: Reward1 of gold (item 1001) and Reward2 of union coins (item 1033). The
//   union keeps its best score of the slot ("boss_top" {slot: {score, user}}). Reply {slot, has_fight (the
//   day's fights made), my_top_score, top_score {slot, score, user}, drops, report}.

#include <algorithm>
#include <array>
#include <cstdlib>

#include "game/config/BossCfg.h"
#include "game/config/CfgMgr.h"
#include "game/config/VipCfg.h"
#include "game/core/Define.h"
#include "tools/standin/FightSim.h"
#include "tools/standin/FightTeam.h"
#include "tools/standin/Handlers.h"

namespace standin {
using nlohmann::json;

namespace {

constexpr std::int64_t kAccept = 1, kDelete = 9, kMemberRank = 1;
constexpr std::int64_t kAllyBossFights = 2;
constexpr std::int64_t kGold = 1001, kUnionCoin = 1033;
constexpr std::uint32_t kAllyBossNoFight = 4802;

const json* unionOf(const World& world, std::int64_t allyId) {
    if (allyId <= 0) return nullptr;
    const json& root = world.root();
    const auto unions = root.find("unions");
    if (unions == root.end() || !unions->is_array()) return nullptr;
    for (const json& u : *unions)
        if (u.is_object() && jsonInt(u.value("ally", json::object()).value("ally_id", json()), 0) == allyId)
            return &u;
    return nullptr;
}

// The members of a union as (user id, player), in user id order.
std::vector<std::pair<std::int64_t, const json*>> membersOf(const World& world, std::int64_t allyId) {
    std::vector<std::pair<std::int64_t, const json*>> out;
    const json& root = world.root();
    const auto players = root.find("players");
    if (players == root.end() || !players->is_object()) return out;
    for (auto it = players->begin(); it != players->end(); ++it)
        if (it.value().is_object() && allyIdOf(it.value()) == allyId)
            out.emplace_back(std::strtoll(it.key().c_str(), nullptr, 10), &it.value());
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

std::int64_t rankOf(const json& player) {
    const json ally = player.value("my_ally", json::object());
    return ally.is_object() ? jsonInt(ally.value("ally_rank", json()), 0) : 0;
}

// The union's base record with its declaration, as the client's union records nest them.
json allyAlly(const json& u) {
    return {{"ally", u.value("ally", json::object())}, {"declaration", u.value("declaration", json(""))}};
}

json inviteDetail(const World& world, const json& u, std::int64_t allyId) {
    std::array<std::int64_t, 3> counts{};
    for (const auto& [id, player] : membersOf(world, allyId))
        if (const std::int64_t rank = rankOf(*player); rank >= 1 && rank <= 3) ++counts[rank - 1];
    return {{"ally", allyAlly(u)},
            {"activity", jsonInt(u.value("activity", json()), 0)},
            {"members", json(counts)}};
}

json liveInvites(const World& world, const json& player, std::int64_t now) {
    json out = json::array();
    for (const json& invite : player.value("ally_invites", json::array())) {
        if (!invite.is_object() || jsonInt(invite.value("expired", json()), 0) <= now) continue;
        const std::int64_t allyId = jsonInt(invite.value("ally_id", json()), 0);
        if (const json* u = unionOf(world, allyId))
            out.push_back(
                {{"expired", jsonInt(invite["expired"], 0)}, {"detail", inviteDetail(world, *u, allyId)}});
    }
    return out;
}

bool invitedBy(const json& player, std::int64_t allyId, std::int64_t now) {
    for (const json& invite : player.value("ally_invites", json::array()))
        if (invite.is_object() && jsonInt(invite.value("ally_id", json()), 0) == allyId &&
            jsonInt(invite.value("expired", json()), 0) > now)
            return true;
    return false;
}

bool full(HandlerContext& ctx, const json& u, std::int64_t allyId) {
    if (!ctx.catalogue) return false;
    const auto* level = ctx.catalogue->get_t_kd_cfg_leag_level_by(
        jsonInt(u.value("ally", json::object()).value("level", json()), 1));
    return level && static_cast<std::int64_t>(membersOf(ctx.world, allyId).size()) >= level->Member;
}

}  // namespace

std::int64_t allyIdOf(const json& player) {
    const json ally = player.value("my_ally", json::object());
    return ally.is_object() ? jsonInt(ally.value("ally_id", json()), 0) : 0;
}

void addUnionLoginFields(HandlerContext& ctx, const json& player, Reply& reply) {
    const std::int64_t allyId = allyIdOf(player);
    const json* u = unionOf(ctx.world, allyId);
    if (!u) {
        reply.fields.erase("my_ally");
        return;
    }
    const json& mine = player["my_ally"];
    reply.fields["my_ally"] = {{"ally_rank", rankOf(player)},
                               {"op_time", jsonInt(mine.value("op_time", json()), 0)},
                               {"ally", allyAlly(*u)}};
}

Reply onUserAllyInviteAction(HandlerContext& ctx, const json& request) {
    json* player = ctx.world.findPlayer(ctx.session.userId.value_or(0));
    if (!player) return {.result = result::kNotFound};
    const std::int64_t action = jsonInt(request.value("action", json()), 0);
    const std::int64_t target = jsonInt(request.value("target", json()), 0);
    const std::int64_t now = ctx.clock.now();
    switch (action) {
        case 0:
            break;
        case kAccept: {
            const json* u = unionOf(ctx.world, target);
            if (!u || !invitedBy(*player, target, now)) return {.result = result::kNotFound};
            if (allyIdOf(*player) != 0) return {.result = result::kAllyMember};
            if (full(ctx, *u, target)) return {.result = result::kAllyFull};
            (*player)["my_ally"] = {{"ally_id", target}, {"ally_rank", kMemberRank}, {"op_time", now}};
            (*player)["ally_invites"] = json::array();
            ctx.world.markDirty();
            break;
        }
        case kDelete: {
            json& invites = listField(*player, "ally_invites");
            const auto before = invites.size();
            invites.erase(std::remove_if(invites.begin(), invites.end(),
                                         [target](const json& i) {
                                             return i.is_object() &&
                                                    jsonInt(i.value("ally_id", json()), 0) == target;
                                         }),
                          invites.end());
            if (invites.size() != before) ctx.world.markDirty();
            break;
        }
        default:
            return {.result = result::kBadRequest};
    }
    return {.fields = {{"invite", liveInvites(ctx.world, *player, now)}}};
}

Reply onGetAllyMember(HandlerContext& ctx, const json& request) {
    const json* player = ctx.world.findPlayer(ctx.session.userId.value_or(0));
    if (!player) return {.result = result::kNotFound};
    std::int64_t allyId = jsonInt(request.value("ally_id", json()), 0);
    if (allyId == 0) allyId = allyIdOf(*player);
    const json* u = unionOf(ctx.world, allyId);
    if (!u) return {.result = result::kNotFound};
    const std::int64_t rank = jsonInt(request.value("ally_rank", json()), 0);
    json members = json::array();
    for (const auto& [id, other] : membersOf(ctx.world, allyId)) {
        if (rank != 0 && rankOf(*other) != rank) continue;
        json user = other->value("user", json::object());
        if (!user.is_object()) user = json::object();
        user["user_id"] = id;
        json member = {{"user_id", id}, {"ally_rank", rankOf(*other)}, {"user", std::move(user)}};
        if (const json block = other->value("block", json::object()); block.is_object())
            if (const std::int64_t node = jsonInt(block.value("cur_node", json()), 0); node > 0)
                member["cur_node"] = node;
        members.push_back(std::move(member));
    }
    return {
        .fields = {{"list", {{"ally", allyAlly(*u)}, {"activity", jsonInt(u->value("activity", json()), 0)}}},
                   {"member", std::move(members)}}};
}

Reply onAllyBossFight(HandlerContext& ctx, const json& request) {
    json* player = ctx.world.findPlayer(ctx.session.userId.value_or(0));
    if (!player || !ctx.catalogue) return {.result = player ? result::kServerError : result::kNotFound};
    const std::int64_t allyId = allyIdOf(*player);
    json* u = const_cast<json*>(unionOf(ctx.world, allyId));
    if (!u) return {.result = result::kNotFound};
    const std::int64_t slot = jsonInt(request.value("slot", json()), 0);
    const std::int64_t type = zq::unionBossType(slot);
    const auto* row = zq::unionBossOfType(*ctx.catalogue, type);
    if (!row) {
        ctx.log.warn("AllyBossFight: slot {} has no boss row", slot);
        return {.result = result::kNotFound};
    }
    const std::int64_t today = jsonInt(newDayFields(ctx.clock.now())["today_zero"], 0);
    const json day = player->value("ally_boss", json::object());
    const std::int64_t made = day.is_object() && jsonInt(day.value("day", json()), 0) == today
                                  ? jsonInt(day.value("fights", json()), 0)
                                  : 0;
    const std::int64_t allowed =
        kAllyBossFights +
        userPlusOf(*ctx.catalogue, *player, zq::num(zq::UserPlusVip::USER_PLUS_VIP_UNION_BOSS_COUNT));
    if (made >= allowed) return {.result = kAllyBossNoFight};
    std::vector<BossTier> tiers;
    for (const auto& r : ctx.catalogue->t_kd_cfg_boss_reward()) {
        if (r.Type != type) continue;
        json bonuses = json::array();
        const std::int64_t item = zq::num(zq::GiftType::GiftTypeItem);
        if (r.Reward1 > 0) bonuses.push_back({{"cat", item}, {"gid", kGold}, {"num", r.Reward1}});
        if (r.Reward2 > 0) bonuses.push_back({{"cat", item}, {"gid", kUnionCoin}, {"num", r.Reward2}});
        tiers.push_back({.id = r.Id, .target = r.Target, .bonuses = std::move(bonuses)});
    }
    BossFight fight = fightBoss(ctx, *player, request.value("team_heros", json()), row->Npc,
                                FightField::UnionBoss, slot, tiers, "union_" + std::to_string(slot));
    if (fight.refusal != 0) return {.result = fight.refusal};
    (*player)["ally_boss"] = {{"day", today}, {"fights", made + 1}};
    json& tops = (*u)["boss_top"];
    if (!tops.is_object()) tops = json::object();
    json& top = tops[std::to_string(slot)];
    if (!top.is_object() || jsonInt(top.value("score", json()), 0) < fight.damage) {
        const json user = player->value("user", json::object());
        top = {{"score", fight.damage},
               {"user",
                {{"user_id", *ctx.session.userId},
                 {"name", user.is_object() ? user.value("name", std::string()) : std::string()},
                 {"avatar", user.is_object() ? jsonInt(user.value("avatar", json()), 0) : 0},
                 {"usr_lvl", user.is_object() ? jsonInt(user.value("usr_lvl", json()), 0) : 0}}}};
    }
    ctx.world.markDirty();
    return {.fields = {{"slot", slot},
                       {"has_fight", made + 1},
                       {"my_top_score", fight.best},
                       {"top_score", {{"slot", slot}, {"score", top["score"]}, {"user", top["user"]}}},
                       {"drops", {{"reason", 0}, {"details", std::move(fight.details)}}},
                       {"report", std::move(fight.report)}}};
}

}  // namespace standin
