/*
 * Answers questions about campaign progress by reading the player's "block" record from the store
 * and joining it with the stage tables reached through the rule context. The node tests, the
 * chapter lookup and the button state start from one read, getBlockProgress, and then compare ids
 * or look up rows. The quick idle answers combine the day's use count with the day end from the
 * new-day notice, so the count and the price turn over at the same moment. A value the server has
 * not sent stays an empty optional, and each answer decides what that means.
 */
#include "game/rules/CampaignRules.h"

#include <fmt/format.h>

#include <algorithm>

#include "game/config/PriceCfg.h"
#include "game/config/StageCfg.h"
#include "game/data/DataViews.h"
#include "game/rules/UserPlus.h"

namespace zq {

namespace {

// An absent field and one that is not a number both give none, so callers can tell "not known"
// from a real 0.
std::optional<int64_t> blockField(dataMgr& store, std::string_view name) {
    const Value* v = store.peek("block", KeyRef(name));
    if (!v || !v->isNumber()) return std::nullopt;
    return v->asInt();
}

const conf::t_kd_cfg_stage_point_row* nodeRow(const RuleContext& ctx, int64_t blockNodeId) {
    return ctx.stage.node(blockNodeId);
}

// An absent or negative count is taken as 0, which keeps the next use's index at 1 or more.
int64_t usesToday(dataMgr& store) {
    return std::max<int64_t>(blockField(store, "instant_drops").value_or(0), 0);
}

// The reset moment itself already counts as passed. Without a known reset time the answer is false
// and the stored count stands.
bool resetPassed(const RuleContext& ctx, const std::optional<double>& resetTime) {
    return resetTime && ctx.now() >= *resetTime;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Progress
// ---------------------------------------------------------------------------------------------------------

BlockProgress getBlockProgress(dataMgr& store) {
    return BlockProgress{.cur_node = blockField(store, "cur_node"),
                         .clr_node = blockField(store, "clr_node")};
}

bool isCanBattleByBlockNodeId(const RuleContext& ctx, int64_t blockNodeId) {
    const BlockProgress p = getBlockProgress(ctx.store);
    // The last test compares optionals, so a known cur_node with no clr_node counts as different.
    // With cur_node 6 and clr_node 5 only node 6 passes; once clr_node is 6 as well, no node does.
    return p.cur_node && *p.cur_node == blockNodeId && p.cur_node != p.clr_node;
}

bool isClear_blockNode(const RuleContext& ctx, int64_t blockNodeId, bool over) {
    const auto clr = getBlockProgress(ctx.store).clr_node;
    if (!clr) return false;
    // With clr_node 12, node 12 is cleared by default but not with `over`, while node 11 is
    // cleared either way.
    return over ? blockNodeId < *clr : blockNodeId <= *clr;
}

bool isUnlock_blockNode(const RuleContext& ctx, int64_t blockNodeId) {
    const auto cur = getBlockProgress(ctx.store).cur_node;
    return cur && blockNodeId <= *cur;
}

bool isUnlock_block(const RuleContext& ctx, int64_t blockId) {
    const auto cur = getBlockProgress(ctx.store).cur_node;
    if (!cur) return false;
    // The comparison is between districts, so a district is open as soon as cur_node lies anywhere
    // in it. A cur_node without a row opens nothing.
    const auto stage = getBlockIdByBlockNodeId(ctx, *cur);
    return stage && blockId <= *stage;
}

std::optional<int64_t> getBlockIdByBlockNodeId(const RuleContext& ctx, int64_t blockNodeId) {
    const auto* node = nodeRow(ctx, blockNodeId);
    if (!node) return std::nullopt;
    return node->Stage;
}

// ---------------------------------------------------------------------------------------------------------
// Node kinds
// ---------------------------------------------------------------------------------------------------------

std::optional<BlockNodeBigType> getBlockNodeBigType(const RuleContext& ctx, int64_t blockNodeId) {
    const auto* node = nodeRow(ctx, blockNodeId);
    if (!node) return std::nullopt;
    return nodeBigType(node->Type);
}

NodeRecord getBlockNodeCfgDataByBlockNodeId(const RuleContext& ctx, int64_t blockNodeId) {
    return ctx.npc.nodeRecord(blockNodeId);
}

bool isBigBlockNodeForShow(const RuleContext& ctx, int64_t blockNodeId) {
    const auto* node = ctx.cfg.get_t_kd_cfg_stage_point_by(blockNodeId);
    return node && isBigNode(node->Type);
}

bool isBigBlockNode(const RuleContext& ctx, int64_t blockNodeId) {
    const auto kind = getBlockNodeBigType(ctx, blockNodeId);
    // A node without a class is an empty optional, which equals neither enumerator, so the answer
    // is false.
    return kind == BlockNodeBigType::BlockNodeBigTypeResBuild ||
           kind == BlockNodeBigType::BlockNodeBigTypeBoss;
}

std::string getBlockNodeSeqno(const RuleContext& ctx, int64_t blockNodeId) {
    return ctx.stage.nodeLabel(blockNodeId).value_or("");
}

// ---------------------------------------------------------------------------------------------------------
// Chapters
// ---------------------------------------------------------------------------------------------------------

int64_t getClearBlockNode(const RuleContext& ctx) {
    const auto clr = getBlockProgress(ctx.store).clr_node;
    // Both an unknown clr_node and 0 mean nothing is cleared, and the stage tables are not asked.
    if (!clr || *clr == 0) return 0;
    return ctx.stage.highestClearedChapter(*clr);
}

int64_t getMinBlockIdByStreetGid(const RuleContext& ctx, int64_t streetGid) {
    const CfgIndexes& idx = ctx.cfg.indexes();
    const auto levels = idx.getStreetLevelData(streetGid);
    if (!levels) return 0;
    return idx.getStreetBlockData(streetGid, levels->minLevel).value_or(0);
}

// ---------------------------------------------------------------------------------------------------------
// Button
// ---------------------------------------------------------------------------------------------------------

BlockStateInfo getBlockState(const RuleContext& ctx) {
    const BlockProgress p = getBlockProgress(ctx.store);
    // This test comes first: a pending fight takes precedence over whatever the next node needs.
    // From here on both nodes are equal, or both are absent.
    if (p.cur_node != p.clr_node) return {.state = BlockState::CanFight};
    const int64_t next = p.cur_node ? ctx.cfg.indexes().getNextBlockNodeIdByBlockNodeId(*p.cur_node) : 0;
    if (next == 0) return {.state = BlockState::AllCleared};
    const auto* node = nodeRow(ctx, next);
    // A next node without a row counts as level 0. With UnlockLv 12, a level 12 player gets
    // CanUnlock and a level 11 player LevelTooLow.
    const int64_t unlockLevel = node ? node->UnlockLv : 0;
    if (getUserLevel(ctx.store) >= unlockLevel)
        return {.state = BlockState::CanUnlock, .unlockLevel = unlockLevel};
    return {.state = BlockState::LevelTooLow, .unlockLevel = unlockLevel};
}

// ---------------------------------------------------------------------------------------------------------
// Quick idle
// ---------------------------------------------------------------------------------------------------------

std::optional<double> get_today_ends(const RuleContext& ctx) {
    const PushState* push = ctx.push();
    const Value* ends = push ? push->NtfNewDay.find(KeyRef("today_ends")) : nullptr;
    if (!ends || !ends->isNumber()) {
        ctx.log.debug("get_today_ends: no new-day notice yet");
        return std::nullopt;
    }
    return ends->asNumber();
}

QuickIdleInfo getBlockHangUp_quickInfo(const RuleContext& ctx) {
    const int64_t used = usesToday(ctx.store);
    const auto resetTime = get_today_ends(ctx);
    const int64_t full = getBlockHangUp_quickMaxCount(ctx.store);
    // With a full count of 5 and 2 used, the answer is 3 left and index 3; after the reset time it
    // is 5 left and index 1, whatever the record still says.
    if (resetPassed(ctx, resetTime)) return {.left = full, .resetTime = resetTime, .index = 1};
    // The clamp matters when more uses are recorded than the full count allows: 7 of 5 gives 0
    // left, not -2, while the index still goes on to 8.
    return {.left = std::max<int64_t>(full - used, 0), .resetTime = resetTime, .index = used + 1};
}

std::optional<Gift> getBlockHangUp_quickCost(const RuleContext& ctx) {
    const PriceCfg& prices = ctx.prices;
    // Uses the same count and reset test as getBlockHangUp_quickInfo, so the price belongs to the
    // use which that index names. Change both together.
    const auto price = prices.quickIdlePrice(usesToday(ctx.store), resetPassed(ctx, get_today_ends(ctx)));
    if (!price) return std::nullopt;
    return prices.costOf(PriceKind::QuickIdle, *price);
}

}  // namespace zq
