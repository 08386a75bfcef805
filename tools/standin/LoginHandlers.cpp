// Logging in and keeping the login alive.

#include "tools/standin/LoginHandlers.h"
#include "tools/standin/ArenaHandlers.h"
#include "tools/standin/CampaignHandlers.h"
#include "tools/standin/Championship.h"
#include "tools/standin/ChatHandlers.h"
#include "tools/standin/CityHandlers.h"
#include "tools/standin/DispatchHandlers.h"
#include "tools/standin/FriendsHandlers.h"
#include "tools/standin/HandlerTypes.h"
#include "tools/standin/HeroHandlers.h"
#include "tools/standin/MallHandlers.h"
#include "tools/standin/TasksHandlers.h"
#include "tools/standin/UnionHandlers.h"
#include "tools/standin/WorldViews.h"

namespace standin {
using nlohmann::json;

namespace {

// Compares without an early exit, so the time taken says nothing about how much of a key matched.
bool sameKey(std::string_view a, std::string_view b) {
    unsigned diff = a.size() == b.size() ? 0u : 1u;
    for (std::size_t i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i]) ^ (i < b.size() ? static_cast<unsigned char>(b[i]) : 0u);
    return diff == 0;
}

constexpr int kGameServers = 2;

bool hasField(const google::protobuf::Descriptor* type, const char* name) {
    return type && type->FindFieldByName(name);
}

// The stored player holds more than the login tells (its tower, mails, friends, arena and the like, each
// answered by its own request, and counts only this server keeps): the reply takes the entries its
// message has. Without a reply message, the whole record.
json loginFields(const json& player, const google::protobuf::Descriptor* type) {
    if (!type) return player;
    json out = json::object();
    for (const auto& [key, value] : player.items())
        if (type->FindFieldByName(key)) out[key] = value;
    // The hero bag's room is this server's own count; the client reckons it from ext_slot.
    if (out.contains("recruit") && out["recruit"].is_object()) out["recruit"].erase("hero_capacity");
    return out;
}

}  // namespace

