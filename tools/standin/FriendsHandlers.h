#pragma once
// The friends' answers (friend lists, loans, player cards) and their records others read.

#include "tools/standin/HandlerTypes.h"

namespace standin {

// Each handler file's rows (its register function) and its handlers, which tests also call directly.
void registerFriendsCardHandlers(HandlerTable& table);
Reply onGetUserProfile(HandlerContext& ctx, const nlohmann::json& request);
Reply onGetHeroDetail(HandlerContext& ctx, const nlohmann::json& request);

void registerFriendsHandlers(HandlerTable& table);
Reply onFriendApply(HandlerContext& ctx, const nlohmann::json& request);
Reply onGetRecommendFriends(HandlerContext& ctx, const nlohmann::json& request);
Reply onRemoveFriend(HandlerContext& ctx, const nlohmann::json& request);
Reply onFriendPoint(HandlerContext& ctx, const nlohmann::json& request);

void registerFriendsMercenaryHandlers(HandlerTable& table);
Reply onMercenaryAction(HandlerContext& ctx, const nlohmann::json& request);
Reply onGetMercenaryLists(HandlerContext& ctx, const nlohmann::json& request);

// A friend record of the player as the client shows it (user, power as playerPower figures it over the
// catalogue, union, online_time).
nlohmann::json friendRecord(World& world, const zq::CfgMgr* catalogue, std::int64_t userId,
                            std::int64_t onlineTime);
// The player's friend_point of today as the client reads it {point, sent, pend, recv}.
nlohmann::json friendPointFields(nlohmann::json& player, std::int64_t now);
// Ends the friendship of two players on both sides and tells the other; false when they were no friends.
bool endFriendship(World& world, std::int64_t me, std::int64_t other, Reply& reply);
// What the login announces of the player's hero loans (those still lent).
std::vector<std::pair<std::string, nlohmann::json>> mercenaryLoginPushes(const nlohmann::json& player,
                                                                         std::int64_t now);
// Records the player's online time (0 online, else the time it left) on itself and in its friends'
// entries, and gives the "NtfFriendOnlineStatus" push to its friends and union members (OnlineStatus.cpp).
// `changed` learns whether any stored time changed; the world is not marked for saving.
Reply::Routed setOnlineTime(World& world, std::int64_t userId, std::int64_t onlineTime,
                            bool* changed = nullptr);

}  // namespace standin
