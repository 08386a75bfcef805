// arenaReward: the arena's rank rewards in two tabs, daily (1) and season (2): the player's rank, the
// bracket that holds it with its rewards, the time left until the day's or the season's ranking closes,
// and every bracket of the tab, the player's own highlighted. It only shows: the server hands the rewards
// out by mail. Closed by btnClose, the shade or the back key; every opening starts on the daily tab.
//
// A rank that no bracket holds (0 before the first fight) leaves the own area empty: its marks, label
// and cells are cleared, not kept from the last opening.

#include <fmt/format.h>
#include <array>

#include "engine/ui/Controls.h"
#include "engine/ui/Text.h"
#include "game/arena/ArenaScreens.h"
#include "game/battle/BattlePlayback.h"
#include "game/config/CfgMgr.h"
#include "game/config/RankCfg.h"
#include "game/core/Formats.h"
#include "game/data/RuleContext.h"
#include "game/rules/GiftOps.h"
#include "game/ui/ItemCells.h"
#include "game/ui/Panel.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/ResLoaders.h"
#include "game/ui/TouchFuncs.h"
#include "game/ui/widget/TableViewWithBar.h"
#include "game/ui/widget/Tabs.h"

namespace zq {
namespace {

constexpr float kRewardListWidth = 700;
constexpr float kRewardListHeight = 600;
constexpr float kRewardRowHeight = 120;
using Band = conf::t_kd_cfg_ranking_row;
constexpr int kCells = kBandCells;

class arenaReward final : public ArenaPanel {
public:
    using ArenaPanel::ArenaPanel;

    void init() override {
        myRank_ = bind<eng::Text>("lblMyRank");
        time_ = bind<eng::Text>("lblTime");
        mine_ = bind("pnlMine");
        holder_ = bind("pnlList");
        tabs_ = bind("menuArea");
        if (mine_)
            for (int i = 0; i < kCells; ++i) {
                mineCells_[i] = bandCell(mine_->findChildByName(fmt::format("item{}_my", i + 1)));
                if (auto* w = dynamic_cast<eng::Widget*>(mineCells_[i]); w && i < 2)
                    onTap(w, [this, i] { showBandTip(mineBand_, i, mineCells_[i]); });
            }
        onTap("btnClose", [this] { close(); });
        onTap("shadow", [this] { close(); });
    }

    void onEnter() override {
        ensureList(holder_, kRewardListWidth, kRewardListHeight, kRewardRowHeight, "myTableView",
                   [this](eng::TableViewCell& cell, int index) { fillRow(cell, index); });
        if (tabs_) {
            Tabs& tabs = Tabs::extend(*tabs_);
            tabs.init({.onSelect = [this](int tag, const Value&) { select(tag); },
                       .onSelectEffect = [this](eng::CheckBox&, const Value&) {},
                       .onCancelEffect = {},
                       .mode = 1,
                       .isCanCancel = false,
                       .sound = ctx().sound});
            animate_ = true;
            tabs.setTab(1);
            animate_ = false;
        } else {
            select(1);
        }
    }

    void onExit() override { unschedule("countdown"); }

    int currentTab() const { return tab_; }

private:
    static bool holds(const Band& band, int64_t rank) {
        return band.Top == kRankOpenTop ? rank >= band.Bottom : band.Bottom <= rank && rank <= band.Top;
    }

    void select(int tab) {
        tab_ = tab;
        const Value record = arenaUser();
        rank_ = record.getInt("rank");
        bands_ = ctx().cfg ? ctx().cfg->indexes().getRankRewardData(kRankEventArena, tab)
                           : std::vector<const Band*>{};
        myRank_->setString(getFormatNum(rank_));
        mineBand_ = nullptr;
        for (const Band* b : bands_)
            if (b && holds(*b, rank_)) {
                mineBand_ = b;
                break;
            }
        fillBand(mine_, "_my", mineBand_, mineCells_);
        end_ = record.getNumber(tab == 1 ? "daily_end" : "season_end", 0);
        unschedule("countdown");
        if (tick()) schedule("countdown", [this](float) { tick(); }, 1.0f);
        if (list_) {
            config_->CELL_NUM = static_cast<int>(bands_.size());
            list_->tableView()->reloadDataByLoadMode(animate_ ? TableViewLoadModeScale : TableViewLoadModeReset);
        }
    }

    bool tick() {
        const double left = std::max(0.0, end_ - now());
        time_->setString(getLeftTime(left));
        if (left > 0) return true;
        unschedule("countdown");
        return false;
    }

    void fillRow(eng::TableViewCell& cell, int index) {
        fillBandRow(cell, index, bands_, [this](const Band& band) { return holds(band, rank_); });
    }

    eng::Text* myRank_ = nullptr;
    eng::Text* time_ = nullptr;
    eng::Node* mine_ = nullptr;
    eng::Node* holder_ = nullptr;
    eng::Node* tabs_ = nullptr;
    std::array<eng::Node*, kCells> mineCells_{};
    std::vector<const Band*> bands_;
    const Band* mineBand_ = nullptr;
    int64_t rank_ = 0;
    int tab_ = 1;
    double end_ = 0;
    bool animate_ = false;
};

}  // namespace

void registerArenaReward(PanelFactory& panels) {
    panels.add("arenaReward", [](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<arenaReward>(ctx, nullptr);
    });
}

}  // namespace zq
