// battleTeamSet: the formation screen of a stage fight, {teamType, need (the node's Hero list), target_uid
// (the node)}. It shows the team the fight starts with (the stored stage team, else five heroes the
// requirement allows) and its power. The battle button sends the fight; once the server accepts it the
// team is stored, the formation screen and the node popup close through their keys and the battle manager
// plays the report (a report that cannot be read leaves the formation screen open, logged). `restraint` opens
// the faction counters; the back key closes.

#include <fmt/format.h>

#include "engine/ui/Text.h"
#include "game/battle/BattleFeature.h"
#include "game/battle/BattlePlayback.h"
#include "game/battle/BattleReport.h"
#include "game/battle/StageFight.h"
#include "game/config/HeroCfg.h"
#include "game/core/AppUserDefault.h"
#include "game/data/DataViews.h"
#include "game/data/RuleContext.h"
#include "game/net/api/GameApis.h"
#include "game/ui/Panel.h"
#include "game/ui/PnlMgr.h"

namespace zq {
namespace {

class battleTeamSet final : public Panel {
public:
    battleTeamSet(PanelContext& ctx, BattlePlaybackPtr playback) : Panel(ctx), pb_(std::move(playback)) {}

    void init() override {
        for (int i = 1; i <= TeamPosMaxNum; ++i) slots_[i - 1] = bind<eng::Text>(fmt::format("lblHero{}", i));
        lblPower_ = bind<eng::Text>("lblPower");
        lblTitle_ = bind<eng::Text>("lblTitle");
        onTap("btnBattle", [this] { fight(); });
        onTap("btnClose", [this] { close(); });
        onTap("restraint", [this] {
            ctx().panels->open(
                "heroForcePop",
                PanelParams(Value::record({{"forceType", Value(num(ForceType::ForceTypeQLH))}})));
        });
    }

    void onEnter() override {
        teamType_ = params().getInt("teamType", num(TeamType::TeamTypeBlock));
        node_ = params().getInt("target_uid");
        need_.clear();
        const Value need = params().getTable("need");
        for (int64_t i = 1; i <= need.len(); ++i) need_.push_back(need.get(i).asInt());
        setHandler("battleTeamSet_close", [this](const Value&) {
            close();
            return Value();
        });
        if (!ctx().rules) {
            ctx().log.warn("battleTeamSet: no rules; the team stays empty");
            return;
        }
        team_ = stageTeamOf(*ctx().rules, ctx().userDefault, teamType_, need_);
        fill();
    }

private:
    void fill() {
        const RuleContext& rules = *ctx().rules;
        if (lblTitle_) lblTitle_->setString(rules.stage.nodeLabel(node_).value_or(""));
        for (int i = 1; i <= TeamPosMaxNum; ++i) {
            eng::Text* label = slots_[i - 1];
            if (!label) continue;
            auto it = team_.find(i);
            const auto hero = it == team_.end() ? std::nullopt : findHero(rules.store, it->second);
            const auto* row = hero ? heroRow(rules.cfg, rules.log, hero->gid()) : nullptr;
            label->setString(row ? fmt::format("{} Lv.{}", ctx().text.lan(row->Name), hero->level()) : "--");
        }
        if (lblPower_) lblPower_->setString(std::to_string(getTeamPower(rules, team_)));
    }

    void fight() {
        if (!ctx().apis) return;
        const TeamHeros heros = teamHerosOf(team_);
        const int64_t node = node_;
        const TeamPosMap team = team_;
        const int64_t teamType = teamType_;
        ctx().apis->BlockApi.BlockAction(
            whileShown([this, node, team, teamType](const RpcRet& ret, const Value& msg) {
                if (ret.retcode != WCODE::OK) return;
                if (ctx().userDefault) setClientTeamData(*ctx().userDefault, teamType, team);
                started(node, msg.get("report"));
            }),
            1, 0, heros);
    }

    void started(int64_t node, const Value& report) {
        PanelContext& c = ctx();
        auto read = readBattleReport(report, c.log);
        if (!read) {
            c.log.warn("battleTeamSet: the fight's report cannot be played");
            return;
        }
        c.otherHandler.call("battleTeamSet_close");
        c.otherHandler.call("blockBattleRpg_close");
        pb_->mgr->setMsg(PlaybackRequest{.report = std::move(*read),
                                         .battleType = BattleType::BattleTypeBlock,
                                         .resultData = Value::record({{"blockNodeId", Value(node)}}),
                                         .closeCallback = {}},
                         report);
    }

    BattlePlaybackPtr pb_;
    std::array<eng::Text*, TeamPosMaxNum> slots_{};
    eng::Text* lblPower_ = nullptr;
    eng::Text* lblTitle_ = nullptr;
    int64_t teamType_ = 0;
    int64_t node_ = 0;
    std::vector<int64_t> need_;
    TeamPosMap team_;
};

}  // namespace

void registerBattleTeamSet(PanelFactory& panels, BattlePlaybackPtr playback) {
    panels.add("battleTeamSet", [playback](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<battleTeamSet>(ctx, playback);
    });
}

}  // namespace zq
