// Unions: invitations, joining by one, and a union's member list.
//
// Rules of this server:
// - The world's unions are "unions" at the world's top: {ally (the base record: ally_id, level, name, flag,
//   avatar, language), declaration, activity}. A player's own union is its "my_ally" {ally_id, ally_rank
//   (1 member, 2 officer, 3 leader), op_time}; a union's members are the players whose my_ally names it.
//   The login sends my_ally as the client reads it: the rank, op_time and the union's base record with its
//   declaration; outside a union only {user_remind {cnt_invite}}, the invitations waiting.
// - A player's invitations are its "ally_invites" ({ally_id, expired}). "ReqUserAllyInviteAction":
//   - action 0 lists those whose expired lies after now and whose union exists, each with the union's
//     detail (its record, declaration, activity and the member counts of ranks 1 to 3);
//   - action 1 accepts the invitation of union target: refused with kNotFound without an unexpired
//     invitation from an existing union, kAllyMember when the player already has a union, kAllyFull when
//     the union holds the Member of its level's row, kAllyRejoinWait within the hour after leaving one. The
//     player joins at rank 1 as joinUnion does (UnionJoinHandlers.cpp) and every invitation it held goes;
//   - action 9 deletes the invitation of union target (none: nothing changes);
//   every reply lists the invitations left, as action 0 does. Other actions: kBadRequest.
// - "ReqGetAllyMember" answers union ally_id (0: the player's own; kNotFound for none or an unknown one):
//   list, its detail record (ally: its record and declaration, activity); member, its members of ally_rank
//   (0: every rank), each its member record (user_id, ally_rank, the user record, power, activity, online_time
//   and the campaign cur_node); no war gods.
// - A union's join conditions are its "qualification" {auto_approve, level, power}, sent with its record.
// - A union also keeps bbs, point (experience toward the next level), funds, manor, its running bosses
//   "bosses" {slot: {boss (the row's Npc), expired}}, the best fight of each slot "boss_top" {slot: {score,
//   user}} and the kill log "boss_log" {slot: [{idx, user_id, score, report}]} (newest last, the last
//   kKillLogKept kept; idx from the union's "next_boss_idx"). A boss runs kBossRunSeconds from its start.
// - The login sends my_ally with the player's ally_point, the union's bbs and the running bosses (each with
//   the player's fights of the day and its max_fight), then "NtfAllyMember" reason 1 with every member.
// - "ReqGetAllyDetail" (kAllyNotMember outside a union): the union's record, bbs and declaration, point,
//   the member counts of ranks 3, 2 and 1, power (the members' summed powers), activity, funds and manor.
// - "ReqAllyBossOpen" {slot}: only slot 2 opens this way (others kBadRequest); refused with
//   kAllyNotMember outside a union, kAllyBossNoRight below rank UnionRangeCfg.BOSS, kAllyBossRunning while
//   the slot runs, kAllyBossLowActivity with less than UnionBossOpenActivityNum activity, which the
//   opening takes. Every logged-in member gets "NtfAllyBoss" with the new record (has_fight 0).
// - "ReqAllyBossFight" {slot, team_heros} fights the union boss of the slot (the boss row of Type 100 +
//   slot; kNotFound without one) for a union member (kAllyNotMember without a union) while the slot runs
//   (kAllyBossNotRunning; slot 1 starts at its first fight, announced by "NtfAllyBoss" to every member,
//   the fighter's before the reply). A player has UnionBossOpenMaxCnt + its
//   user-plus 9762 fights of each slot a UTC day ("ally_boss" {day, fights (both slots), slots {slot:
//   fights}}); more are
//   refused with kAllyBossNoFight. The fight is FightTeam.h's boss fight (no loans): the damage is the
//   defender's summed hp_loss, the player's best kept in its boss_records "union_<slot>", each reached tier
//   (t_kd_cfg_boss_reward of the Type, Target) given once: Reward1 of gold (item 1001) and Reward2 of union
//   coins (item 1033). Each fight joins the kill log, may raise boss_top, and grows the union: activity by
//   kFightActivity up to PointMax of its level, experience by kFightExp, one level up each time it
//   reaches the level's Exp (the rest carried over; Exp 0 is the top). Reply {slot, has_fight (the day's
//   fights of the slot), my_top_score, top_score {slot, score, user}, drops, report}.
// - "ReqAllyBossAction" {action, slot, seqno} for a member (kAllyNotMember): 1 top_score of the slot
//   (absent before its first fight), 2 video: the kill log as [{idx, user, score}], 3 the report of log
//   entry idx seqno (kNotFound for an unknown one); other actions kBadRequest.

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
#include "tools/standin/UnionWorld.h"

