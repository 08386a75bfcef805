// battleReport: one fight's figures side by side ({report, battleType, resultData, closeCallback}): for
// each hero of the first and second party its damage dealt, healing done and damage taken in the unit form
// with bars against the largest of each in the fight, each side's totals, and a replay.

#include <fmt/format.h>

#include "engine/ui/Controls.h"
#include "engine/ui/Text.h"
#include "game/battle/BattlePlayback.h"
#include "game/battle/FightFigures.h"
#include "game/core/Formats.h"
#include "game/rules/TeamPos.h"
#include "game/ui/HeroCells.h"
#include "game/ui/Panel.h"
#include "game/ui/PnlMgr.h"

namespace zq {
namespace {

// Reads the raw report out of the panel's parameters on entry, takes the fight's maxima and each
// side's sums from it, and writes them into widgets found by composed names. The party index picks
// the names: party 0 fills the pnlLeft rows and the texts ending in L, party 1 the pnlRight rows
// and those ending in R. The play button reads the same parameters again and hands them to
// replayFight, then closes the panel. No report is kept between the two, so the parameters stay
// the one source.
class battleReport final : public Panel {
public:
    battleReport(PanelContext& ctx, BattlePlaybackPtr playback) : Panel(ctx), pb_(std::move(playback)) {}

    void init() override {
        onTap("btnClose", [this] { close(); });
        onTap("shadow", [this] { close(); });
        onTap("play", [this] { play(); });
    }

    void onEnter() override {
        // The rows are hidden before the report is read, so an unreadable report leaves none
        // showing and a side with three heroes shows rows 1 to 3 only; fillRow turns on the rows
        // it fills.
        for (int i = 1; i <= TeamPosMaxNum; ++i)
            for (const char* side : {"pnlLeft", "pnlRight"})
                if (eng::Node* row = child(fmt::format("{}{}", side, i))) row->setVisible(false);
        const Value raw = params().get("report");
        const auto report = raw.isTable() ? readBattleReport(raw, ctx().log) : std::nullopt;
        if (!report) return;
        // Taken once over the whole fight and passed to both sides, so a bar on the left and one
        // on the right share a scale and can be compared.
        const FightFigures max = fightMaxima(*report);
        for (size_t s = 0; s < 2 && s < report->party.size(); ++s) {
            // A party without a user is skipped: its rows stay hidden and its three totals keep
            // the text they had.
            if (report->party[s].user.empty()) continue;
            const ReportUser& user = report->party[s].user.front();
            const char* end = s == 0 ? "L" : "R";
            const char* rowName = s == 0 ? "pnlLeft" : "pnlRight";
            for (size_t i = 0; i < user.hero.size() && i < static_cast<size_t>(TeamPosMaxNum); ++i)
                fillRow(child(fmt::format("{}{}", rowName, i + 1)), user.hero[i], end, max);
            const FightFigures sum = fightSums(user);
            setText(fmt::format("lblAllOutputsNum{}", end), getFormatUnit(sum.outputs));
            setText(fmt::format("lblAllRecoverNum{}", end), getFormatUnit(sum.recover));
            setText(fmt::format("lblAllHpLossNum{}", end), getFormatUnit(sum.hp_loss));
        }
    }

private:
    void setText(const std::string& name, const std::string& text) {
        if (auto* t = dynamic_cast<eng::Text*>(child(name))) t->setString(text);
    }

    // A row's widgets carry the side's ending too, so the third party 1 hero fills pnlRight3 with
    // texts such as lblOutputsNumR. A row missing from the layout is passed over, as is a missing
    // text or bar inside it.
    void fillRow(eng::Node* row, const ReportHero& h, const char* end, const FightFigures& max) {
        if (!row) return;
        row->setVisible(true);
        const std::array<std::tuple<std::string, std::string, int64_t, int64_t>, 3> figures = {{
            {fmt::format("lblOutputsNum{}", end), fmt::format("barHurt{}", end), h.outputs, max.outputs},
            {fmt::format("lblRecoverNum{}", end), fmt::format("barRecover{}", end), h.recover, max.recover},
            {fmt::format("lblDefeatNum{}", end), fmt::format("barDefeat{}", end), h.hp_loss, max.hp_loss},
        }};
        for (const auto& [num, bar, value, top] : figures) {
            if (auto* t = dynamic_cast<eng::Text*>(row->findChildByName(num)))
                t->setString(getFormatUnit(value));
            if (auto* b = dynamic_cast<eng::LoadingBar*>(row->findChildByName(bar)))
                b->setPercent(figureBar(value, top));
        }
        if (ctx().cells)
            if (eng::Node* cell = placeCell(ctx().layouts, row->findChildByName("nodeHead"), "headBag01",
                                            "pnl01_headBag01"))
                fillHeroHead(*ctx().cells, cell,
                             HeadParams{.gid = h.gid, .numLevel = h.level, .isTouchEnabled = false});
    }

    // The parameters are read and handed over before the panel closes. The result of replayFight
    // is not looked at, so the panel closes for an unreadable report as well.
    void play() {
        const Value raw = params().get("report");
        pnlMgr* panels = ctx().panels;
        replayFight(*pb_->mgr, raw, openedType(params()), params().get("resultData"),
                    callback("closeCallback"), ctx().log);
        panels->close("battleReport");
    }

    BattlePlaybackPtr pb_;
};

}  // namespace

void registerBattleReport(PanelFactory& panels, BattlePlaybackPtr playback) {
    panels.add("battleReport", [playback](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<battleReport>(ctx, playback);
    });
}

}  // namespace zq
