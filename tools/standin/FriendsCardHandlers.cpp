// Players' profiles and the heroes of their campaign teams.
//
// ReqGetUserProfile
//   The named player's profile, or the asking player's own when the request names none; an id the world
//   does not know is refused with kNotFound. It carries the user record, the total power ("power", one
//   number: playerPower), the campaign cur_node, the union's base record ("ally") and the player's rank in
//   it ("ally_rank") while the player is in a union, and the campaign team ("team_block": the main team's
//   heroes in slot order, each {gid, lvl, uuid}; heroes the team names that the player no longer holds are
//   left out). A generated arena player (the world's "arena_league") answers with its user record and its
//   heroes as the team, each without a uuid, so their details are not asked for.
// ReqGetHeroDetail
//   action 0: the hero `uuid` of player target_uid (the hero's uuid, its seqno when it has none): {gid,
//   level, equip: [{gid, level}] of the equipment it wears, in slot order}. Refused with kNotFound for an
//   unknown player or hero; any other action with kBadRequest.

#include "game/core/Define.h"
#include "tools/standin/FriendsHandlers.h"
#include "tools/standin/HandlerTypes.h"
#include "tools/standin/HeroHandlers.h"
#include "tools/standin/UnionHandlers.h"
#include "tools/standin/UnionWorld.h"
#include "tools/standin/WorldViews.h"

namespace standin {
using nlohmann::json;

namespace {

constexpr auto kCampaignTeam = static_cast<std::int64_t>(zq::TeamType::TeamTypeMain);

json teamBlock(const json& player) {
    json heroes = json::array();
    for (const std::int64_t seqno : teamSeqnos(player, kCampaignTeam))
        if (const auto hero = heroBySeqno(player, seqno))
            heroes.push_back({{"gid", hero->gid()}, {"lvl", hero->level()}, {"uuid", hero->uuid()}});
    return {{"hero", std::move(heroes)}};
}

// A generated arena player of that id, or null.
const json* leaguePlayer(const World& world, std::int64_t userId) {
    const json& root = world.root();
    const auto league = root.find("arena_league");
    if (league == root.end() || !league->is_object()) return nullptr;
    const auto players = league->find("players");
    if (players == league->end() || !players->is_array()) return nullptr;
    for (const json& p : *players)
        if (p.is_object() && userOf(p).userId() == userId) return &p;
    return nullptr;
}

}  // namespace

Reply onGetUserProfile(HandlerContext& ctx, const json& request) {
    std::int64_t userId = jsonInt(request.value("user_id", json()), 0);
    if (userId == 0) userId = ctx.session.userId.value_or(0);
    const json* player = userId > 0 ? ctx.world.findPlayer(userId) : nullptr;
    if (const json* generated = player ? nullptr : leaguePlayer(ctx.world, userId)) {
        json heroes = json::array();
        for (const json& h : generated->value("heroes", json::array()))
            heroes.push_back(
                {{"gid", jsonInt(h.value("gid", json()), 0)}, {"lvl", jsonInt(h.value("lvl", json()), 1)}});
        return {.fields = {{"user", generated->value("user", json::object())},
                           {"team_block", {{"hero", heroes}}}}};
    }
    if (!player) {
        ctx.log.info("profile of unknown user {} refused", userId);
        return {.result = result::kNotFound};
    }
    json user = player->value("user", json::object());
    user["user_id"] = userId;
    json fields = {{"user", user}};
    fields["power"] = json::array({playerPower(*player, ctx.catalogue)});
    const json block = player->value("block", json::object());
    if (block.contains("cur_node")) fields["cur_node"] = block["cur_node"];
    if (const json* u = unionOf(ctx.world, allyIdOf(*player)); u && rankOf(*player) > 0) {
        fields["ally"] = u->value("ally", json::object());
        fields["ally_rank"] = rankOf(*player);
    }
    fields["team_block"] = teamBlock(*player);
    return {.fields = fields};
}

Reply onGetHeroDetail(HandlerContext& ctx, const json& request) {
    if (jsonInt(request.value("action", json()), 0) != 0) return {.result = result::kBadRequest};
    const json* player = ctx.world.findPlayer(jsonInt(request.value("target_uid", json()), 0));
    const auto hero = player ? heroByUuid(*player, jsonInt(request.value("uuid", json()), 0)) : std::nullopt;
    if (!hero) return {.result = result::kNotFound};
    json equip = json::array();
    for (const PieceView& piece : piecesWornBy(*player, *hero))
        equip.push_back({{"gid", piece.gid}, {"level", piece.level}});
    return {.fields = {{"gid", hero->gid()}, {"level", hero->level()}, {"equip", std::move(equip)}}};
}

void registerFriendsCardHandlers(HandlerTable& table) {
    table.push_back({.request = "ReqGetUserProfile", .needsLogin = true, .handler = &onGetUserProfile});
    table.push_back({.request = "ReqGetHeroDetail", .needsLogin = true, .handler = &onGetHeroDetail});
}

}  // namespace standin
