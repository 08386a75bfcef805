/*
 * Decides what the campaign's attack button and a tap on a stage node lead to, and carries it out.
 * The deciding functions only read progress and configuration and return a BlockAction: a panel to
 * open, a handler to call, a toast or nothing. applyBlockAction then turns that value into a call
 * on the CampaignUi callbacks, and the two exec functions join both halves. The button's fight
 * case goes through the same node rules as a tap, except for the earliest nodes.
 */
#include "game/campaign/AttackButton.h"

#include <fmt/format.h>

#include "game/rules/CampaignRules.h"

namespace zq {

namespace {

// Only these three modes change the button's answer; with another value the block state alone
// decides.
constexpr int kModeTaskJump = 2;
constexpr int kModeDefeat = 3;
constexpr int kModeAfterVictory = 4;

Value listOf(const std::vector<int64_t>& numbers) {
    Value list = Value::newTable(numbers.size(), 0);
    for (int64_t n : numbers) list.push(Value(n));
    return list;
}

// The first two nodes of the first district skip the node popup: the formation screen opens at once.
bool opensFormationDirectly(const RuleContext& ctx, int64_t node) {
    const std::vector<int64_t>* first = ctx.cfg.indexes().getBlockNodeListByBlockId(FIRST_BLOCK_ID);
    if (!first) return false;
    // The size test covers a district with fewer than two nodes. For a list of 101, 102, 103, the
    // nodes 101 and 102 match and 103 does not.
    for (size_t i = 0; i < first->size() && i < 2; ++i)
        if ((*first)[i] == node) return true;
    return false;
}

// Without a current node the result is the empty action. Ordinary nodes are left to
// blockNodeEventAction; the direct path bypasses it and therefore makes its own check that the
// node can be fought.
BlockAction openCurrentNode(const RuleContext& ctx) {
    const auto cur = getBlockProgress(ctx.store).cur_node;
    if (!cur) return {};
    if (!opensFormationDirectly(ctx, *cur)) return blockNodeEventAction(ctx, *cur);
    if (!isCanBattleByBlockNodeId(ctx, *cur)) return {};
    const NodeRecord record = getBlockNodeCfgDataByBlockNodeId(ctx, *cur);
    const std::vector<int64_t>* need = record.requirement();
    if (!need) {
        ctx.log.error(fmt::format("attack button: stage node {} has no battle row; nothing opens", *cur));
        return {};
    }
    // The formation screen receives the stage node's id under target_uid, and the requirement as a
    // fresh table, so the action keeps no pointer to the record.
    return BlockAction::openPanel(kPanelBattleTeamSet,
                                  Value::record({{"teamType", Value(num(TeamType::TeamTypeBlock))},
                                                 {"need", listOf(*need)},
                                                 {"target_uid", Value(*cur)}}));
}

}  // namespace

BlockAction blockBottomButtonAction(const RuleContext& ctx, int mode) {
    const BlockStateInfo info = getBlockState(ctx);
    // The defeat screen and the post-victory refresh only ever mean "fight the current node".
    if ((mode == kModeDefeat || mode == kModeAfterVictory) && info.state != BlockState::CanFight) return {};
    switch (info.state) {
        case BlockState::CanFight:
            return openCurrentNode(ctx);
        case BlockState::CanUnlock:
            // A task jump only tells the player to unlock the next chapter; other modes that get
            // here call the handler that moves on.
            if (mode == kModeTaskJump) return BlockAction::toast(ctx.text.lan("请解锁下一章节"));
            return BlockAction::callHandler(kKeyGoNextBlock);
        case BlockState::LevelTooLow:
            return BlockAction::toast(
                ctx.text.lan("玩家等级达到Lv.{1}后解锁下一关", {Value(info.unlockLevel)}));
        case BlockState::AllCleared:
            return BlockAction::toast(ctx.text.lan("恭喜您，您已完成所有关卡"));
    }
    return {};
}

// Picks the popup for a node by comparing ids with the player's progress, which relies on ids
// rising along the campaign. With clr_node 5 and cur_node 6, node 4 opens nothing unless it can be
// fought, and node 9 opens as locked. A node above clr_node that is current but can't be fought
// opens nothing.
BlockAction blockNodeEventAction(const RuleContext& ctx, int64_t blockNodeId) {
    if (!ctx.cfg.get_t_kd_cfg_stage_point_by(blockNodeId)) return {};
    const BlockProgress p = getBlockProgress(ctx.store);
    // Missing progress counts as 0, so a player without any sees every positive id as lying ahead,
    // not as cleared.
    const int64_t clr = p.clr_node.value_or(0);
    bool hasPopup = false;
    if (isCanBattleByBlockNodeId(ctx, blockNodeId))
        hasPopup = true;
    else if (blockNodeId <= clr)
        hasPopup = false;  // cleared
    else if (blockNodeId > p.cur_node.value_or(0))
        hasPopup = true;  // locked further on: the popup shows its enemies with the battle button disabled
    if (!hasPopup) return {};
    const NodeRecord record = getBlockNodeCfgDataByBlockNodeId(ctx, blockNodeId);
    // The kind is tested first, so battle() is read only from a record that exists.
    if (record.kind == NodeRecordKind::None || !nodeOpensPopup(record.battle())) return {};
    return BlockAction::openPanel(kPanelBlockBattleRpg, Value::record({{"blockNodeId", Value(blockNodeId)}}));
}

// A callback that isn't set drops its action silently, so a screen may supply just those it
// supports.
void applyBlockAction(const CampaignUi& ui, const BlockAction& action) {
    switch (action.kind) {
        case BlockAction::Kind::None:
            return;
        case BlockAction::Kind::OpenPanel:
            if (ui.openPanel) ui.openPanel(action.name, action.params);
            return;
        case BlockAction::Kind::CallHandler:
            if (ui.callHandler) ui.callHandler(action.name);
            return;
        case BlockAction::Kind::Toast:
            if (ui.toast) ui.toast(action.text);
            return;
    }
}

void execBlockBottomButtonEvent(const RuleContext& ctx, const CampaignUi& ui, int mode) {
    applyBlockAction(ui, blockBottomButtonAction(ctx, mode));
}

void execBlockNodeEvent(const RuleContext& ctx, const CampaignUi& ui, int64_t blockNodeId) {
    applyBlockAction(ui, blockNodeEventAction(ctx, blockNodeId));
}

}  // namespace zq
