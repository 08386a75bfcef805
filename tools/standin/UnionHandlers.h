#pragma once
// The union's answers (joining, members, log, settings, bosses) and what others take from it.

#include "tools/standin/HandlerTypes.h"

namespace standin {

// Each handler file's rows (its register function) and its handlers, which tests also call directly.
void registerUnionHandlers(HandlerTable& table);
Reply onGetAllyDetail(HandlerContext& ctx, const nlohmann::json& request);
Reply onGetAllyMember(HandlerContext& ctx, const nlohmann::json& request);
Reply onGetAllyLog(HandlerContext& ctx, const nlohmann::json& request);
Reply onAllyMemberAction(HandlerContext& ctx, const nlohmann::json& request);
Reply onAllyAllyApplyAction(HandlerContext& ctx, const nlohmann::json& request);
Reply onSetAllyInfo(HandlerContext& ctx, const nlohmann::json& request);
Reply onAllyDismiss(HandlerContext& ctx, const nlohmann::json& request);
Reply onUserAllyInviteAction(HandlerContext& ctx, const nlohmann::json& request);
Reply onAllyBossFight(HandlerContext& ctx, const nlohmann::json& request);
Reply onAllyBossOpen(HandlerContext& ctx, const nlohmann::json& request);
Reply onAllyBossAction(HandlerContext& ctx, const nlohmann::json& request);

void registerUnionJoinHandlers(HandlerTable& table);
Reply onAllyList(HandlerContext& ctx, const nlohmann::json& request);
Reply onUserAllyApplyAction(HandlerContext& ctx, const nlohmann::json& request);
Reply onAllyAutoJoin(HandlerContext& ctx, const nlohmann::json& request);
Reply onAllyAllyInviteAction(HandlerContext& ctx, const nlohmann::json& request);

// One entry of union allyId's log (UnionHandlers.cpp: the kinds and memos); no union, no entry.
void appendAllyLog(World& world, std::int64_t allyId, std::int64_t action, std::int64_t userId,
                   const std::string& name, const std::string& memo, std::int64_t now);
// The player may join a union at `now`: the hour after leaving one has passed.
bool canJoinUnionAt(const nlohmann::json& player, std::int64_t now);
// How long a player who left a union waits before joining one ("rejoin_after").
inline constexpr std::int64_t kUnionRejoinWaitSeconds = 3600;
// The player joins union allyId at `rank` (3: it founded it): its invitations and applications go, the
// members get "NtfAllyMember" 2, the player "NtfMyAlly" `reason`, the log its entry (1 founded, 2 joined).
void joinUnion(HandlerContext& ctx, Reply& reply, std::int64_t userId, std::int64_t allyId, std::int64_t rank,
               std::int64_t reason);
Reply onAllyCreate(HandlerContext& ctx, const nlohmann::json& request);
// The id of the player's own union (my_ally.ally_id), 0 for none.
std::int64_t allyIdOf(const nlohmann::json& player);
// The login reply's my_ally as the client reads it (the rank and the union's record), or none.
void addUnionLoginFields(HandlerContext& ctx, const nlohmann::json& player, Reply& reply);

}  // namespace standin
