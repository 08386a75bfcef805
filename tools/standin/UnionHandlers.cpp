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

#include <algorithm>
#include <array>
#include <cstdlib>

#include "game/config/CfgMgr.h"
#include "tools/standin/Handlers.h"

namespace standin {
using nlohmann::json;

namespace {

constexpr std::int64_t kAccept = 1, kDelete = 9, kMemberRank = 1;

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

}  // namespace standin
