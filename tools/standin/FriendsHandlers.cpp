// Friendship: applications, recommendations and search, removal, and the day's friendship points.
//
// Rules of this server (every change saved in the world):
// - A player's friends are its "friends" ({user_id, online_time}); its applications "my_apply" (ids it
//   applied to) and "apply_me" (ids that applied to it); its blacklist "black_list"; its points
//   "friend_point" {point, day, sent, pend, recv}: the sets hold user ids of the UTC day `day` and read
//   empty on any other day.
// - "ReqFriendApply" action 1 {invitee}: refused with kFriendSelf (the asker), kNotFound (no such player),
//   kFriendAlready (a friend), kFriendAppliedToMe (the invitee applied to the asker), kFriendApplied (applied
//   before), kFriendFull (either side holds 30 friends) or kFriendBlocked (either side blacklisted the
//   other). Otherwise the ids enter both application lists; the reply {action, apply: the invitee's record};
//   "NtfFriendApply" reason 1 to the invitee. 3 {invitee}: the invitee's application to the asker becomes a
//   friendship (kFriendFull at 30 on either side, kNotFound without an application); "NtfFriendApply"
//   reason 3 to the applicant. 4: the application is dropped; reason 4 to the applicant. 5 and 6: 3 and 4
//   for every application to the asker, in order (accepting stops taking friends at the limit and leaves
//   the rest pending); the reply lists them in `applies`.
// - "ReqGetRecommendFriends" without a pattern: up to 10 players of the world who are neither the asker,
//   its friends nor on its blacklist, in user id order. With a pattern: the player of exactly that name, or,
//   for a pattern of digits only, that user id; no match answers without the list.
// - "ReqRemoveFriend" {friend_user_id}: both sides lose the friendship; "NtfFriendRemove" to the other.
// - "ReqFriendPoint" {sent, recv}: each list is read up to kFriendPointIds ids, the rest skipped. A send goes
//   to a friend not yet sent to today while fewer than 30 were sent; the friend's pend gains the asker and
//   gets "NtfFriendPoint". A take needs the id in pend and not in recv, while fewer than 20 were taken, and
//   adds kFriendPointTake points. The reply is the asker's friend_point {point, sent, pend, recv}.

#include <algorithm>
#include <cctype>

#include "tools/standin/FriendsHandlers.h"
#include "tools/standin/HandlerTypes.h"
#include "tools/standin/HeroHandlers.h"
#include "tools/standin/TasksHandlers.h"
#include "tools/standin/UnionHandlers.h"
#include "tools/standin/UnionWorld.h"
#include "tools/standin/WorldViews.h"

