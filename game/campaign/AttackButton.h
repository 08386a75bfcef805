#pragma once
// The campaign's attack button and a tap on a stage node: what pressing them does, decided as a value
// (open a panel with its parameters, call a page's callback key, toast a text, or nothing) and then
// carried out through the few screen services it needs. Deciding is pure, so every state and mode is
// testable without screens; carrying out is one call on whatever screens the game has.
//
// The four callers of the button, by mode:
//   1 (default) the campaign page's attack button, and the chat screen's go button
//   2 the task and event jumps to the current stage
//   3 the defeat screen's advice to complete the campaign or adjust the line-up
//   4 the campaign page after the victory screen's next-stage button
// Modes 3 and 4 act only while the current node can be fought; otherwise they do nothing at all.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "game/core/Value.h"
#include "game/core/keys/CampaignKeys.h"
#include "game/data/RuleContext.h"

namespace zq {

// ---------------------------------------------------------------------------------------------------------
// Actions
// ---------------------------------------------------------------------------------------------------------

// The formation screen of a stage fight, with {teamType, need, target_uid}.
inline constexpr std::string_view kPanelBattleTeamSet = "battleTeamSet";
// The stage node popup, with {blockNodeId}.
inline constexpr std::string_view kPanelBlockBattleRpg = "blockBattleRpg";
// The campaign page's key: switches to the world map to unlock the next district.
inline constexpr std::string_view kKeyGoNextBlock = keys::street2_goNextBlock;

struct BlockAction {
    enum class Kind { None, OpenPanel, CallHandler, Toast };
    Kind kind = Kind::None;
    std::string name;  // the panel, or the callback key
    Value params;      // OpenPanel: the panel's parameters
    std::string text;  // Toast: the text, already in the player's language

    static BlockAction openPanel(std::string_view panel, Value params) {
        return {.kind = Kind::OpenPanel, .name = std::string(panel), .params = std::move(params), .text = {}};
    }
    static BlockAction callHandler(std::string_view key) {
        return {.kind = Kind::CallHandler, .name = std::string(key), .params = {}, .text = {}};
    }
    static BlockAction toast(std::string text) {
        return {.kind = Kind::Toast, .name = {}, .params = {}, .text = std::move(text)};
    }
};

// ---------------------------------------------------------------------------------------------------------
// Deciding
// ---------------------------------------------------------------------------------------------------------

// What a press of the attack button does now, by the button's state and the caller's mode. On the first
// two nodes of the first district the formation screen opens directly; every other current node goes
// through blockNodeEventAction. A node without its battle row opens nothing (logged).
BlockAction blockBottomButtonAction(const RuleContext& ctx, int mode = 1);

// What a tap on a stage node does: the node popup for the node that can be fought now and for a locked
// node further on (which shows its battle button disabled), when its battle row is a hero battle; nothing
// for a cleared node, a node without a row or battle row, a soldier battle, and the classes without
// battles (home, chest, shop).
BlockAction blockNodeEventAction(const RuleContext& ctx, int64_t blockNodeId);

// ---------------------------------------------------------------------------------------------------------
// Carrying out
// ---------------------------------------------------------------------------------------------------------

// The screen services the actions need; an empty one does nothing.
struct CampaignUi {
    std::function<void(std::string_view panel, Value params)> openPanel;  // pnlMgr.open
    std::function<void(const std::string& text)> toast;                   // the centre toast
    std::function<void(std::string_view key)> callHandler;                // an otherHandler key, when set
};

void applyBlockAction(const CampaignUi& ui, const BlockAction& action);

// Decide and carry out.
void execBlockBottomButtonEvent(const RuleContext& ctx, const CampaignUi& ui, int mode = 1);
void execBlockNodeEvent(const RuleContext& ctx, const CampaignUi& ui, int64_t blockNodeId);

}  // namespace zq
