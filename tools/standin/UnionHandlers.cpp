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
//   (0: every rank), each its member record (user_id, ally_rank, the user record, power, activity,
//   online_time (none for a player never seen) and the campaign cur_node); no war gods.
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
//   reaches the level's Exp (the rest carried over; Exp 0 is the top); the fighter's own activity grows
//   by kFightActivity. Reply {slot, has_fight (the day's fights of the slot), my_top_score, top_score
//   {slot, score, user}, drops, report}; then every member online, the fighter too, gets "NtfAllyMember"
//   reason 1 with the whole member list.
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
#include "game/core/Formats.h"
#include "tools/standin/ChatHandlers.h"
#include "tools/standin/FightSim.h"
#include "tools/standin/FightTeam.h"
#include "tools/standin/HandlerTypes.h"
#include "tools/standin/HeroHandlers.h"
#include "tools/standin/TasksHandlers.h"
#include "tools/standin/UnionHandlers.h"
#include "tools/standin/UnionWorld.h"
#include "tools/standin/WorldViews.h"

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
    const UnionView view(u);
    json out = {{"ally", view.allyRecord()}, {"declaration", view.declaration()}};
    if (const auto q = u.find("qualification"); q != u.end() && q->is_object()) out["qualification"] = *q;
    return out;
}

json inviteDetail(const World& world, const json& u, std::int64_t allyId) {
    std::array<std::int64_t, 3> counts{};
    for (const auto& [id, player] : membersOf(world, allyId))
        if (const std::int64_t rank = rankOf(*player); rank >= 1 && rank <= 3) ++counts[rank - 1];
    return {{"ally", allyAlly(u)}, {"activity", UnionView(u).activity()}, {"members", json(counts)}};
}

}  // namespace

json liveInvites(const World& world, const json& player, std::int64_t now) {
    json out = json::array();
    for (const UnionInviteView& invite : invitesOf(player)) {
        if (invite.expired <= now) continue;
        if (const json* u = unionOf(world, invite.allyId))
            out.push_back({{"expired", invite.expired}, {"detail", inviteDetail(world, *u, invite.allyId)}});
    }
    return out;
}

bool invitedBy(const json& player, std::int64_t allyId, std::int64_t now) {
    for (const UnionInviteView& invite : invitesOf(player))
        if (invite.allyId == allyId && invite.expired > now) return true;
    return false;
}

