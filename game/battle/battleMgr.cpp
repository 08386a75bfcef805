// battleMgr: the fight's playback, for now its outcome at once: {report, battleType, blockNodeId}. It
// names the two sides, the rounds fought and who won; the skip button (or the shade) ends it. A stage
// fight then opens its victory or defeat screen; a show fight (BattleTypeForShow) just closes. The back
// key does nothing while it plays.

#include <fmt/format.h>

#include "engine/ui/Text.h"
#include "game/battle/BattleFeature.h"
#include "game/battle/BattleReport.h"
#include "game/core/Define.h"
#include "game/ui/Panel.h"
#include "game/ui/PnlMgr.h"

namespace zq {
namespace {

class battleMgr final : public Panel {
public:
    using Panel::Panel;

    void init() override {
        lblResult_ = bind<eng::Text>("lblResult");
        lblSides_ = bind<eng::Text>("lblSides");
        onTap("btnSkip", [this] { finish(); });
    }

    void onEnter() override {
        battleType_ = params().getInt("battleType", num(BattleType::BattleTypeBlock));
        node_ = params().getInt("blockNodeId");
        const Value report = params().get("report");
        report_ = report.isTable() ? readBattleReport(report, ctx().log) : std::nullopt;
        if (!report_) {
            if (lblResult_) lblResult_->setString(ctx().lan("战斗失败"));
            return;
        }
        const std::string attacker =
            report_->party.at(0).user.empty() ? "" : report_->party[0].user[0].user_name;
        const std::string defender =
            report_->party.at(1).user.empty() ? "" : report_->party[1].user[0].user_name;
        if (lblSides_) lblSides_->setString(fmt::format("{} VS {}", attacker, defender));
        if (lblResult_)
            lblResult_->setString(fmt::format("{} · {}",
                                              ctx().lan(isLostStage(*report_) ? "战斗失败" : "战斗胜利"),
                                              report_->round.size()));
    }

    void onReturn() override {}

private:
    void finish() {
        const bool show = battleType_ == num(BattleType::BattleTypeForShow);
        const bool lost = !report_ || isLostStage(*report_);
        const int64_t node = node_;
        pnlMgr* panels = ctx().panels;
        close();
        if (show) return;
        panels->open(lost ? "battleDefeat" : "battleVictory",
                     PanelParams(Value::record({{"blockNodeId", Value(node)}})));
    }

    eng::Text* lblResult_ = nullptr;
    eng::Text* lblSides_ = nullptr;
    int64_t battleType_ = 0;
    int64_t node_ = 0;
    std::optional<BattleReport> report_;
};

}  // namespace

void registerBattleMgr(FeatureRegistry& registry) {
    registry.panels.add<battleMgr>("battleMgr");
}

}  // namespace zq