Reply onUserLogin(HandlerContext& ctx, const json& request) {
    const std::int64_t account = jsonInt(request.value("account", json()), -1);
    const json* sent = request.contains("login_key") ? &request["login_key"] : nullptr;
    json* row = ctx.world.findAccount(account);
    const json* expected = row && row->contains("login_key") ? &(*row)["login_key"] : nullptr;
    if (!row || !sent || !sent->is_string() || !expected || !expected->is_string() ||
        expected->get_ref<const std::string&>().empty() ||
        !sameKey(sent->get_ref<const std::string&>(), expected->get_ref<const std::string&>())) {
        ctx.log.info("login refused for account {}: {}", account,
                     !row ? "no such account" : (!sent ? "no login key sent" : "wrong login key"));
        return {.result = result::kLoginRefused};
    }

    const int server = ctx.session.server;
    std::int64_t userId = World::userOn(*row, server);
    if (userId <= 0 || !ctx.world.findPlayer(userId)) {
        userId = ctx.world.activate(*row, ctx.clock.now(), server);
        ctx.log.info("account {} activated as user {} on server {}", account, userId, server);
    }
    ctx.session.userId = userId;
    ctx.session.account = account;
    if (ctx.catalogue && refreshHeroPowers(*ctx.world.findPlayer(userId), *ctx.catalogue, ctx.log))
        ctx.world.markDirty();

    refreshTaskBook(ctx, *ctx.world.findPlayer(userId));
    refreshInvestRecord(ctx, *ctx.world.findPlayer(userId));
    json& player = *ctx.world.findPlayer(userId);
    Reply reply{.fields = loginFields(player, ctx.replyType)};
    if (reply.fields.contains("block") && reply.fields["block"].is_object())
        reply.fields["block"] = loginBlock(ctx, player);
    // The total power is figured from the heroes as they stand, whatever the world recorded; the reply
    // carries it both ways the client reads it, so neither can show an older number.
    const std::int64_t power = playerPower(player, ctx.catalogue);
    reply.fields["power"] = json::array({power});
    reply.fields["powers"] = power;
    // The user id and the clock are the server's to say, whatever the stored player holds.
    if (hasField(ctx.replyType, "user_id")) reply.fields["user_id"] = userId;
    if (const auto* user = ctx.replyType ? ctx.replyType->FindFieldByName("user") : nullptr;
        user && hasField(user->message_type(), "user_id")) {
        if (!reply.fields["user"].is_object()) reply.fields["user"] = json::object();
        reply.fields["user"]["user_id"] = userId;
    }
    if (hasField(ctx.replyType, "server_time")) reply.fields["server_time"] = {{"now", ctx.clock.now()}};
    // The mall's prices are the world's, the same for every player.
    if (const json& mall = ctx.world.root().value("mall", json()); mall.is_array())
        reply.fields["mall"] = mall;
    addDispatchLoginFields(ctx, player, reply);
    reply.after = kingdomLoginPushes(ctx, *ctx.world.findPlayer(userId));
    addMallLoginFields(ctx, *ctx.world.findPlayer(userId), reply);
    addUnionLoginFields(ctx, *ctx.world.findPlayer(userId), reply);
    for (auto& push : mercenaryLoginPushes(*ctx.world.findPlayer(userId), ctx.clock.now()))
        reply.after.push_back(std::move(push));
    for (auto& push : arenaLoginPushes(ctx, *ctx.world.findPlayer(userId)))
        reply.after.push_back(std::move(push));
    reply.after.push_back(mailLoginPush(*ctx.world.findPlayer(userId)));
    reply.routed = boardsReached(ctx.world, ctx.catalogue, userId, ctx.clock.now());
    bool onlineChanged = false;
    reply.routed.push_back(setOnlineTime(ctx.world, userId, 0, &onlineChanged));
    if (onlineChanged) ctx.world.markDirty();
    for (auto& push : leaderBoardLoginPushes(ctx, *ctx.world.findPlayer(userId)))
        reply.after.push_back(std::move(push));
    if (json theme = themeEventsFields(ctx.world, ctx.clock.now(), *ctx.world.findPlayer(userId));
        !theme.empty())
        reply.after.emplace_back("NtfThemeEvents", std::move(theme));
    ctx.session.themeNext = nextThemeChange(ctx.world, ctx.clock.now());
    ctx.session.matchNext = nextChampionshipRoundEnd(ctx.clock.now());
    return reply;
}

Reply onGetAccountRoles(HandlerContext& ctx, const json&) {
    json roles = json::array();
    const json* row = ctx.world.findAccount(ctx.session.account);
    for (int server = 1; row && server <= kGameServers; ++server) {
        const std::int64_t userId = World::userOn(*row, server);
        const json* player = userId > 0 ? ctx.world.findPlayer(userId) : nullptr;
        if (!player) continue;
        const UserView user = userOf(*player);
        roles.push_back({{"user",
                          {{"born_srvr", server},
                           {"name", user.name()},
                           {"usr_lvl", user.level(1)},
                           {"avatar", user.avatar(1)}}},
                         {"born_time", player->value("born_time", 0)}});
    }
    return {.fields = {{"role", std::move(roles)}}};
}

// A push token (push_code) is kept on the account for the pushes a real server would send; it is a
// secret of the device, so it is never written to the log.
Reply onClientKeepAlive(HandlerContext& ctx, const json& request) {
    if (const auto it = request.find("push_code");
        it != request.end() && it->is_string() && !it->get_ref<const std::string&>().empty()) {
        json* row = ctx.world.findAccount(ctx.session.account);
        if (row && row->value("push_code", json()) != *it) {
            (*row)["push_code"] = *it;
            ctx.world.markDirty();
        }
    }
    return {.fields = {{"keep_avlie", ctx.keepAliveSeconds}, {"server_time", {{"now", ctx.clock.now()}}}}};
}

void registerLoginHandlers(HandlerTable& table) {
    table.push_back({.request = "ReqUserLogin", .needsLogin = false, .handler = &onUserLogin});
    table.push_back({.request = "ReqClientKeepAlive", .needsLogin = true, .handler = &onClientKeepAlive});
    table.push_back({.request = "ReqGetAccountRoles", .needsLogin = true, .handler = &onGetAccountRoles});
}

}  // namespace standin