namespace {

// The running boss of a slot, or null once it ended or before it started.
std::optional<UnionBossView> runningBoss(const json& u, std::int64_t slot, std::int64_t now) {
    const auto boss = UnionView(u).boss(slot);
    if (!boss || boss->expired <= now) return std::nullopt;
    return boss;
}

std::int64_t today(std::int64_t now) {
    return jsonInt(newDayFields(now)["today_zero"], 0);
}

std::int64_t fightsToday(const json& player, std::int64_t slot, std::int64_t now) {
    const UnionBossDayView day = unionBossDayOf(player);
    return day.day() == today(now) ? day.fightsOn(slot) : 0;
}

std::int64_t maxFights(HandlerContext& ctx, const json& player) {
    const std::int64_t plus =
        ctx.catalogue
            ? userPlusOf(*ctx.catalogue, player, zq::num(zq::UserPlusVip::USER_PLUS_VIP_UNION_BOSS_COUNT))
            : 0;
    return zq::UnionBossOpenMaxCnt + plus;
}

// The boss record as the player sees it: its own fights of the day and its allowance.
json bossRecord(HandlerContext& ctx, const json& player, std::int64_t slot, const UnionBossView& boss) {
    return {{"slot", slot},
            {"boss", boss.boss},
            {"expired", boss.expired},
            {"max_fight", maxFights(ctx, player)},
            {"has_fight", fightsToday(player, slot, ctx.clock.now())}};
}

UnionBossView startBoss(HandlerContext& ctx, json& u, std::int64_t slot) {
    const auto* row = ctx.catalogue ? zq::unionBossOfType(*ctx.catalogue, zq::unionBossType(slot)) : nullptr;
    json& bosses = u["bosses"];
    if (!bosses.is_object()) bosses = json::object();
    const UnionBossView boss{.boss = row ? row->Npc : 0, .expired = ctx.clock.now() + kBossRunSeconds};
    bosses[std::to_string(slot)] = {{"boss", boss.boss}, {"expired", boss.expired}};
    // A new boss starts a new best and a new log.
    if (u.contains("boss_top") && u["boss_top"].is_object()) u["boss_top"].erase(std::to_string(slot));
    if (u.contains("boss_log") && u["boss_log"].is_object()) u["boss_log"].erase(std::to_string(slot));
    ctx.world.markDirty();
    return boss;
}

// A fight grows the union's activity (to its level's PointMax) and experience (levels up at Exp).
void growUnion(HandlerContext& ctx, json& u) {
    const UnionView before(u);
    std::int64_t level = before.level();
    std::int64_t point = before.point() + kFightExp;
    std::int64_t activity = before.activity() + kFightActivity;
    if (ctx.catalogue) {
        while (const auto* row = ctx.catalogue->get_t_kd_cfg_leag_level_by(level)) {
            if (row->Exp <= 0 || point < row->Exp) break;
            point -= row->Exp;
            ++level;
        }
        if (const auto* row = ctx.catalogue->get_t_kd_cfg_leag_level_by(level); row && row->PointMax > 0)
            activity = std::min(activity, row->PointMax);
    }
    u["ally"]["level"] = level;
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
        if (u.is_object() && unionIdOf(u) == allyId) return &u;
    return nullptr;
}

// The members of a union as (user id, player), in user id order.
std::vector<std::pair<std::int64_t, const json*>> membersOf(const World& world, std::int64_t allyId) {
    std::vector<std::pair<std::int64_t, const json*>> out = worldPlayers(world.root());
    std::erase_if(out, [allyId](const auto& p) { return allyIdOf(*p.second) != allyId; });
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

std::int64_t rankOf(const json& player) {
    return membershipOf(player).rank;
}

bool unionFull(HandlerContext& ctx, const json& u, std::int64_t allyId) {
    if (!ctx.catalogue) return false;
    const auto* level = ctx.catalogue->get_t_kd_cfg_leag_level_by(unionLevelOf(u));
    return level && static_cast<std::int64_t>(membersOf(ctx.world, allyId).size()) >= level->Member;
}

json* mutableUnion(World& world, std::int64_t allyId) {
    return const_cast<json*>(unionOf(world, allyId));
}

json publicUser(std::int64_t id, const json& player) {
    json user = userOf(player).record();
    user["user_id"] = id;
    return user;
}

namespace {

// 0 while the player is logged in, else the time it left; none for a player never seen (OnlineStatus.cpp).
void addOnlineTime(json& record, const json& player) {
    if (player.contains("online_time")) record["online_time"] = onlineTimeOf(player);
}

}  // namespace

json memberRecord(std::int64_t id, const json& player, const zq::CfgMgr* catalogue) {
    json member = {{"user_id", id},
                   {"ally_rank", rankOf(player)},
                   {"user", publicUser(id, player)},
                   {"power", playerPower(player, catalogue)},
                   {"activity", membershipOf(player).activity}};
    addOnlineTime(member, player);
    if (const std::int64_t node = currentNodeOf(player).value_or(0); node > 0) member["cur_node"] = node;
    return member;
}

std::int64_t allyIdOf(const json& player) {
    return membershipOf(player).allyId;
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
    const MembershipView mine = membershipOf(player);
    json ally = allyAlly(*u);
    ally["bbs"] = u->value("bbs", json(""));
    json bosses = json::array();
    for (std::int64_t slot : {1, 2})
        if (const auto boss = runningBoss(*u, slot, ctx.clock.now()))
            bosses.push_back(bossRecord(ctx, player, slot, *boss));
    reply.fields["my_ally"] = {{"ally_rank", rankOf(player)},
                               {"op_time", mine.opTime},
                               {"ally_point", mine.allyPoint},
                               {"ally", std::move(ally)},
                               {"ally_boss", std::move(bosses)}};
    // Those who may approve learn at login how many applications wait.
    if (rankOf(player) >= zq::UnionRangeCfg.APPROVE)
        reply.fields["my_ally"]["ally_remind"] = {{"cnt_apply", pendingApplyCount(*u, ctx.clock.now())}};
    json members = json::array();
    for (const auto& [id, other] : membersOf(ctx.world, allyId))
        members.push_back(memberRecord(id, *other, ctx.catalogue));
    reply.after.emplace_back(
        "NtfAllyMember", json{{"reason", 1}, {"member", std::move(members)}, {"ally_mars", allyMarsOf(*u)}});
}

json allyDetail(const World& world, const zq::CfgMgr* catalogue, const json& u, std::int64_t allyId) {
    std::array<std::int64_t, 3> counts{};  // leader, officers, members
    std::int64_t power = 0;
    for (const auto& [id, other] : membersOf(world, allyId)) {
        const std::int64_t rank = rankOf(*other);
        if (rank < 1 || rank > 3) continue;  // out of the union, whatever id it still names
        ++counts[3 - rank];
        power += playerPower(*other, catalogue);
    }
    json ally = allyAlly(u);
    const UnionView view(u);
    ally["bbs"] = view.bbs();
    return {{"ally", std::move(ally)}, {"point", view.point()},       {"members", json(counts)},
            {"power", power},          {"activity", view.activity()}, {"funds", view.funds()},
            {"manor", view.manor()}};
}

Reply onGetAllyDetail(HandlerContext& ctx, const json&) {
    const json* player = ctx.world.findPlayer(ctx.session.userId.value_or(0));
    if (!player) return {.result = result::kNotFound};
    const std::int64_t allyId = allyIdOf(*player);
    const json* u = unionOf(ctx.world, allyId);
    if (!u || rankOf(*player) <= 0) return {.result = result::kAllyNotMember};
    return {.fields = {{"detail", allyDetail(ctx.world, ctx.catalogue, *u, allyId)}}};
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
    const std::int64_t activity = UnionView(*u).activity();
    if (activity < zq::UnionBossOpenActivityNum) return {.result = kAllyBossLowActivity};
    (*u)["activity"] = activity - zq::UnionBossOpenActivityNum;
    const UnionBossView boss = startBoss(ctx, *u, slot);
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
    const std::optional<UnionBossTopView> best = UnionView(*u).bossTop(slot);
    const std::vector<UnionBossLogEntry> log = UnionView(*u).bossLog(slot);
    switch (jsonInt(request.value("action", json()), 0)) {
        case 1: {
            if (!best) return {};
            json top = *best->record;
            top["slot"] = slot;
            return {.fields = {{"top_score", std::move(top)}}};
        }
        case 2: {
            json video = json::array();
            for (const UnionBossLogEntry& entry : log) {
                const json* fighter = ctx.world.findPlayer(entry.userId);
                video.push_back(
                    {{"idx", entry.idx},
                     {"user", fighter ? publicUser(entry.userId, *fighter) : json{{"user_id", entry.userId}}},
                     {"score", entry.score}});
            }
            return {.fields = {{"video", std::move(video)}}};
        }
        case 3: {
            const std::int64_t idx = jsonInt(request.value("seqno", json()), 0);
            for (const UnionBossLogEntry& entry : log)
                if (entry.idx == idx)
                    return {.fields = {{"report", entry.report ? *entry.report : json::object()}}};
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
                                             return i.is_object() && unionInviteOf(i).allyId == target;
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
        members.push_back(memberRecord(id, *other, ctx.catalogue));
    }
    return {.fields = {{"list", {{"ally", allyAlly(*u)}, {"activity", UnionView(*u).activity()}}},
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
    std::optional<UnionBossView> started;
    if (starting) started = startBoss(ctx, *u, slot);
    const UnionBossDayView before = unionBossDayOf(*player);
    json day = player->value("ally_boss", json::object());
    std::int64_t fights = before.fights();
    if (before.day() != today(now)) {
        day = {{"day", today(now)}, {"fights", 0}, {"slots", json::object()}};
        fights = 0;
    }
    if (!day["slots"].is_object()) day["slots"] = json::object();
    day["slots"][std::to_string(slot)] = made + 1;
    day["fights"] = fights + 1;  // both slots together
    (*player)["ally_boss"] = std::move(day);
    const std::optional<UnionBossTopView> best = UnionView(*u).bossTop(slot);
    json& tops = (*u)["boss_top"];
    if (!tops.is_object()) tops = json::object();
    json& top = tops[std::to_string(slot)];
    const std::int64_t userId = *ctx.session.userId;
    if (!best || best->score < fight.damage) {
        const UserView user = userOf(*player);
        top = {{"score", fight.damage},
               {"user",
                {{"user_id", userId},
                 {"name", user.name()},
                 {"avatar", user.avatar()},
                 {"usr_lvl", user.level()}}}};
    }
    json& logs = (*u)["boss_log"];
    if (!logs.is_object()) logs = json::object();
    json& log = logs[std::to_string(slot)];
    if (!log.is_array()) log = json::array();
    const std::int64_t idx = UnionView(*u).nextBossIdx();
    (*u)["next_boss_idx"] = idx + 1;
    log.push_back({{"idx", idx}, {"user_id", userId}, {"score", fight.damage}, {"report", fight.report}});
    if (log.size() > kKillLogKept) log.erase(log.begin());
    growUnion(ctx, *u);
    // The fighter's own share of the union's activity.
    json& membership = (*player)["my_ally"];
    membership["activity"] = membershipOf(*player).activity + kFightActivity;
    ctx.world.markDirty();
    Reply reply{.fields = {{"slot", slot},
                           {"has_fight", made + 1},
                           {"my_top_score", fight.best},
                           {"top_score", {{"slot", slot}, {"score", top["score"]}, {"user", top["user"]}}},
                           {"drops", {{"reason", 0}, {"details", std::move(fight.details)}}},
                           {"report", std::move(fight.report)}}};
    // Every member online (the fighter too, after the reply) hears the member list with the fighter's new
    // activity, on which the union's home fetches the union again.
    json members = json::array();
    std::vector<std::int64_t> listeners;
    for (const auto& [id, other] : membersOf(ctx.world, allyId)) {
        members.push_back(memberRecord(id, *other, ctx.catalogue));
        listeners.push_back(id);
    }
    reply.routed.push_back(
        {.name = "NtfAllyMember",
         .fields = {{"reason", 1}, {"member", std::move(members)}, {"ally_mars", allyMarsOf(*u)}},
         .users = std::move(listeners)});
    if (starting) {
        // The fighter learns of the new boss before the reply counts its fight; the others after it.
        for (const auto& [id, member] : membersOf(ctx.world, allyId)) {
            json record = {{"ally_boss", bossRecord(ctx, *member, slot, *started)}};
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

// ---------------------------------------------------------------------------------------------------------
// Union members: rank changes, kicks, leaving, the handover, war gods, the applications to join and the
// union log.
//
// Rules of this server:
// - Every log write goes through appendAllyLog (at the handler's now): the union's "log" ({seqno, op_time,
// action, user_id,
//   user_name, memo}, seqno from the union's "next_log_seqno", counting from 1). Actions: 1 created (memo
//   the union's name), 2 joined, 3 left, 4 kicked, 5 rank changed (memo "old,new"), 6 made leader (memo
//   "giver id,giver name").
// - "ReqGetAllyLog" {seqno, count}: a member's union's entries older than seqno (0: the newest), newest
//   first, at most count; count outside 1 to 100 is refused with kBadRequest.
// - "ReqAllyMemberAction" {action, target, ally_rank} for a member (kAllyNotMember), by the asker's rank
//   (UnionRangeCfg; kAllyNoRight when it falls short), target in the asker's union (kNotFound otherwise):
//   1 sets target's rank to ally_rank 1 or 2 (kBadRequest else): rank UPJOB or more, above the target's old
//     and new rank; a new officer beyond the level row's Official is refused with kAllyOfficerFull;
//   2 kicks target: rank KICK or more, above the target;
//   3 leaves (target ignored): anyone but the leader (kAllyNoRight); the player's my_ally keeps
//     "rejoin_after" = now + kUnionRejoinWaitSeconds, which a join handler tests (canJoinUnionAt);
//   4 hands the leadership to target: the leader alone; the leader becomes a member;
//   5 makes target a war god: rank MAR or more; target past the mercenary unlock node (its block cur_node
//     above Unlock of the FuncType_Mercenary button row, else kAllyMarLocked), not one already
//     (kBadRequest), no slot waiting (expired after now: kAllyMarWaiting) and a free slot of
//     3 + (level - 1) / 2 (kAllyMarFull);
//   6 takes the title back: rank MAR or more, target a war god (kNotFound); its slot empties and waits
//     kMarWaitSeconds before the next appointment.
//   The war-god slots are the union's "ally_mars" [{slot, user_id, expired}] with "war_gods" (their user
//   ids) kept beside for the loan handlers. A kicked member or one who leaves gives up its slot.
//   The reply is {action, target, ally_rank}; members online get "NtfAllyMember" (3 kicked, 4 left,
//   5 promoted, 6 demoted, 7 handover with the new leader first, 8 war gods with the changed slots), the
//   member "NtfMyAlly" with its new rank (reason 2 promoted, 3 demoted or left, 4 kicked, 2 for a new
//   leader, 3 for the former one), and the log its entry (1 and 4 log kind 5 and 6; 5 and 6 log nothing).
// - "ReqAllyAllyApplyAction" {action, target} for a member (kAllyNotMember): 0 lists the union's pending
//   applications ("applies" [{user_id, expired}], those expired after now) as apply [{user, power,
//   online_time, expired}]; 1 approves target's: rank APPROVE or more (kAllyNoRight), a pending
//   application (kNotFound), room under the level row's Member (kAllyFull), the applicant outside a union
//   (kAllyMember; the application goes): the applicant joins at rank 1, members online get "NtfAllyMember"
//   2 with its record, the applicant "NtfMyAlly" 1, the log a join; 2 refuses target's (kNotFound
//   without one). The reply is {action, apply} with the applications left. After 1 and 2 the officers
//   online (rank APPROVE or more) get "NtfAllyAllyRemind" with the count left.

namespace {

constexpr std::uint32_t kAllyOfficerFull = 6305;
constexpr std::uint32_t kAllyMarLocked = 6306;
constexpr std::uint32_t kAllyMarWaiting = 6307;
constexpr std::uint32_t kAllyMarFull = 6308;
constexpr std::int64_t kMarWaitSeconds = 3600;
constexpr std::int64_t kMaxLogCount = 100;

enum Log : std::int64_t {
    kLogCreated = 1,
    kLogJoined = 2,
    kLogLeft = 3,
    kLogKicked = 4,
    kLogRank = 5,
    kLogLeader = 6
};
enum MemberNtfReason : std::int64_t {
    kNtfJoined = 2,
    kNtfKicked = 3,
    kNtfLeft = 4,
    kNtfPromoted = 5,
    kNtfDemoted = 6,
    kNtfLeader = 7,
    kNtfMars = 8
};
enum MyAlly : std::int64_t { kMyJoined = 1, kMyPromoted = 2, kMyDemoted = 3, kMyKicked = 4 };

std::string nameOf(const json& player) {
    return userOf(player).name();
}

std::vector<std::int64_t> unionMemberIds(const World& world, std::int64_t allyId) {
    std::vector<std::int64_t> ids;
    for (const auto& [id, p] : membersOf(world, allyId)) ids.push_back(id);
    return ids;
}

void toMembers(Reply& reply, const World& world, std::int64_t allyId, std::string name, json fields) {
    reply.routed.push_back(
        {.name = std::move(name), .fields = std::move(fields), .users = unionMemberIds(world, allyId)});
}

json myAllyBrief(const json& u, std::int64_t allyId, std::int64_t rank, std::int64_t opTime) {
    const UnionView view(u);
    return {{"ally_id", rank > 0 ? allyId : 0},
            {"flag", view.flag()},
            {"name", view.name()},
            {"ally_rank", rank},
            {"op_time", opTime}};
}

void toPlayer(Reply& reply, std::int64_t userId, std::int64_t reason, json brief) {
    reply.routed.push_back({.name = "NtfMyAlly",
                            .fields = {{"reason", reason}, {"my_ally", std::move(brief)}},
                            .users = {userId}});
}

void setRank(json& player, std::int64_t rank) {
    player["my_ally"]["ally_rank"] = rank;
}

// The player is out of its union: its rank 0, its time of leaving, and when it may join again.
void leaveUnion(json& player, std::int64_t now, std::int64_t rejoinAfter) {
    json ally = {{"ally_id", 0}, {"ally_rank", 0}, {"op_time", now}};
    if (rejoinAfter > 0) ally["rejoin_after"] = rejoinAfter;
    player["my_ally"] = std::move(ally);
}

// ---- War gods -------------------------------------------------------------------------------------------

json& marSlots(json& u) {
    json& mars = u["ally_mars"];
    if (!mars.is_array()) mars = allyMarsOf(u);
    return mars;
}

void syncWarGods(json& u) {
    json ids = json::array();
    for (const json& s : marSlots(u))
        if (const std::int64_t id = warGodSlotOf(s).userId; id > 0) ids.push_back(id);
    u["war_gods"] = std::move(ids);
}

json* slotOf(json& u, std::int64_t userId) {
    for (json& s : marSlots(u))
        if (warGodSlotOf(s).userId == userId) return &s;
    return nullptr;
}

// Empties the player's slot (waiting `wait` seconds); the changed slot, or null when it held none.
json releaseSlot(json& u, std::int64_t userId, std::int64_t now, std::int64_t wait) {
    json* s = slotOf(u, userId);
    if (!s) return nullptr;
    (*s)["user_id"] = 0;
    (*s)["expired"] = wait > 0 ? now + wait : 0;
    syncWarGods(u);
    return *s;
}

std::uint32_t appointMar(HandlerContext& ctx, json& u, const json& target, std::int64_t targetId,
                         json& changed) {
    const std::int64_t now = ctx.clock.now();
    if (ctx.catalogue)
        if (const auto* row =
                ctx.catalogue->get_t_kd_cfg_button_unlock_by(zq::num(zq::FuncType::FuncType_Mercenary)))
            if (row->Unlock > 0 && currentNodeOf(target).value_or(0) <= row->Unlock) return kAllyMarLocked;
    if (slotOf(u, targetId)) return result::kBadRequest;
    json& mars = marSlots(u);
    json* free = nullptr;
    std::int64_t held = 0;
    for (json& s : mars) {
        const WarGodSlotView slot = warGodSlotOf(s);
        if (slot.expired > now) return kAllyMarWaiting;
        if (slot.userId > 0)
            ++held;
        else if (!free)
            free = &s;
    }
    const std::int64_t slots = 3 + (unionLevelOf(u) - 1) / 2;
    if (held >= slots) return kAllyMarFull;
    if (!free) {
        mars.push_back(
            {{"slot", static_cast<std::int64_t>(mars.size()) + 1}, {"user_id", 0}, {"expired", 0}});
        free = &mars.back();
    }
    (*free)["user_id"] = targetId;
    (*free)["expired"] = 0;
    changed = *free;
    syncWarGods(u);
    return result::kOk;
}

// ---- Applications ---------------------------------------------------------------------------------------

json& appliesOf(json& u) {
    json& a = u["applies"];
    if (!a.is_array()) a = json::array();
    return a;
}

std::vector<UnionApplyView> liveApplies(const json& u, std::int64_t now) {
    std::vector<UnionApplyView> out;
    for (const UnionApplyView& a : UnionView(u).applies())
        if (a.expired > now) out.push_back(a);
    return out;
}

json applyList(World& world, const zq::CfgMgr* catalogue, const json& u, std::int64_t now) {
    json out = json::array();
    for (const UnionApplyView& a : liveApplies(u, now)) {
        const json* p = world.findPlayer(a.userId);
        if (!p) continue;
        json record = {{"user", publicUser(a.userId, *p)},
                       {"power", playerPower(*p, catalogue)},
                       {"expired", a.expired}};
        addOnlineTime(record, *p);
        out.push_back(std::move(record));
    }
    return out;
}

bool dropApply(json& u, std::int64_t userId) {
    json& applies = appliesOf(u);
    const auto before = applies.size();
    applies.erase(std::remove_if(applies.begin(), applies.end(),
                                 [userId](const json& a) { return unionApplyOf(a).userId == userId; }),
                  applies.end());
    return applies.size() != before;
}

void remindOfficers(Reply& reply, const World& world, std::int64_t allyId, const json& u, std::int64_t now) {
    std::vector<std::int64_t> officers;
    for (const auto& [id, p] : membersOf(world, allyId))
        if (rankOf(*p) >= zq::UnionRangeCfg.APPROVE) officers.push_back(id);
    reply.routed.push_back({.name = "NtfAllyAllyRemind",
                            .fields = {{"ally_remind", {{"cnt_apply", pendingApplyCount(u, now)}}}},
                            .users = std::move(officers)});
}

}  // namespace

void remindUnionOfficers(Reply& reply, const World& world, std::int64_t allyId, const json& u,
                         std::int64_t now) {
    remindOfficers(reply, world, allyId, u, now);
}

bool dropUnionApply(json& u, std::int64_t userId) {
    return dropApply(u, userId);
}

std::int64_t pendingApplyCount(const json& u, std::int64_t now) {
    return static_cast<std::int64_t>(liveApplies(u, now).size());
}

json allyMarsOf(const json& u) {
    if (const auto it = u.find("ally_mars"); it != u.end() && it->is_array()) return *it;
    // A union seeded with war_gods alone takes them as its first slots.
    json mars = json::array();
    std::int64_t slot = 1;
    for (const std::int64_t id : UnionView(u).warGods())
        mars.push_back({{"slot", slot++}, {"user_id", id}, {"expired", 0}});
    return mars;
}

void appendAllyLog(World& world, std::int64_t allyId, std::int64_t action, std::int64_t userId,
                   const std::string& name, const std::string& memo, std::int64_t now) {
    json* u = mutableUnion(world, allyId);
    if (!u) return;
    const std::int64_t seqno = UnionView(*u).nextLogSeqno();
    (*u)["next_log_seqno"] = seqno + 1;
    json& log = (*u)["log"];
    if (!log.is_array()) log = json::array();
    log.push_back({{"seqno", seqno},
                   {"op_time", now},
                   {"action", action},
                   {"user_id", userId},
                   {"user_name", name},
                   {"memo", memo}});
    world.markDirty();
}

void joinUnion(HandlerContext& ctx, Reply& reply, std::int64_t userId, std::int64_t allyId, std::int64_t rank,
               std::int64_t reason) {
    json* player = ctx.world.findPlayer(userId);
    json* u = mutableUnion(ctx.world, allyId);
    if (!player || !u) return;
    const std::int64_t now = ctx.clock.now();
    (*player)["my_ally"] = {{"ally_id", allyId}, {"ally_rank", rank}, {"op_time", now}};
    // In one union at a time: the invitations and applications held elsewhere go with the join.
    (*player)["ally_invites"] = json::array();
    if (auto unions = ctx.world.root().find("unions"); unions != ctx.world.root().end() && unions->is_array())
        for (json& other : *unions)
            if (other.is_object()) dropApply(other, userId);
    toMembers(
        reply, ctx.world, allyId, "NtfAllyMember",
        {{"reason", kNtfJoined}, {"member", json::array({memberRecord(userId, *player, ctx.catalogue)})}});
    toPlayer(reply, userId, reason, myAllyBrief(*u, allyId, rank, now));
    if (rank >= 3)
        appendAllyLog(ctx.world, allyId, kLogCreated, userId, nameOf(*player), unionNameOf(*u), now);
    else
        appendAllyLog(ctx.world, allyId, kLogJoined, userId, nameOf(*player), "", now);
    ctx.world.markDirty();
}

bool canJoinUnionAt(const json& player, std::int64_t now) {
    return membershipOf(player).rejoinAfter <= now;
}

Reply onGetAllyLog(HandlerContext& ctx, const json& request) {
    const json* player = ctx.world.findPlayer(ctx.session.userId.value_or(0));
    if (!player) return {.result = result::kNotFound};
    const json* u = unionOf(ctx.world, allyIdOf(*player));
    if (!u || rankOf(*player) <= 0) return {.result = result::kAllyNotMember};
    const std::int64_t count = jsonInt(request.value("count", json()), 0);
    if (count < 1 || count > kMaxLogCount) return {.result = result::kBadRequest};
    const std::int64_t seqno = jsonInt(request.value("seqno", json()), 0);
    std::vector<UnionLogEntry> older = UnionView(*u).log();
    std::erase_if(older, [seqno](const UnionLogEntry& e) { return seqno != 0 && e.seqno >= seqno; });
    std::sort(older.begin(), older.end(),
              [](const UnionLogEntry& a, const UnionLogEntry& b) { return a.seqno > b.seqno; });
    if (static_cast<std::int64_t>(older.size()) > count) older.resize(static_cast<size_t>(count));
    json out = json::array();
    for (const UnionLogEntry& e : older) out.push_back(*e.record);
    return {.fields = {{"log", std::move(out)}}};
}

Reply onAllyMemberAction(HandlerContext& ctx, const json& request) {
    const std::int64_t me = ctx.session.userId.value_or(0);
    json* player = ctx.world.findPlayer(me);
    if (!player) return {.result = result::kNotFound};
    const std::int64_t allyId = allyIdOf(*player);
    json* u = mutableUnion(ctx.world, allyId);
    const std::int64_t myRank = rankOf(*player);
    if (!u || myRank <= 0) return {.result = result::kAllyNotMember};
    const std::int64_t action = jsonInt(request.value("action", json()), 0);
    std::int64_t targetId = action == 3 ? me : jsonInt(request.value("target", json()), 0);
    json* target = ctx.world.findPlayer(targetId);
    if (!target || allyIdOf(*target) != allyId || rankOf(*target) <= 0) return {.result = result::kNotFound};
    const std::int64_t old = rankOf(*target);
    const std::int64_t now = ctx.clock.now();
    const std::string targetName = nameOf(*target);
    Reply reply;
    std::int64_t newRank = old;
    switch (action) {
        case 1: {
            newRank = jsonInt(request.value("ally_rank", json()), 0);
            if (newRank < 1 || newRank > 2 || targetId == me) return {.result = result::kBadRequest};
            if (myRank < zq::UnionRangeCfg.UPJOB || myRank <= old || myRank <= newRank)
                return {.result = result::kAllyNoRight};
            if (newRank == old) break;
            if (newRank == 2 && ctx.catalogue)
                if (const auto* row = ctx.catalogue->get_t_kd_cfg_leag_level_by(unionLevelOf(*u))) {
                    std::int64_t officers = 0;
                    for (const auto& [id, p] : membersOf(ctx.world, allyId)) officers += rankOf(*p) == 2;
                    if (officers >= row->Official) return {.result = kAllyOfficerFull};
                }
            setRank(*target, newRank);
            const bool up = newRank > old;
            toMembers(reply, ctx.world, allyId, "NtfAllyMember",
                      {{"reason", up ? kNtfPromoted : kNtfDemoted},
                       {"member", json::array({{{"user_id", targetId}, {"ally_rank", newRank}}})}});
            toPlayer(reply, targetId, up ? kMyPromoted : kMyDemoted,
                     myAllyBrief(*u, allyId, newRank, membershipOf(*target).opTime));
            appendAllyLog(ctx.world, allyId, kLogRank, targetId, targetName,
                          std::to_string(old) + "," + std::to_string(newRank), now);
            sendUnionMail(ctx.world, reply, targetId, now, up ? 1 : 2, json::array({newRank}), json::array());
            break;
        }
        case 2:
        case 3: {
            const bool kick = action == 2;
            if (kick && (targetId == me || myRank < zq::UnionRangeCfg.KICK || myRank <= old))
                return {.result = targetId == me ? result::kBadRequest : result::kAllyNoRight};
            if (!kick && myRank >= 3) return {.result = result::kAllyNoRight};
            newRank = 0;
            const json slot = releaseSlot(*u, targetId, now, 0);
            leaveUnion(*target, now, kick ? 0 : now + kUnionRejoinWaitSeconds);
            toMembers(reply, ctx.world, allyId, "NtfAllyMember",
                      {{"reason", kick ? kNtfKicked : kNtfLeft},
                       {"member", json::array({{{"user_id", targetId}}})}});
            if (!slot.is_null())
                toMembers(reply, ctx.world, allyId, "NtfAllyMember",
                          {{"reason", kNtfMars}, {"ally_mars", json::array({slot})}});
            toPlayer(reply, targetId, kick ? kMyKicked : kMyDemoted, myAllyBrief(*u, allyId, 0, now));
            appendAllyLog(ctx.world, allyId, kick ? kLogKicked : kLogLeft, targetId, targetName, "", now);
            if (kick)
                sendUnionMail(ctx.world, reply, targetId, now, 4, json::array(),
                              json::array({unionNameOf(*u)}));
            break;
        }
        case 4: {
            if (myRank < zq::UnionRangeCfg.LEADER || myRank < 3) return {.result = result::kAllyNoRight};
            if (targetId == me) return {.result = result::kBadRequest};
            setRank(*target, 3);
            setRank(*player, 1);
            newRank = 0;
            toMembers(reply, ctx.world, allyId, "NtfAllyMember",
                      {{"reason", kNtfLeader},
                       {"member", json::array({{{"user_id", targetId}, {"ally_rank", 3}},
                                               {{"user_id", me}, {"ally_rank", 1}}})}});
            toPlayer(reply, targetId, kMyPromoted, myAllyBrief(*u, allyId, 3, membershipOf(*target).opTime));
            toPlayer(reply, me, kMyDemoted, myAllyBrief(*u, allyId, 1, membershipOf(*player).opTime));
            appendAllyLog(ctx.world, allyId, kLogLeader, targetId, targetName,
                          std::to_string(me) + "," + nameOf(*player), now);
            for (const auto& [id, p] : membersOf(ctx.world, allyId))
                sendUnionMail(ctx.world, reply, id, now, 6, json::array(),
                              json::array({unionNameOf(*u), nameOf(*player), targetName}));
            break;
        }
        case 5:
        case 6: {
            if (myRank < zq::UnionRangeCfg.MAR) return {.result = result::kAllyNoRight};
            json changed;
            if (action == 5) {
                if (const std::uint32_t refusal = appointMar(ctx, *u, *target, targetId, changed);
                    refusal != result::kOk)
                    return {.result = refusal};
            } else {
                changed = releaseSlot(*u, targetId, now, kMarWaitSeconds);
                if (changed.is_null()) return {.result = result::kNotFound};
            }
            newRank = 0;
            toMembers(reply, ctx.world, allyId, "NtfAllyMember",
                      {{"reason", kNtfMars}, {"ally_mars", json::array({changed})}});
            break;
        }
        default:
            return {.result = result::kBadRequest};
    }
    ctx.world.markDirty();
    reply.fields = {{"action", action}, {"target", targetId}, {"ally_rank", newRank}};
    return reply;
}

Reply onAllyAllyApplyAction(HandlerContext& ctx, const json& request) {
    json* player = ctx.world.findPlayer(ctx.session.userId.value_or(0));
    if (!player) return {.result = result::kNotFound};
    const std::int64_t allyId = allyIdOf(*player);
    json* u = mutableUnion(ctx.world, allyId);
    if (!u || rankOf(*player) <= 0) return {.result = result::kAllyNotMember};
    const std::int64_t action = jsonInt(request.value("action", json()), 0);
    const std::int64_t target = jsonInt(request.value("target", json()), 0);
    const std::int64_t now = ctx.clock.now();
    Reply reply;
    if (action == 1 || action == 2) {
        if (rankOf(*player) < zq::UnionRangeCfg.APPROVE) return {.result = result::kAllyNoRight};
        const auto live = liveApplies(*u, now);
        const bool pending = std::any_of(live.begin(), live.end(),
                                         [target](const UnionApplyView& a) { return a.userId == target; });
        json* applicant = ctx.world.findPlayer(target);
        if (!pending || !applicant) return {.result = result::kNotFound};
        if (action == 1) {
            if (rankOf(*applicant) > 0) {
                dropApply(*u, target);
                ctx.world.markDirty();
                return {.result = result::kAllyMember};
            }
            if (unionFull(ctx, *u, allyId)) return {.result = result::kAllyFull};
            joinUnion(ctx, reply, target, allyId, 1, kMyJoined);
        }
        dropApply(*u, target);
        ctx.world.markDirty();
        remindOfficers(reply, ctx.world, allyId, *u, now);
    } else if (action != 0) {
        return {.result = result::kBadRequest};
    }
    reply.fields = {{"action", action}, {"apply", applyList(ctx.world, ctx.catalogue, *u, now)}};
    return reply;
}

// ---------------------------------------------------------------------------------------------------------
// Union settings and dissolving.
//
// Rules of this server:
// - "ReqSetAllyInfo" {language, avatar, bbs, declaration, qualification} for a member (kAllyNotMember
//   outside a union). Each field present is tested against its own rank gate of UnionRangeCfg (kAllyNoRight
//   when short): language LEADER, avatar FLAG, bbs BBSIN, declaration BBSOUT, qualification APPROVE. The
//   values: a badge from 1 to UnionFlagLimit, a language of the language panel (0, 1, 20, 21), a notice and
//   a declaration of valid UTF-8 at most kTextWidth wide (ASCII 1, any other character 2), conditions with
//   a level from 0 to 200 and a power of 0 or more; anything else is kBadRequest. Nothing changes unless
//   every given field passes. The reply carries the changed fields other than the conditions (its message
//   has none); the conditions reach clients with the union's record (login, detail, member lists).
//   Badge and language live in the union's base record "ally", notice "bbs", declaration "declaration" and
//   conditions "qualification" at the union's top.
// - "ReqAllyDismiss" by the leader (kAllyNotMember outside a union, kAllyNoRight for anyone else): the union
//   leaves the world; every member, the leader too, is out of it with the hour's wait before joining again
//   (my_ally's "rejoin_after", as after leaving) and gets "NtfMyAlly" 4 with rank 0. The union's pending
//   applications and the invitations it sent go with it (they name a union that no longer exists).

namespace {

constexpr std::int64_t kTextWidth = 201;
constexpr std::int64_t kMaxLevel = 200;
constexpr std::int64_t kDismissed = 4;
constexpr std::array<std::int64_t, 4> kLanguages = {0, 1, 20, 21};

bool goodWideText(const json& v) {
    if (!v.is_string()) return false;
    const std::string& s = v.get_ref<const std::string&>();
    return utf8Chars(s) >= 0 && zq::getStringLen(s) <= kTextWidth;
}

bool wholeIn(const json& v, std::int64_t lo, std::int64_t hi) {
    return v.is_number_integer() && v.get<std::int64_t>() >= lo && v.get<std::int64_t>() <= hi;
}

bool goodConditions(const json& q) {
    if (!q.is_object()) return false;
    if (q.contains("auto_approve") && !q["auto_approve"].is_boolean()) return false;
    if (!wholeIn(q.value("level", json(0)), 0, kMaxLevel)) return false;
    const json power = q.value("power", json(0));
    return power.is_number_integer() && power.get<std::int64_t>() >= 0;
}

}  // namespace

Reply onSetAllyInfo(HandlerContext& ctx, const json& request) {
    const json* player = ctx.world.findPlayer(ctx.session.userId.value_or(0));
    if (!player) return {.result = result::kNotFound};
    const std::int64_t allyId = allyIdOf(*player);
    json* u = mutableUnion(ctx.world, allyId);
    const std::int64_t rank = rankOf(*player);
    if (!u || rank <= 0) return {.result = result::kAllyNotMember};
    struct Field {
        const char* name;
        int gate;
        bool (*valid)(const json&);
    };
    static constexpr Field kFields[] = {
        {"language", zq::UnionRangeCfg.LEADER,
         [](const json& v) {
             return v.is_number_integer() && std::find(kLanguages.begin(), kLanguages.end(),
                                                       v.get<std::int64_t>()) != kLanguages.end();
         }},
        {"avatar", zq::UnionRangeCfg.FLAG, [](const json& v) { return wholeIn(v, 1, zq::UnionFlagLimit); }},
        {"bbs", zq::UnionRangeCfg.BBSIN, &goodWideText},
        {"declaration", zq::UnionRangeCfg.BBSOUT, &goodWideText},
        {"qualification", zq::UnionRangeCfg.APPROVE, &goodConditions},
    };
    bool any = false;
    for (const Field& f : kFields) {
        const auto v = request.find(f.name);
        if (v == request.end() || v->is_null()) continue;
        if (rank < f.gate) return {.result = result::kAllyNoRight};
        if (!f.valid(*v)) return {.result = result::kBadRequest};
        any = true;
    }
    if (!any) return {.result = result::kBadRequest};
    Reply reply;
    for (const Field& f : kFields) {
        const auto v = request.find(f.name);
        if (v == request.end() || v->is_null()) continue;
        const std::string name = f.name;
        if (name == "language" || name == "avatar") {
            (*u)["ally"][name] = *v;
        } else if (name == "qualification") {
            (*u)[name] = {{"auto_approve", v->value("auto_approve", false)},
                          {"level", jsonInt(v->value("level", json(0)), 0)},
                          {"power", jsonInt(v->value("power", json(0)), 0)}};
            continue;
        } else {
            (*u)[name] = *v;
        }
        reply.fields[name] = *v;
    }
    ctx.world.markDirty();
    return reply;
}

Reply onAllyDismiss(HandlerContext& ctx, const json&) {
    const std::int64_t me = ctx.session.userId.value_or(0);
    const json* player = ctx.world.findPlayer(me);
    if (!player) return {.result = result::kNotFound};
    const std::int64_t allyId = allyIdOf(*player);
    const json* u = unionOf(ctx.world, allyId);
    if (!u || rankOf(*player) <= 0) return {.result = result::kAllyNotMember};
    if (rankOf(*player) < zq::UnionRangeCfg.LEADER) return {.result = result::kAllyNoRight};
    const UnionView base(*u);
    const std::int64_t now = ctx.clock.now();
    Reply reply;
    std::vector<std::int64_t> members;
    for (const auto& [id, p] : membersOf(ctx.world, allyId)) members.push_back(id);
    for (const std::int64_t id : members) {
        json* m = ctx.world.findPlayer(id);
        if (!m) continue;
        (*m)["my_ally"] = {{"ally_id", 0},
                           {"ally_rank", 0},
                           {"op_time", now},
                           {"rejoin_after", now + kUnionRejoinWaitSeconds}};
        if (id != me) sendUnionMail(ctx.world, reply, id, now, 5, json::array(), json::array({base.name()}));
        reply.routed.push_back({.name = "NtfMyAlly",
                                .fields = {{"reason", kDismissed},
                                           {"my_ally",
                                            {{"ally_id", 0},
                                             {"flag", base.flag()},
                                             {"name", base.name()},
                                             {"ally_rank", 0},
                                             {"op_time", now}}}},
                                .users = {id}});
    }
    // Invitations of the union go with it.
    if (auto players = ctx.world.root().find("players");
        players != ctx.world.root().end() && players->is_object())
        for (auto& [key, p] : players->items()) {
            auto invites = p.find("ally_invites");
            if (invites == p.end() || !invites->is_array()) continue;
            invites->erase(
                std::remove_if(invites->begin(), invites->end(),
                               [allyId](const json& i) { return unionInviteOf(i).allyId == allyId; }),
                invites->end());
        }
    json& unions = ctx.world.root()["unions"];
    if (unions.is_array())
        unions.erase(
            std::remove_if(unions.begin(), unions.end(),
                           [allyId](const json& x) { return x.is_object() && unionIdOf(x) == allyId; }),
            unions.end());
    ctx.world.markDirty();
    return reply;
}

void registerUnionHandlers(HandlerTable& table) {
    table.push_back({.request = "ReqGetAllyDetail", .needsLogin = true, .handler = &onGetAllyDetail});
    table.push_back({.request = "ReqGetAllyMember", .needsLogin = true, .handler = &onGetAllyMember});
    table.push_back({.request = "ReqGetAllyLog", .needsLogin = true, .handler = &onGetAllyLog});
    table.push_back({.request = "ReqAllyMemberAction", .needsLogin = true, .handler = &onAllyMemberAction});
    table.push_back(
        {.request = "ReqAllyAllyApplyAction", .needsLogin = true, .handler = &onAllyAllyApplyAction});
    table.push_back({.request = "ReqSetAllyInfo", .needsLogin = true, .handler = &onSetAllyInfo});
    table.push_back({.request = "ReqAllyDismiss", .needsLogin = true, .handler = &onAllyDismiss});
    table.push_back(
        {.request = "ReqUserAllyInviteAction", .needsLogin = true, .handler = &onUserAllyInviteAction});
    table.push_back({.request = "ReqAllyBossFight", .needsLogin = true, .handler = &onAllyBossFight});
    table.push_back({.request = "ReqAllyBossOpen", .needsLogin = true, .handler = &onAllyBossOpen});
    table.push_back({.request = "ReqAllyBossAction", .needsLogin = true, .handler = &onAllyBossAction});
}

}  // namespace standin
