// Chat, chat groups, friends, the blacklist, the language channels, and the new-day push.
//
// Rules of this server:
// - The world keeps one chat log ("chat" at the world's top: ChatMessage records in ascending seqno, with
//   "next_chat_seqno" the number the next line takes); ChatHandlers.cpp reads and writes it.
// - A player's chat groups are its "sns_groups" (ChatGroup records); its friends its "friends" ({user_id,
//   online_time}: 0 online now), named from the befriended player's user record; its applications
//   "my_apply" and "apply_me" (user ids); its friend points "friend_point" (FriendsHandlers.cpp changes
//   them). A friend's record carries the befriended player's campaign cur_node when it has one.
// - The blacklist is the player's "black_list" (user ids): action 0 lists it, 1 adds target, 2 removes
//   target; an add names an existing player other than the asker (else kNotFound) and ends a friendship
//   with that player on both sides ("NtfFriendRemove" to the other), a remove of a user not listed changes
//   nothing. Each change is saved; the reply lists the users the action touched.
// - "ReqChannelSubscribe" records the codes ("en", "cn", "tw"; others are refused with kBadRequest) on
//   the player as "channels" and answers nothing.
// - The server day is the UTC day. "NtfNewDay" carries today_zero, today_ends, additional while a labyrinth
//   season runs (TasksHandlers.cpp) and kingdom_boss, the
//   faction bosses open today: 1 and 8 on Monday, Wednesday and Friday, 2 and 4 on Tuesday, Thursday and
//   Saturday, all four on Sunday.

#include <algorithm>

#include "tools/standin/ChatHandlers.h"
#include "tools/standin/FriendsHandlers.h"
#include "tools/standin/HandlerTypes.h"
#include "tools/standin/TasksHandlers.h"
#include "tools/standin/WorldViews.h"

namespace standin {
using nlohmann::json;

namespace {

json listedUserRecord(const World& world, std::int64_t userId) {
    const json* player = worldPlayerOf(world.root(), userId);
    json user = player ? userOf(*player).record() : json::object();
    user["user_id"] = userId;
    return user;
}

}  // namespace

json newDayFields(std::int64_t now) {
    const std::int64_t zero = dayStart(now);
    // 1970-01-01 was a Thursday.
    const std::int64_t weekday = ((zero / kDaySeconds) % 7 + 7 + 4) % 7;  // 0 Sunday
    json bosses = weekday == 0 ? json{1, 2, 4, 8} : (weekday % 2 == 1 ? json{1, 8} : json{2, 4});
    json fields = {
        {"today_zero", zero}, {"today_ends", zero + kDaySeconds}, {"kingdom_boss", std::move(bosses)}};
    if (json season = labyrinthSeason(now); !season.is_null()) fields["additional"] = std::move(season);
    return fields;
}

Reply onGetSnsGroups(HandlerContext& ctx, const json&) {
    json* player = asker(ctx);
    if (!player) return {.result = result::kNotFound};
    return {.fields = {{"group", player->value("sns_groups", json::array())}}};
}

Reply onGetFriends(HandlerContext& ctx, const json&) {
    json* player = asker(ctx);
    if (!player) return {.result = result::kNotFound};
    json friends = json::array();
    for (const json& entry : player->value("friends", json::array())) {
        if (!entry.is_object()) continue;
        const std::int64_t id = jsonInt(entry.value("user_id", json()), 0);
        if (id <= 0) continue;
        json record =
            friendRecord(ctx.world, ctx.catalogue, id, jsonInt(entry.value("online_time", json()), 0));
        // The friend's campaign progress, which the campaign map places at its big nodes.
        if (const json* other = ctx.world.findPlayer(id))
            if (const auto block = other->find("block"); block != other->end() && block->is_object())
                if (const std::int64_t cur = jsonInt(block->value("cur_node", json()), 0); cur > 0)
                    record["cur_node"] = cur;
        friends.push_back(std::move(record));
    }
    auto applies = [&ctx, player](const char* key) {
        json out = json::array();
        for (const json& id : player->value(key, json::array()))
            if (jsonInt(id, 0) > 0)
                out.push_back({{"friend", friendRecord(ctx.world, ctx.catalogue, jsonInt(id, 0), 0)}});
        return out;
    };
    json fields = {
        {"friend", std::move(friends)}, {"my_apply", applies("my_apply")}, {"apply_me", applies("apply_me")}};
    fields["friend_point"] = friendPointFields(*player, ctx.clock.now());
    ctx.world.markDirty();
    return {.fields = std::move(fields)};
}

Reply onBlackListAction(HandlerContext& ctx, const json& request) {
    json* player = asker(ctx);
    if (!player) return {.result = result::kNotFound};
    const std::int64_t action = jsonInt(request.value("action", json()), 0);
    const std::int64_t target = jsonInt(request.value("target", json()), 0);
    json& listed = listField(*player, "black_list");
    auto has = [&listed](std::int64_t id) {
        return std::any_of(listed.begin(), listed.end(), [id](const json& v) { return jsonInt(v, 0) == id; });
    };
    json users = json::array();
    Reply reply;
    switch (action) {
        case 0:
            for (const json& id : listed) users.push_back(listedUserRecord(ctx.world, jsonInt(id, 0)));
            break;
        case 1:
            if (target <= 0 || target == *ctx.session.userId || !ctx.world.findPlayer(target))
                return {.result = result::kNotFound};
            if (!has(target)) {
                listed.push_back(target);
                ctx.world.markDirty();
            }
            // A blacklisted player is no friend any longer.
            endFriendship(ctx.world, *ctx.session.userId, target, reply);
            users.push_back(listedUserRecord(ctx.world, target));
            break;
        case 2:
            if (has(target)) {
                listed.erase(std::remove_if(listed.begin(), listed.end(),
                                            [target](const json& v) { return jsonInt(v, 0) == target; }),
                             listed.end());
                ctx.world.markDirty();
                users.push_back(listedUserRecord(ctx.world, target));
            }
            break;
        default:
            return {.result = result::kBadRequest};
    }
    reply.fields = {{"action", action}, {"user", std::move(users)}};
    return reply;
}

Reply onChannelSubscribe(HandlerContext& ctx, const json& request) {
    json* player = asker(ctx);
    if (!player) return {.result = result::kNotFound};
    json codes = json::array();
    for (const json& code : request.value("channel", json::array())) {
        if (!code.is_string()) return {.result = result::kBadRequest};
        const std::string& c = code.get_ref<const std::string&>();
        if (c != "en" && c != "cn" && c != "tw") return {.result = result::kBadRequest};
        codes.push_back(c);
    }
    (*player)["channels"] = std::move(codes);
    ctx.world.markDirty();
    return {};
}

void registerChatSocialHandlers(HandlerTable& table) {
    table.push_back({.request = "ReqGetSnsGroups", .needsLogin = true, .handler = &onGetSnsGroups});
    table.push_back({.request = "ReqGetFriends", .needsLogin = true, .handler = &onGetFriends});
    table.push_back({.request = "ReqBlackListAction", .needsLogin = true, .handler = &onBlackListAction});
    table.push_back({.request = "ReqChannelSubscribe", .needsLogin = true, .handler = &onChannelSubscribe});
}

}  // namespace standin
