#pragma once
// The world's unions as the union handlers read and change them: a union by id, its members (the players
// whose my_ally names it), a player's rank and the member record the client reads.

#include <cstdint>
#include <utility>
#include <vector>

#include "tools/standin/HandlerTypes.h"

namespace standin {

const nlohmann::json* unionOf(const World& world, std::int64_t allyId);
nlohmann::json* mutableUnion(World& world, std::int64_t allyId);
// The members of a union as (user id, player), in user id order.
std::vector<std::pair<std::int64_t, const nlohmann::json*>> membersOf(const World& world,
                                                                      std::int64_t allyId);
// The player's union rank: 0 outside a union.
std::int64_t rankOf(const nlohmann::json& player);
// The union holds the Member of its level's row.
bool unionFull(HandlerContext& ctx, const nlohmann::json& u, std::int64_t allyId);
nlohmann::json publicUser(std::int64_t id, const nlohmann::json& player);
// InfoAllyMember of a player, its power as playerPower figures it over the catalogue.
nlohmann::json memberRecord(std::int64_t id, const nlohmann::json& player, const zq::CfgMgr* catalogue);
// The union's applications still pending at `now` (UnionHandlers.cpp).
std::int64_t pendingApplyCount(const nlohmann::json& u, std::int64_t now);
// The player's invitations ("ally_invites") not yet expired from unions that exist, each {expired, detail}.
nlohmann::json liveInvites(const World& world, const nlohmann::json& player, std::int64_t now);
// The player holds an unexpired invitation of union allyId.
bool invitedBy(const nlohmann::json& player, std::int64_t allyId, std::int64_t now);
// The union's war-god slots [{slot, user_id, expired}] (UnionHandlers.cpp).
nlohmann::json allyMarsOf(const nlohmann::json& u);

// The officers online (rank APPROVE or more) get "NtfAllyAllyRemind" with the count of pending applications.
void remindUnionOfficers(Reply& reply, const World& world, std::int64_t allyId, const nlohmann::json& u,
                         std::int64_t now);
// The player's application to the union goes; false when it had none.
bool dropUnionApply(nlohmann::json& u, std::int64_t userId);
// InfoAllyDetail of a union, as the union home shows it (UnionHandlers.cpp); its power sums the members'
// playerPower.
nlohmann::json allyDetail(const World& world, const zq::CfgMgr* catalogue, const nlohmann::json& u,
                          std::int64_t allyId);
// NtfMyAlly reason of a join the player made itself (an invitation, an automatic union, a founding).
inline constexpr std::int64_t kMyJoinedAtOnce = 2;

}  // namespace standin