namespace standin {
using nlohmann::json;

namespace {

constexpr std::int64_t kAccept = 1, kDelete = 9;
constexpr std::int64_t kGold = 1001, kUnionCoin = 1033;
constexpr std::int64_t kBossRunSeconds = 24 * 3600;
constexpr std::int64_t kOpenedSlot = 2;
constexpr std::int64_t kFightActivity = 20, kFightExp = 100;
constexpr std::size_t kKillLogKept = 200;
constexpr std::uint32_t kAllyBossNoFight = 4802;
constexpr std::uint32_t kAllyBossNotRunning = 4803;
constexpr std::uint32_t kAllyBossNoRight = 4804;
constexpr std::uint32_t kAllyBossLowActivity = 4805;
constexpr std::uint32_t kAllyBossRunning = 4806;

// The union's base record with its declaration, as the client's union records nest them.
json allyAlly(const json& u) {
    json out = {{"ally", u.value("ally", json::object())}, {"declaration", u.value("declaration", json(""))}};
    if (const auto q = u.find("qualification"); q != u.end() && q->is_object()) out["qualification"] = *q;
    return out;
}

json inviteDetail(const World& world, const json& u, std::int64_t allyId) {
    std::array<std::int64_t, 3> counts{};
    for (const auto& [id, player] : membersOf(world, allyId))
        if (const std::int64_t rank = rankOf(*player); rank >= 1 && rank <= 3) ++counts[rank - 1];
    return {{"ally", allyAlly(u)},
            {"activity", jsonInt(u.value("activity", json()), 0)},
            {"members", json(counts)}};
}

}  // namespace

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

namespace {

// The running boss of a slot, or null once it ended or before it started.
const json* runningBoss(const json& u, std::int64_t slot, std::int64_t now) {
    const auto bosses = u.find("bosses");
    if (bosses == u.end() || !bosses->is_object()) return nullptr;
    const auto it = bosses->find(std::to_string(slot));
    if (it == bosses->end() || !it->is_object() || jsonInt(it->value("expired", json()), 0) <= now)
        return nullptr;
    return &*it;
}

std::int64_t today(std::int64_t now) {
    return jsonInt(newDayFields(now)["today_zero"], 0);
}

std::int64_t fightsToday(const json& player, std::int64_t slot, std::int64_t now) {
    const json day = player.value("ally_boss", json::object());
    if (!day.is_object() || jsonInt(day.value("day", json()), 0) != today(now)) return 0;
    const json slots = day.value("slots", json::object());
    return slots.is_object() ? jsonInt(slots.value(std::to_string(slot), json()), 0) : 0;
}

std::int64_t maxFights(HandlerContext& ctx, const json& player) {
    const std::int64_t plus =
        ctx.catalogue
            ? userPlusOf(*ctx.catalogue, player, zq::num(zq::UserPlusVip::USER_PLUS_VIP_UNION_BOSS_COUNT))
            : 0;
    return zq::UnionBossOpenMaxCnt + plus;
}

// The boss record as the player sees it: its own fights of the day and its allowance.
json bossRecord(HandlerContext& ctx, const json& player, std::int64_t slot, const json& boss) {
    return {{"slot", slot},
            {"boss", jsonInt(boss.value("boss", json()), 0)},
            {"expired", jsonInt(boss.value("expired", json()), 0)},
            {"max_fight", maxFights(ctx, player)},
            {"has_fight", fightsToday(player, slot, ctx.clock.now())}};
}

json startBoss(HandlerContext& ctx, json& u, std::int64_t slot) {
    const auto* row = ctx.catalogue ? zq::unionBossOfType(*ctx.catalogue, zq::unionBossType(slot)) : nullptr;
    json& bosses = u["bosses"];
    if (!bosses.is_object()) bosses = json::object();
    bosses[std::to_string(slot)] = {{"boss", row ? row->Npc : 0},
                                    {"expired", ctx.clock.now() + kBossRunSeconds}};
    // A new boss starts a new best and a new log.
    if (u.contains("boss_top") && u["boss_top"].is_object()) u["boss_top"].erase(std::to_string(slot));
    if (u.contains("boss_log") && u["boss_log"].is_object()) u["boss_log"].erase(std::to_string(slot));
    ctx.world.markDirty();
    return bosses[std::to_string(slot)];
}

// A fight grows the union's activity (to its level's PointMax) and experience (levels up at Exp).
void growUnion(HandlerContext& ctx, json& u) {
    json& base = u["ally"];
    std::int64_t level = jsonInt(base.value("level", json()), 1);
    std::int64_t point = jsonInt(u.value("point", json()), 0) + kFightExp;
    std::int64_t activity = jsonInt(u.value("activity", json()), 0) + kFightActivity;
    if (ctx.catalogue) {
        while (const auto* row = ctx.catalogue->get_t_kd_cfg_leag_level_by(level)) {
            if (row->Exp <= 0 || point < row->Exp) break;
            point -= row->Exp;
            ++level;
        }
        if (const auto* row = ctx.catalogue->get_t_kd_cfg_leag_level_by(level); row && row->PointMax > 0)
            activity = std::min(activity, row->PointMax);
    }
    base["level"] = level;
    u["point"] = point;
    u["activity"] = activity;
}


}  // namespace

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

bool unionFull(HandlerContext& ctx, const json& u, std::int64_t allyId) {
    if (!ctx.catalogue) return false;
    const auto* level = ctx.catalogue->get_t_kd_cfg_leag_level_by(
        jsonInt(u.value("ally", json::object()).value("level", json()), 1));
    return level && static_cast<std::int64_t>(membersOf(ctx.world, allyId).size()) >= level->Member;
}

json* mutableUnion(World& world, std::int64_t allyId) {
    return const_cast<json*>(unionOf(world, allyId));
}

json publicUser(std::int64_t id, const json& player) {
    json user = player.value("user", json::object());
    if (!user.is_object()) user = json::object();
    user["user_id"] = id;
    return user;
}

json memberRecord(std::int64_t id, const json& player) {
    json member = {{"user_id", id},
                   {"ally_rank", rankOf(player)},
                   {"user", publicUser(id, player)},
                   {"power", jsonInt(player.value("powers", json()), 0)},
                   {"activity", jsonInt(player.value("my_ally", json::object()).value("activity", json()), 0)},
                   // Absent while the player is online, else the time it left (OnlineStatus.cpp).
                   {"online_time", jsonInt(player.value("online_time", json()), 0)}};
    if (const json block = player.value("block", json::object()); block.is_object())
        if (const std::int64_t node = jsonInt(block.value("cur_node", json()), 0); node > 0)
            member["cur_node"] = node;
    return member;
}

std::int64_t allyIdOf(const json& player) {
    const json ally = player.value("my_ally", json::object());
    return ally.is_object() ? jsonInt(ally.value("ally_id", json()), 0) : 0;
}

void addUnionLoginFields(HandlerContext& ctx, const json& player, Reply& reply) {
    const std::int64_t allyId = allyIdOf(player);
    const json* u = unionOf(ctx.world, allyId);
    if (!u) {
        // Outside a union the record carries only the invitations waiting, so the union entry's dot is
        // right from the start and not only after the next invitation's push.
        const auto invites =
            static_cast<std::int64_t>(liveInvites(ctx.world, player, ctx.clock.now()).size());
        reply.fields["my_ally"] = {{"user_remind", {{"cnt_invite", invites}}}};
        return;
    }
    const json& mine = player["my_ally"];
    json ally = allyAlly(*u);
    ally["bbs"] = u->value("bbs", json(""));
    json bosses = json::array();
    for (std::int64_t slot : {1, 2})
        if (const json* boss = runningBoss(*u, slot, ctx.clock.now()))
            bosses.push_back(bossRecord(ctx, player, slot, *boss));
    reply.fields["my_ally"] = {{"ally_rank", rankOf(player)},
                               {"op_time", jsonInt(mine.value("op_time", json()), 0)},
                               {"ally_point", jsonInt(mine.value("ally_point", json()), 0)},
                               {"ally", std::move(ally)},
                               {"ally_boss", std::move(bosses)}};
    // Those who may approve learn at login how many applications wait.
    if (rankOf(player) >= zq::UnionRangeCfg.APPROVE)
        reply.fields["my_ally"]["ally_remind"] = {{"cnt_apply", pendingApplyCount(*u, ctx.clock.now())}};
    json members = json::array();
    for (const auto& [id, other] : membersOf(ctx.world, allyId)) members.push_back(memberRecord(id, *other));
    reply.after.emplace_back("NtfAllyMember",
                             json{{"reason", 1}, {"member", std::move(members)}, {"ally_mars", allyMarsOf(*u)}});
}

json allyDetail(const World& world, const json& u, std::int64_t allyId) {
    std::array<std::int64_t, 3> counts{};  // leader, officers, members
    std::int64_t power = 0;
    for (const auto& [id, other] : membersOf(world, allyId)) {
        if (const std::int64_t rank = rankOf(*other); rank >= 1 && rank <= 3) ++counts[3 - rank];
        power += jsonInt(other->value("powers", json()), 0);
    }
    json ally = allyAlly(u);
    ally["bbs"] = u.value("bbs", json(""));
    return {{"ally", std::move(ally)},
            {"point", jsonInt(u.value("point", json()), 0)},
            {"members", json(counts)},
            {"power", power},
            {"activity", jsonInt(u.value("activity", json()), 0)},
            {"funds", jsonInt(u.value("funds", json()), 0)},
            {"manor", jsonInt(u.value("manor", json()), 0)}};
}

Reply onGetAllyDetail(HandlerContext& ctx, const json&) {
    const json* player = ctx.world.findPlayer(ctx.session.userId.value_or(0));
    if (!player) return {.result = result::kNotFound};
    const std::int64_t allyId = allyIdOf(*player);
    const json* u = unionOf(ctx.world, allyId);
    if (!u || rankOf(*player) <= 0) return {.result = result::kAllyNotMember};
    return {.fields = {{"detail", allyDetail(ctx.world, *u, allyId)}}};
}

Reply onAllyBossOpen(HandlerContext& ctx, const json& request) {
    json* player = ctx.world.findPlayer(ctx.session.userId.value_or(0));
    if (!player) return {.result = result::kNotFound};
    const std::int64_t slot = jsonInt(request.value("slot", json()), 0);
    if (slot != kOpenedSlot) return {.result = result::kBadRequest};
    const std::int64_t allyId = allyIdOf(*player);
    json* u = mutableUnion(ctx.world, allyId);
    if (!u || rankOf(*player) <= 0) return {.result = result::kAllyNotMember};
    if (rankOf(*player) < zq::UnionRangeCfg.BOSS) return {.result = kAllyBossNoRight};
    if (runningBoss(*u, slot, ctx.clock.now())) return {.result = kAllyBossRunning};
    const std::int64_t activity = jsonInt(u->value("activity", json()), 0);
    if (activity < zq::UnionBossOpenActivityNum) return {.result = kAllyBossLowActivity};
    (*u)["activity"] = activity - zq::UnionBossOpenActivityNum;
    const json boss = startBoss(ctx, *u, slot);
    Reply reply;
    for (const auto& [id, member] : membersOf(ctx.world, allyId))
        reply.routed.push_back({.name = "NtfAllyBoss",
                                .fields = {{"ally_boss", bossRecord(ctx, *member, slot, boss)}},
                                .users = {id}});
    return reply;
}

Reply onAllyBossAction(HandlerContext& ctx, const json& request) {
    const json* player = ctx.world.findPlayer(ctx.session.userId.value_or(0));
    if (!player) return {.result = result::kNotFound};
    const json* u = unionOf(ctx.world, allyIdOf(*player));
    if (!u || rankOf(*player) <= 0) return {.result = result::kAllyNotMember};
    const std::int64_t slot = jsonInt(request.value("slot", json()), 0);
    const std::string key = std::to_string(slot);
    const json tops = u->value("boss_top", json::object());
    const json logs = u->value("boss_log", json::object());
    const json log = logs.is_object() ? logs.value(key, json::array()) : json::array();
    switch (jsonInt(request.value("action", json()), 0)) {
        case 1: {
            if (!tops.is_object() || !tops.contains(key)) return {};
            json top = tops[key];
            top["slot"] = slot;
            return {.fields = {{"top_score", std::move(top)}}};
        }
        case 2: {
            json video = json::array();
            for (const json& entry : log) {
                const std::int64_t id = jsonInt(entry.value("user_id", json()), 0);
                const json* fighter = ctx.world.findPlayer(id);
                video.push_back({{"idx", jsonInt(entry.value("idx", json()), 0)},
                                 {"user", fighter ? publicUser(id, *fighter) : json{{"user_id", id}}},
                                 {"score", jsonInt(entry.value("score", json()), 0)}});
            }
            return {.fields = {{"video", std::move(video)}}};
        }
        case 3: {
            const std::int64_t idx = jsonInt(request.value("seqno", json()), 0);
            for (const json& entry : log)
                if (jsonInt(entry.value("idx", json()), 0) == idx)
                    return {.fields = {{"report", entry.value("report", json::object())}}};
            return {.result = result::kNotFound};
        }
        default:
            return {.result = result::kBadRequest};
    }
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
            if (!canJoinUnionAt(*player, now)) return {.result = result::kAllyRejoinWait};
            if (unionFull(ctx, *u, target)) return {.result = result::kAllyFull};
            Reply reply = {.fields = {{"invite", json::array()}}};
            joinUnion(ctx, reply, ctx.session.userId.value_or(0), target, 1, kMyJoinedAtOnce);
            return reply;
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
        members.push_back(memberRecord(id, *other));
    }
    return {
        .fields = {{"list", {{"ally", allyAlly(*u)}, {"activity", jsonInt(u->value("activity", json()), 0)}}},
                   {"member", std::move(members)}}};
}

