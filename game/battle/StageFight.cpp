/*
 * Holds what the stage fight's screens share: the line-up a fight starts with, the record it
 * closes with and the way into the statistics screen. A line-up is a position to seqno map, from
 * the stored team or picked by power, which teamHerosOf turns into the list form. The record ends
 * at the campaign page's handler through stageFightClosed, for a fight and for a replay started
 * from the statistics.
 */
#include "game/battle/StageFight.h"

#include <algorithm>

#include "game/config/NpcGroupCfg.h"
#include "game/core/AppUserDefault.h"
#include "game/core/OtherHandler.h"
#include "game/core/keys/CampaignKeys.h"
#include "game/data/DataViews.h"
#include "game/data/RuleContext.h"
#include "game/ui/Panel.h"
#include "game/ui/PnlMgr.h"

namespace zq {

TeamPosMap stageTeamOf(const RuleContext& ctx, const AppUserDefault* settings, int64_t teamType,
                       const std::vector<int64_t>& need) {
    if (settings) {
        TeamPosMap stored = getTeamPosDataByTeamType(ctx, *settings, teamType);
        if (!stored.empty()) return stored;
    }
    struct Pick {
        int64_t seqno, power;
    };
    std::vector<Pick> picks;
    forEachHero(ctx.store, [&](const HeroView& h) {
        const auto* row = ctx.cfg.get_t_kd_cfg_hero_by(h.gid());
        if (!row) return;
        const LineupHero seen{
            .level = h.level(), .force = row->Force, .job = row->Type, .power = h.hero_power()};
        if (lineupHeroAllowed(need, seen)) picks.push_back({h.seqno(), h.hero_power()});
    });
    // The seqno breaks ties, so the same heroes give the same team each time. Seqno 7 and 3 at
    // power 900 and seqno 9 at 1200 come out as 9, 3, 7 on positions 1, 2, 3.
    std::stable_sort(picks.begin(), picks.end(), [](const Pick& a, const Pick& b) {
        return a.power != b.power ? a.power > b.power : a.seqno < b.seqno;
    });
    TeamPosMap team;
    for (size_t i = 0; i < picks.size() && i < static_cast<size_t>(TeamPosMaxNum); ++i)
        team[static_cast<int64_t>(i) + 1] = picks[i].seqno;
    return team;
}

TeamHeros teamHerosOf(const TeamPosMap& team) {
    TeamHeros out;
    // Positions are kept, not closed up: {1: 5, 2: 0, 3: 8} gives entries for 1 and 3.
    for (auto [position, seqno] : team)
        if (seqno != 0) out.push_back({.position = position, .seqno = seqno, .owner = std::nullopt});
    return out;
}

Value stageFightRecord(int64_t victoryNode, int64_t defeatNode, int64_t execType) {
    return Value::record({{"lastVictoryBlockNodeId", Value(victoryNode)},
                          {"lastDefeatBlockNodeId", Value(defeatNode)},
                          {"execType", Value(execType)}});
}

void stageFightClosed(const OtherHandler& handlers, const Value& record) {
    if (handlers.has(keys::street_refreshMapAndUIEx)) handlers.call(keys::street_refreshMapAndUIEx, record);
}

namespace {

std::function<void(const Value&)> replayHandBack(bool stageFight, const OtherHandler& handlers,
                                                 std::function<void(std::optional<CloseInfo>)> closeStep) {
    // The callback keeps a pointer to the handlers, so they must outlive the statistics screen. A
    // stage fight ignores closeStep; another mode without one gets an empty function, and
    // openBattleStatics then sets no closeCallback.
    if (stageFight)
        return [handlers = &handlers](const Value& v) {
            stageFightClosed(*handlers,
                             stageFightRecord(v.getInt("lastVictoryBlockNodeId", 0),
                                              v.getInt("lastDefeatBlockNodeId", 0), v.getInt("execType", 1)));
        };
    if (!closeStep) return {};
    return [closeStep = std::move(closeStep)](const Value& v) {
        CloseInfo info;
        // A key the record lacks leaves its field as CloseInfo sets it up, so the close step can
        // tell "not given" from a given 0.
        for (auto [key, field] : {std::pair{"lastVictoryBlockNodeId", &CloseInfo::lastVictoryBlockNodeId},
                                  std::pair{"execType", &CloseInfo::execType},
                                  std::pair{"lastDefeatBlockNodeId", &CloseInfo::lastDefeatBlockNodeId}})
            if (v.isTable() && v.has(key)) info.*field = v.getInt(key);
        closeStep(info);
    };
}

}  // namespace

void openBattleStatics(pnlMgr& panels, const Value& report, BattleType type, const Value& resultData,
                       const OtherHandler& handlers, std::function<void(std::optional<CloseInfo>)> closeStep) {
    PanelParams p(Value::record({{"report", report},
                                 {"battleType", Value(static_cast<int64_t>(type))},
                                 {"resultData", resultData}}));
    if (auto back = replayHandBack(type == BattleType::BattleTypeBlock, handlers, std::move(closeStep)))
        p.callbacks["closeCallback"] = std::move(back);
    panels.open("battleStatics", std::move(p));
}

}  // namespace zq
