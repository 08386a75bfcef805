#pragma once
// What the screens ask of the player's union standing, and the bag's composable fragments.

#include <string>
#include <string_view>

#include "game/data/RuleContext.h"

namespace zq {

class ChatMgr;
struct MyAlly;

// The player's union rank (ally_rank of the user values): 0 no union, 1 member, 2 officer, 3 leader.
int64_t getUnionRank(dataMgr& store);
// The player's union rank is above 0.
bool isJoinUnion(dataMgr& store);
// The own union's id (ally_id of "my_ally"), 0 when none.
int64_t getUnionID(dataMgr& store);
// The player left or lost the union, or the game restarts: the union's chat lists and its members go.
void clearUnionData(ChatMgr& chat, MyAlly& ally);
// The own union as "[" tag "]" name, from flag and name of "my_ally" (each empty when absent).
std::string getUnionFullName(dataMgr& store);
// The player's union contribution points (ally_point of "user"), 0 when absent.
int64_t getUserUnionPoint(dataMgr& store);
// Some hero fragment of the bag is held at least as many times as its recipe needs (count / Param3 >= 1).
bool isComposeHeroInBag(const RuleContext& ctx);
// Item `itemId` is a hero fragment held at least as many times as its recipe needs; false without a
// props row or for another bag tab.
bool isComposeHeroInBag(const RuleContext& ctx, int64_t itemId);

// The union's reminder counts (UnionMgr), as the union pushes set them.
struct UnionReminds {
    int64_t APPLY = 0;
    int64_t INVITE = 0;
};
// The lowest union rank that approves applications (1 member, 2 officer, 3 leader).
inline constexpr int64_t kUnionApproveRank = 2;

// False while the union's function is shut; true when the union's boss list is empty, or a union boss row
// names (Npc) a boss whose record has fights left.
bool isHaveCanAttrackUnionBoss(const RuleContext& ctx);
// The union's function is open, the player's rank approves and applications are waiting.
bool isGetUserApply(const RuleContext& ctx, const UnionReminds& reminds);
// The union shop has no red point.
inline bool isRefreshUnionShop() {
    return false;
}

// Applications to the player exist and the friend-management screen has not been opened since one came.
bool isNewFriendApply(const ChatMgr& chat);
// False when both limits are used; else some friend can still be sent a point or has one pending.
bool isNewFriendPoint(const ChatMgr& chat);

// Merges bond records into the list kingdom_plus of the bonds push (made when missing) by plus_id: each
// replaces the entry with its id or is appended; kind "del" removes that entry instead. `records` is one
// record unless `repeated`. A record without plus_id is skipped. The caller runs campBuild_refreshFetterUI.
void updateInfoKingdomPlus(Value& ntfKingdomPlus, const Value& records, std::string_view kind, bool repeated);

}  // namespace zq
