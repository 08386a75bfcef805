#pragma once
// The stage fight's flow between its screens: the formation screen sends the fight, the playback shows the
// report, the victory or defeat screen closes with the stage fight record, which goes to the campaign
// page's key. What the screens share of it is here.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "game/battle/BattleReport.h"

#include "game/core/Value.h"
#include "game/net/api/ApiCall.h"
#include "game/rules/TeamPos.h"

namespace zq {

class AppUserDefault;
class OtherHandler;
class pnlMgr;
class RuleContext;

// The per-user setting written after every stage fight: the node when it was lost, 0 when it was won.
inline constexpr std::string_view kBattleDefeatIdKey = "BattleDefeatId";

// The heroes a stage fight starts with: the stored stage team when it has any hero, else up to five
// held heroes the requirement allows, strongest first (ties: lower seqno), placed 1 to 5.
TeamPosMap stageTeamOf(const RuleContext& ctx, const AppUserDefault* settings, int64_t teamType,
                       const std::vector<int64_t>& need);
TeamHeros teamHerosOf(const TeamPosMap& team);

// {lastVictoryBlockNodeId, lastDefeatBlockNodeId, execType}: ids 0 when none, execType 1 unless given.
Value stageFightRecord(int64_t victoryNode, int64_t defeatNode, int64_t execType = 1);
// The fight launcher's close step: the record to the campaign page's street_refreshMapAndUIEx, when set.
void stageFightClosed(const OtherHandler& handlers, const Value& record);
// A result screen's statistics button: opens "battleStatics" with the fight's report, type and result data,
// and a close callback so that a replay started there closes as the fight it shows would: a stage fight
// with its record to the campaign page, another mode through the close step it came with (none: nothing to
// call). The callback reads the record the replay's result screen gives ({lastVictoryBlockNodeId,
// lastDefeatBlockNodeId, execType}).
void openBattleStatics(pnlMgr& panels, const Value& report, BattleType type, const Value& resultData,
                       const OtherHandler& handlers, std::function<void(std::optional<CloseInfo>)> closeStep);

}  // namespace zq