static Reply allyBossFightUncounted(HandlerContext& ctx, const json& request) {
    json* player = ctx.world.findPlayer(ctx.session.userId.value_or(0));
    if (!player || !ctx.catalogue) return {.result = player ? result::kServerError : result::kNotFound};
    const std::int64_t allyId = allyIdOf(*player);
    json* u = mutableUnion(ctx.world, allyId);
    if (!u || rankOf(*player) <= 0) return {.result = result::kAllyNotMember};
    const std::int64_t slot = jsonInt(request.value("slot", json()), 0);
    const std::int64_t type = zq::unionBossType(slot);
    const auto* row = zq::unionBossOfType(*ctx.catalogue, type);
    if (!row) {
        ctx.log.warn("AllyBossFight: slot {} has no boss row", slot);
        return {.result = result::kNotFound};
    }
    const std::int64_t now = ctx.clock.now();
    const bool starting = !runningBoss(*u, slot, now);
    if (starting && slot != 1) return {.result = kAllyBossNotRunning};
    const std::int64_t made = fightsToday(*player, slot, now);
    if (made >= maxFights(ctx, *player)) return {.result = kAllyBossNoFight};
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
    // Slot 1 starts with the first fight that counts, so a refused one leaves the world as it was.
    if (starting) startBoss(ctx, *u, slot);
    json day = player->value("ally_boss", json::object());
    if (!day.is_object() || jsonInt(day.value("day", json()), 0) != today(now))
        day = {{"day", today(now)}, {"fights", 0}, {"slots", json::object()}};
    if (!day["slots"].is_object()) day["slots"] = json::object();
    day["slots"][std::to_string(slot)] = made + 1;
    day["fights"] = jsonInt(day.value("fights", json()), 0) + 1;  // both slots together
    (*player)["ally_boss"] = std::move(day);
    json& tops = (*u)["boss_top"];
    if (!tops.is_object()) tops = json::object();
    json& top = tops[std::to_string(slot)];
    const std::int64_t userId = *ctx.session.userId;
    if (!top.is_object() || jsonInt(top.value("score", json()), 0) < fight.damage) {
        const json user = publicUser(userId, *player);
        top = {{"score", fight.damage},
               {"user",
                {{"user_id", userId},
                 {"name", user.value("name", std::string())},
                 {"avatar", jsonInt(user.value("avatar", json()), 0)},
                 {"usr_lvl", jsonInt(user.value("usr_lvl", json()), 0)}}}};
    }
    json& logs = (*u)["boss_log"];
    if (!logs.is_object()) logs = json::object();
    json& log = logs[std::to_string(slot)];
    if (!log.is_array()) log = json::array();
    const std::int64_t idx = jsonInt(u->value("next_boss_idx", json()), 1);
    (*u)["next_boss_idx"] = idx + 1;
    log.push_back({{"idx", idx}, {"user_id", userId}, {"score", fight.damage}, {"report", fight.report}});
    if (log.size() > kKillLogKept) log.erase(log.begin());
    growUnion(ctx, *u);
    ctx.world.markDirty();
    Reply reply{.fields = {{"slot", slot},
                           {"has_fight", made + 1},
                           {"my_top_score", fight.best},
                           {"top_score", {{"slot", slot}, {"score", top["score"]}, {"user", top["user"]}}},
                           {"drops", {{"reason", 0}, {"details", std::move(fight.details)}}},
                           {"report", std::move(fight.report)}}};
    if (starting) {
        // The fighter learns of the new boss before the reply counts its fight; the others after it.
        const json boss = (*u)["bosses"][std::to_string(slot)];
        for (const auto& [id, member] : membersOf(ctx.world, allyId)) {
            json record = {{"ally_boss", bossRecord(ctx, *member, slot, boss)}};
            if (id == userId)
                reply.pushes.emplace_back("NtfAllyBoss", std::move(record));
            else
                reply.routed.push_back({.name = "NtfAllyBoss", .fields = std::move(record), .users = {id}});
        }
    }
    return reply;
}

Reply onAllyBossFight(HandlerContext& ctx, const json& request) {
    Reply reply = allyBossFightUncounted(ctx, request);
    countTask(ctx, reply, task_kind::kUnionBossFight);
    return reply;
}

}  // namespace standin