namespace standin {
using nlohmann::json;

namespace {

constexpr std::uint32_t kFriendSelf = 2701;
constexpr std::uint32_t kFriendAlready = 2702;
constexpr std::uint32_t kFriendAppliedToMe = 2703;
constexpr std::uint32_t kFriendApplied = 2704;
constexpr std::uint32_t kFriendFull = 2705;
constexpr std::uint32_t kFriendBlocked = 2706;
constexpr size_t kFriendMax = 30;
constexpr size_t kRecommendCount = 10;
constexpr size_t kPointSendMax = 30;
constexpr size_t kPointTakeMax = 20;
constexpr size_t kFriendPointIds = 60;
constexpr std::int64_t kFriendPointTake = 10;

bool holds(const json& list, std::int64_t id) {
    return list.is_array() &&
           std::any_of(list.begin(), list.end(), [id](const json& v) { return jsonInt(v, 0) == id; });
}
void dropId(json& list, std::int64_t id) {
    if (!list.is_array()) return;
    list.erase(std::remove_if(list.begin(), list.end(), [id](const json& v) { return jsonInt(v, 0) == id; }),
               list.end());
}

size_t friendCount(const json& player) {
    const json friends = player.value("friends", json::array());
    return friends.is_array() ? friends.size() : 0;
}
void dropFriend(json& player, std::int64_t id) {
    json& friends = listField(player, "friends");
    friends.erase(std::remove_if(friends.begin(), friends.end(),
                                 [id](const json& f) {
                                     return f.is_object() && jsonInt(f.value("user_id", json()), 0) == id;
                                 }),
                  friends.end());
}

// The point record of today: the sets of another day read empty.
json& pointsOf(json& player, std::int64_t now) {
    json& fp = player["friend_point"];
    if (!fp.is_object()) fp = json::object();
    if (jsonInt(fp.value("day", json()), 0) != dayStart(now)) {
        fp["day"] = dayStart(now);
        fp["sent"] = json::array();
        fp["pend"] = json::array();
        fp["recv"] = json::array();
    }
    if (!fp.contains("point")) fp["point"] = 0;
    return fp;
}

}  // namespace

// A friend record of the player as the client shows it: user, power, union tag and last online time.
json friendRecord(World& world, const zq::CfgMgr* catalogue, std::int64_t userId, std::int64_t onlineTime) {
    json record = {{"user", {{"user_id", userId}}}, {"online_time", onlineTime}};
    if (const json* other = world.findPlayer(userId)) {
        json user = other->value("user", json::object());
        if (!user.is_object()) user = json::object();
        user["user_id"] = userId;
        record["user"] = std::move(user);
        record["power"] = playerPower(*other, catalogue);
        if (const json* u = unionOf(world, allyIdOf(*other))) record["ally"] = (*u)["ally"];
    }
    return record;
}

json friendPointFields(json& player, std::int64_t now) {
    const json& fp = pointsOf(player, now);
    return {{"point", fp["point"]}, {"sent", fp["sent"]}, {"pend", fp["pend"]}, {"recv", fp["recv"]}};
}

Reply onFriendApply(HandlerContext& ctx, const json& request) {
    const std::int64_t me = *ctx.session.userId;
    json* player = ctx.world.findPlayer(me);
    if (!player) return {.result = result::kNotFound};
    const std::int64_t action = jsonInt(request.value("action", json()), 0);
    const std::int64_t invitee = jsonInt(request.value("invitee", json()), 0);
    Reply reply;
    auto applyOf = [&ctx](std::int64_t id) {
        return json{{"friend", friendRecord(ctx.world, ctx.catalogue, id, 0)}};
    };
    // Makes the application of `applicant` to the asker a friendship (or drops it); false when there is
    // none or the friendship does not fit.
    auto answer = [&](std::int64_t applicant, bool accept) -> std::uint32_t {
        json* other = ctx.world.findPlayer(applicant);
        if (!other || !holds(player->value("apply_me", json::array()), applicant)) return result::kNotFound;
        if (accept && (friendCount(*player) >= kFriendMax || friendCount(*other) >= kFriendMax))
            return kFriendFull;
        dropId(listField(*player, "apply_me"), applicant);
        dropId(listField(*other, "my_apply"), me);
        if (accept) {
            listField(*player, "friends").push_back({{"user_id", applicant}, {"online_time", 0}});
            listField(*other, "friends").push_back({{"user_id", me}, {"online_time", 0}});
        }
        reply.routed.push_back(
            {.name = "NtfFriendApply",
             .fields = {{"reason", accept ? 3 : 4}, {"is_my_apply", true}, {"apply", applyOf(me)}},
             .users = {applicant}});
        ctx.world.markDirty();
        return result::kOk;
    };
    switch (action) {
        case 1: {
            json* other = ctx.world.findPlayer(invitee);
            if (invitee == me) return {.result = kFriendSelf};
            if (!other) return {.result = result::kNotFound};
            if (hasFriend(*player, invitee)) return {.result = kFriendAlready};
            if (holds(player->value("apply_me", json::array()), invitee))
                return {.result = kFriendAppliedToMe};
            if (holds(player->value("my_apply", json::array()), invitee)) return {.result = kFriendApplied};
            if (friendCount(*player) >= kFriendMax || friendCount(*other) >= kFriendMax)
                return {.result = kFriendFull};
            if (holds(player->value("black_list", json::array()), invitee) ||
                holds(other->value("black_list", json::array()), me))
                return {.result = kFriendBlocked};
            listField(*player, "my_apply").push_back(invitee);
            listField(*other, "apply_me").push_back(me);
            ctx.world.markDirty();
            reply.fields = {{"action", 1}, {"apply", applyOf(invitee)}};
            reply.routed.push_back({.name = "NtfFriendApply",
                                    .fields = {{"reason", 1}, {"is_my_apply", false}, {"apply", applyOf(me)}},
                                    .users = {invitee}});
            return reply;
        }
        case 3:
        case 4:
            if (const std::uint32_t refused = answer(invitee, action == 3); refused != result::kOk)
                return {.result = refused};
            reply.fields = {{"action", action}, {"apply", applyOf(invitee)}};
            return reply;
        case 5:
        case 6: {
            json applies = json::array();
            const json pending = player->value("apply_me", json::array());
            for (const json& id : pending)
                if (answer(jsonInt(id, 0), action == 5) == result::kOk)
                    applies.push_back(applyOf(jsonInt(id, 0)));
            reply.fields = {{"action", action}, {"applies", std::move(applies)}};
            return reply;
        }
        default:
            return {.result = result::kBadRequest};
    }
}

Reply onGetRecommendFriends(HandlerContext& ctx, const json& request) {
    const std::int64_t me = *ctx.session.userId;
    json* player = ctx.world.findPlayer(me);
    if (!player) return {.result = result::kNotFound};
    const auto players = worldPlayers(ctx.world.root());
    json found = json::array();
    if (request.contains("pattern") && request["pattern"].is_string()) {
        const std::string pattern = request["pattern"].get<std::string>();
        const bool digits =
            !pattern.empty() && pattern.size() <= 18 &&
            std::all_of(pattern.begin(), pattern.end(), [](unsigned char c) { return std::isdigit(c); });
        for (const auto& [id, other] : players) {
            const bool byName = userOf(*other).name() == pattern;
            if (byName || (digits && std::to_string(id) == pattern)) {
                found.push_back(friendRecord(ctx.world, ctx.catalogue, id, 0));
                break;
            }
        }
        if (found.empty()) return {};
        return {.fields = {{"friend", std::move(found)}}};
    }
    for (const auto& [id, other] : players) {
        if (id <= 0 || id == me || hasFriend(*player, id) || hasBlocked(*player, id)) continue;
        found.push_back(friendRecord(ctx.world, ctx.catalogue, id, 0));
        if (found.size() >= kRecommendCount) break;
    }
    return {.fields = {{"friend", std::move(found)}}};
}

bool endFriendship(World& world, std::int64_t me, std::int64_t other, Reply& reply) {
    json* player = world.findPlayer(me);
    if (!player || !hasFriend(*player, other)) return false;
    dropFriend(*player, other);
    if (json* them = world.findPlayer(other)) dropFriend(*them, me);
    world.markDirty();
    reply.routed.push_back({.name = "NtfFriendRemove", .fields = {{"friend_user_id", me}}, .users = {other}});
    return true;
}

Reply onRemoveFriend(HandlerContext& ctx, const json& request) {
    const std::int64_t other = jsonInt(request.value("friend_user_id", json()), 0);
    Reply reply{.fields = {{"friend_user_id", other}}};
    if (!endFriendship(ctx.world, *ctx.session.userId, other, reply)) return {.result = result::kNotFound};
    return reply;
}

Reply onFriendPoint(HandlerContext& ctx, const json& request) {
    const std::int64_t me = *ctx.session.userId;
    json* player = ctx.world.findPlayer(me);
    if (!player) return {.result = result::kNotFound};
    const std::int64_t now = ctx.clock.now();
    json& fp = pointsOf(*player, now);
    Reply reply;
    auto idsOf = [&request](const char* key) {
        std::vector<std::int64_t> ids;
        for (const json& v : request.value(key, json::array())) {
            if (ids.size() >= kFriendPointIds) break;
            ids.push_back(jsonInt(v, 0));
        }
        return ids;
    };
    std::int64_t gifts = 0;
    for (std::int64_t id : idsOf("sent")) {
        if (fp["sent"].size() >= kPointSendMax) break;
        if (!hasFriend(*player, id) || holds(fp["sent"], id)) continue;
        json* other = ctx.world.findPlayer(id);
        if (!other) continue;
        fp["sent"].push_back(id);
        ++gifts;
        json& theirs = pointsOf(*other, now);
        if (!holds(theirs["pend"], me)) theirs["pend"].push_back(me);
        reply.routed.push_back(
            {.name = "NtfFriendPoint", .fields = {{"pend", json::array({me})}}, .users = {id}});
    }
    for (std::int64_t id : idsOf("recv")) {
        if (fp["recv"].size() >= kPointTakeMax) break;
        if (!holds(fp["pend"], id) || holds(fp["recv"], id)) continue;
        fp["recv"].push_back(id);
        fp["point"] = jsonInt(fp["point"], 0) + kFriendPointTake;
    }
    ctx.world.markDirty();
    reply.fields = {{"friend_point", friendPointFields(*player, now)}};
    if (gifts > 0) countTask(ctx, reply, task_kind::kFriendGift, gifts);
    return reply;
}

void registerFriendsHandlers(HandlerTable& table) {
    table.push_back({.request = "ReqFriendApply", .needsLogin = true, .handler = &onFriendApply});
    table.push_back(
        {.request = "ReqGetRecommendFriends", .needsLogin = true, .handler = &onGetRecommendFriends});
    table.push_back({.request = "ReqRemoveFriend", .needsLogin = true, .handler = &onRemoveFriend});
    table.push_back({.request = "ReqFriendPoint", .needsLogin = true, .handler = &onFriendPoint});
}

}  // namespace standin
