#pragma once
// The campaign's shared rules over the player's progress record (the store's "block": cur_node, the
// furthest unlocked stage node; clr_node, the last cleared one, 0 before the first clear; instant_drops,
// quick idle uses today) and the stage tables.
//
// Sections
//   Progress     node tests (cleared, unlocked, fightable now) and lookups between nodes and districts
//   Node kinds   the class of a node, big nodes, its battle row, its label
//   Chapters     the highest fully cleared chapter, a street's first district
//   Button       the attack button's state
//   Quick idle   the day end, the uses left and the price of the next one
//
// Stage node ids grow along the campaign, district by district and then by position, so cleared and
// unlocked are comparisons of ids. Nothing here sends a request or keeps state.

#include <cstdint>
#include <optional>
#include <string>

#include "game/config/NpcGroupCfg.h"
#include "game/core/Define.h"
#include "game/core/Gift.h"
#include "game/data/RuleContext.h"

namespace zq {

// ---------------------------------------------------------------------------------------------------------
// Progress
// ---------------------------------------------------------------------------------------------------------

// The progress record's two nodes; none until the server sends them.
struct BlockProgress {
    std::optional<int64_t> cur_node;
    std::optional<int64_t> clr_node;
};
BlockProgress getBlockProgress(dataMgr& store);

// The node is cur_node and cur_node differs from clr_node: the only test of whether it may be fought now.
bool isCanBattleByBlockNodeId(const RuleContext& ctx, int64_t blockNodeId);
// clr_node is known and the node is at most it (strictly below it with `over`).
bool isClear_blockNode(const RuleContext& ctx, int64_t blockNodeId, bool over = false);
// cur_node is known and the node is at most it.
bool isUnlock_blockNode(const RuleContext& ctx, int64_t blockNodeId);
// The district is at most cur_node's district.
bool isUnlock_block(const RuleContext& ctx, int64_t blockId);
// The node's district (Stage); none (logged) for an id without a row.
std::optional<int64_t> getBlockIdByBlockNodeId(const RuleContext& ctx, int64_t blockNodeId);

// ---------------------------------------------------------------------------------------------------------
// Node kinds
// ---------------------------------------------------------------------------------------------------------

// The class of the node's Type; none for a Type of no class and for an id without a row.
std::optional<BlockNodeBigType> getBlockNodeBigType(const RuleContext& ctx, int64_t blockNodeId);
// The node's battle row: point_build for a resource building, point_npc for a boss or small monster; kind
// None for the other classes and when the row is missing (reported).
NodeRecord getBlockNodeCfgDataByBlockNodeId(const RuleContext& ctx, int64_t blockNodeId);
// Drawn as a big node: Type 21 or 23.
bool isBigBlockNodeForShow(const RuleContext& ctx, int64_t blockNodeId);
// Of the classes resource building and boss.
bool isBigBlockNode(const RuleContext& ctx, int64_t blockNodeId);
// "<chapter>-<position>" ("2-3"); "" (logged) for an id without a row.
std::string getBlockNodeSeqno(const RuleContext& ctx, int64_t blockNodeId);

// ---------------------------------------------------------------------------------------------------------
// Chapters
// ---------------------------------------------------------------------------------------------------------

// The chapter of the highest fully cleared district of difficulty 1; 0 when none.
int64_t getClearBlockNode(const RuleContext& ctx);
// The street's district at its lowest difficulty level; 0 when the street has none.
int64_t getMinBlockIdByStreetGid(const RuleContext& ctx, int64_t streetGid);

// ---------------------------------------------------------------------------------------------------------
// Button
// ---------------------------------------------------------------------------------------------------------

enum class BlockState : int {
    CanFight = 1,     // cur_node can be fought
    CanUnlock = 2,    // the next node can be unlocked now
    LevelTooLow = 3,  // the next node waits for a player level
    AllCleared = 4,   // the campaign's last node is cleared
};
struct BlockStateInfo {
    BlockState state = BlockState::AllCleared;
    int64_t unlockLevel = -1;  // the next node's UnlockLv in states 2 and 3, else -1
};
// An empty progress record (before login) counts its two absent nodes as equal and has no next node:
// state 4.
BlockStateInfo getBlockState(const RuleContext& ctx);

// ---------------------------------------------------------------------------------------------------------
// Quick idle
// ---------------------------------------------------------------------------------------------------------

// today_ends of the last new-day notice; none (debug log) before the first.
std::optional<double> get_today_ends(const RuleContext& ctx);

struct QuickIdleInfo {
    int64_t left = 0;                 // uses left today
    std::optional<double> resetTime;  // when the day's count starts again; none before a new-day notice
    int64_t index = 1;                // which use of the day the next one is, from 1
    bool operator==(const QuickIdleInfo&) const = default;
};
// Once the reset time has passed the day has turned, although the record is not refreshed yet: the full
// count and index 1.
QuickIdleInfo getBlockHangUp_quickInfo(const RuleContext& ctx);
// {cost type, 0, price of the next use}, the last price past the list's end; computed even when no use is
// left. None when the price row cannot be read: never free by accident.
std::optional<Gift> getBlockHangUp_quickCost(const RuleContext& ctx);

}  // namespace zq
