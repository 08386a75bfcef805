// A union's invitations to players outside any union.
//
// Rules of this server ("ReqAllyAllyInviteAction" {action, target}; the asker must be in a union, else
// kAllyNotMember):
// - action 2 recommends up to kRecommendedPlayers players to invite: players outside any union, not the asker
//   and not already holding an unexpired invitation of the asker's union, in user id order, each
//   {user (user_id, name, avatar, usr_lvl), power (the player's team powers)}.
// - action 1 invites the players of `target` (an empty list: kBadRequest), for a member of rank
//   UnionRangeCfg.INVITE or more (else kAllyInviteNoRight). Each listed player outside any union gets the
//   invitation of the asker's union in its "ally_invites" ({ally_id, expired}, the format the invitee's
//   "ReqUserAllyInviteAction" reads), valid kInviteSeconds from now and replacing an older one of the same
//   union, and "NtfUserAllyRemind" {user_remind {cnt_invite}} with its count of live invitations when it
//   is logged in. Unknown players and members of a union are skipped. The reply carries nothing.
// - Other actions: kBadRequest.

#include <algorithm>

#include "game/core/Define.h"
#include "tools/standin/Handlers.h"
#include "tools/standin/UnionWorld.h"

namespace standin {
using nlohmann::json;

namespace {

constexpr std::int64_t kInvite = 1, kRecommend = 2;
constexpr std::size_t kRecommendedPlayers = 10;
constexpr std::int64_t kInviteSeconds = 3 * 24 * 3600;
constexpr std::uint32_t kAllyInviteNoRight = 6311;

std::int64_t powerOf(const json& player) {
    std::int64_t sum = 0;
    for (const json& p : player.value("power", json::array())) sum += jsonInt(p, 0);
    return sum > 0 ? sum : jsonInt(player.value("powers", json()), 0);
}

json recommendation(std::int64_t id, const json& player) {
    const json user = player.value("user", json::object());
    return {{"user",
             {{"user_id", id},
              {"name", user.value("name", std::string())},
              {"avatar", jsonInt(user.value("avatar", json()), 1)},
              {"usr_lvl", jsonInt(user.value("usr_lvl", json()), 1)}}},
            {"power", powerOf(player)}};
}

}  // namespace

Reply onAllyAllyInviteAction(HandlerContext& ctx, const json& request) {
    const std::int64_t me = ctx.session.userId.value_or(0);
    const json* player = ctx.world.findPlayer(me);
    if (!player) return {.result = result::kNotFound};
    const std::int64_t allyId = allyIdOf(*player);
    if (!unionOf(ctx.world, allyId) || rankOf(*player) <= 0) return {.result = result::kAllyNotMember};
    const std::int64_t now = ctx.clock.now();
    const std::int64_t action = jsonInt(request.value("action", json()), 0);
    if (action == kRecommend) {
        std::vector<std::pair<std::int64_t, const json*>> free;
        const json& players = ctx.world.root().value("players", json::object());
        for (auto it = players.begin(); it != players.end(); ++it) {
            const std::int64_t id = std::strtoll(it.key().c_str(), nullptr, 10);
            const json& other = it.value();
            if (id == me || !other.is_object() || (allyIdOf(other) != 0 && rankOf(other) > 0) ||
                invitedBy(other, allyId, now))
                continue;
            free.emplace_back(id, &other);
        }
        std::sort(free.begin(), free.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        json invite = json::array();
        for (const auto& [id, other] : free) {
            if (invite.size() >= kRecommendedPlayers) break;
            invite.push_back(recommendation(id, *other));
        }
        return {.fields = {{"invite", std::move(invite)}}};
    }
    if (action != kInvite) return {.result = result::kBadRequest};
    if (rankOf(*player) < zq::UnionRangeCfg.INVITE) return {.result = kAllyInviteNoRight};
    const json targets = request.value("target", json::array());
    if (!targets.is_array() || targets.empty()) return {.result = result::kBadRequest};
    Reply reply;
    for (const json& t : targets) {
        const std::int64_t id = jsonInt(t, 0);
        json* other = id != me ? ctx.world.findPlayer(id) : nullptr;
        if (!other || (allyIdOf(*other) != 0 && rankOf(*other) > 0)) continue;
        json& invites = listField(*other, "ally_invites");
        invites.erase(std::remove_if(invites.begin(), invites.end(),
                                     [allyId](const json& i) {
                                         return !i.is_object() ||
                                                jsonInt(i.value("ally_id", json()), 0) == allyId;
                                     }),
                      invites.end());
        invites.push_back({{"ally_id", allyId}, {"expired", now + kInviteSeconds}});
        ctx.world.markDirty();
        const auto count = static_cast<std::int64_t>(liveInvites(ctx.world, *other, now).size());
        reply.routed.push_back({.name = "NtfUserAllyRemind",
                                .fields = {{"user_remind", {{"cnt_invite", count}}}},
                                .users = {id}});
    }
    return reply;
}

}  // namespace standin
