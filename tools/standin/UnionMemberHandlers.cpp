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

#include <algorithm>

#include "game/config/CfgMgr.h"
#include "game/core/Define.h"
#include "tools/standin/Handlers.h"
#include "tools/standin/UnionWorld.h"

namespace standin {
using nlohmann::json;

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
    const json user = player.value("user", json::object());
    return user.is_object() ? user.value("name", std::string()) : std::string();
}

std::int64_t unionLevelOf(const json& u) {
    return jsonInt(u.value("ally", json::object()).value("level", json()), 1);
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
    const json base = u.value("ally", json::object());
    return {{"ally_id", rank > 0 ? allyId : 0},
            {"flag", base.value("flag", std::string())},
            {"name", base.value("name", std::string())},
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
        if (const std::int64_t id = jsonInt(s.value("user_id", json()), 0); id > 0) ids.push_back(id);
    u["war_gods"] = std::move(ids);
}

json* slotOf(json& u, std::int64_t userId) {
    for (json& s : marSlots(u))
        if (jsonInt(s.value("user_id", json()), 0) == userId) return &s;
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
            if (row->Unlock > 0 &&
                jsonInt(target.value("block", json::object()).value("cur_node", json()), 0) <= row->Unlock)
                return kAllyMarLocked;
    if (slotOf(u, targetId)) return result::kBadRequest;
    json& mars = marSlots(u);
    json* free = nullptr;
    std::int64_t held = 0;
    for (json& s : mars) {
        if (jsonInt(s.value("expired", json()), 0) > now) return kAllyMarWaiting;
        if (jsonInt(s.value("user_id", json()), 0) > 0)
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

std::vector<json> liveApplies(const json& u, std::int64_t now) {
    std::vector<json> out;
    for (const json& a : u.value("applies", json::array()))
        if (a.is_object() && jsonInt(a.value("expired", json()), 0) > now) out.push_back(a);
    return out;
}

json applyList(World& world, const json& u, std::int64_t now) {
    json out = json::array();
    for (const json& a : liveApplies(u, now)) {
        const std::int64_t id = jsonInt(a.value("user_id", json()), 0);
        const json* p = world.findPlayer(id);
        if (!p) continue;
        out.push_back({{"user", publicUser(id, *p)},
                       {"power", jsonInt(p->value("powers", json()), 0)},
                       {"online_time", 0},
                       {"expired", jsonInt(a["expired"], 0)}});
    }
    return out;
}

bool dropApply(json& u, std::int64_t userId) {
    json& applies = appliesOf(u);
    const auto before = applies.size();
    applies.erase(
        std::remove_if(applies.begin(), applies.end(),
                       [userId](const json& a) { return jsonInt(a.value("user_id", json()), 0) == userId; }),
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
    for (const json& id : u.value("war_gods", json::array()))
        mars.push_back({{"slot", slot++}, {"user_id", jsonInt(id, 0)}, {"expired", 0}});
    return mars;
}

void appendAllyLog(World& world, std::int64_t allyId, std::int64_t action, std::int64_t userId,
                   const std::string& name, const std::string& memo, std::int64_t now) {
    json* u = mutableUnion(world, allyId);
    if (!u) return;
    const std::int64_t seqno = jsonInt(u->value("next_log_seqno", json()), 1);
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
    toMembers(reply, ctx.world, allyId, "NtfAllyMember",
              {{"reason", kNtfJoined}, {"member", json::array({memberRecord(userId, *player)})}});
    toPlayer(reply, userId, reason, myAllyBrief(*u, allyId, rank, now));
    if (rank >= 3)
        appendAllyLog(ctx.world, allyId, kLogCreated, userId, nameOf(*player),
                      u->value("ally", json::object()).value("name", std::string()), now);
    else
        appendAllyLog(ctx.world, allyId, kLogJoined, userId, nameOf(*player), "", now);
    ctx.world.markDirty();
}

bool canJoinUnionAt(const json& player, std::int64_t now) {
    const json ally = player.value("my_ally", json::object());
    return !ally.is_object() || jsonInt(ally.value("rejoin_after", json()), 0) <= now;
}

Reply onGetAllyLog(HandlerContext& ctx, const json& request) {
    const json* player = ctx.world.findPlayer(ctx.session.userId.value_or(0));
    if (!player) return {.result = result::kNotFound};
    const json* u = unionOf(ctx.world, allyIdOf(*player));
    if (!u || rankOf(*player) <= 0) return {.result = result::kAllyNotMember};
    const std::int64_t count = jsonInt(request.value("count", json()), 0);
    if (count < 1 || count > kMaxLogCount) return {.result = result::kBadRequest};
    const std::int64_t seqno = jsonInt(request.value("seqno", json()), 0);
    std::vector<json> older;
    for (const json& e : u->value("log", json::array()))
        if (seqno == 0 || jsonInt(e.value("seqno", json()), 0) < seqno) older.push_back(e);
    std::sort(older.begin(), older.end(), [](const json& a, const json& b) {
        return jsonInt(a.value("seqno", json()), 0) > jsonInt(b.value("seqno", json()), 0);
    });
    if (static_cast<std::int64_t>(older.size()) > count) older.resize(static_cast<size_t>(count));
    return {.fields = {{"log", json(older)}}};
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
            toPlayer(
                reply, targetId, up ? kMyPromoted : kMyDemoted,
                myAllyBrief(*u, allyId, newRank, jsonInt((*target)["my_ally"].value("op_time", json()), 0)));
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
                              json::array({u->value("ally", json::object()).value("name", std::string())}));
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
            toPlayer(reply, targetId, kMyPromoted,
                     myAllyBrief(*u, allyId, 3, jsonInt((*target)["my_ally"].value("op_time", json()), 0)));
            toPlayer(reply, me, kMyDemoted,
                     myAllyBrief(*u, allyId, 1, jsonInt((*player)["my_ally"].value("op_time", json()), 0)));
            appendAllyLog(ctx.world, allyId, kLogLeader, targetId, targetName,
                          std::to_string(me) + "," + nameOf(*player), now);
            for (const auto& [id, p] : membersOf(ctx.world, allyId))
                sendUnionMail(ctx.world, reply, id, now, 6, json::array(),
                              json::array({u->value("ally", json::object()).value("name", std::string()),
                                           nameOf(*player), targetName}));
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
        const bool pending = std::any_of(live.begin(), live.end(), [target](const json& a) {
            return jsonInt(a.value("user_id", json()), 0) == target;
        });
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
    reply.fields = {{"action", action}, {"apply", applyList(ctx.world, *u, now)}};
    return reply;
}

}  // namespace standin
