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
#include "game/config/CfgMgr.h"
#include "game/config/RankCfg.h"
#include "game/core/Formats.h"
#include "game/data/RuleContext.h"
#include "game/battle/BattlePlayback.h"
#include "game/popups/GiftOps.h"
#include "game/ui/ItemCells.h"
#include "game/ui/Panel.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/ResLoaders.h"
#include "game/ui/TouchFuncs.h"
#include "game/ui/widget/MyTabelView.h"
#include "game/ui/widget/Tabs.h"

namespace zq {
namespace {

constexpr float kListWidth = 700;
constexpr float kListHeight = 600;
constexpr float kRowHeight = 120;
constexpr int kCells = 5;
using Band = conf::t_kd_cfg_ranking_row;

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
                mineCells_[i] = cellIn(mine_->findChildByName(fmt::format("item{}_my", i + 1)));
                if (auto* w = dynamic_cast<eng::Widget*>(mineCells_[i]); w && i < 2)
                    onTap(w, [this, i] { showTip(mineBand_, i, mineCells_[i]); });
            }
        onTap("btnClose", [this] { close(); });
        onTap("shadow", [this] { close(); });
    }

    void onEnter() override {
        ensureList(holder_, kListWidth, kListHeight, kRowHeight, "myTableView",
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

    eng::Node* cellIn(eng::Node* holder) {
        return holder ? placeCell(ctx().layouts, holder, "bagItem", "nodeBagBg") : nullptr;
    }

    void select(int tab) {
        tab_ = tab;
        const Value record = arenaUser();
        rank_ = record.getInt("rank");
        bands_ = ctx().cfg ? ctx().cfg->indexes().getRankRewardData(kRankEventArena, tab)
                           : std::vector<const Band*>{};
        if (myRank_) myRank_->setString(getFormatNum(rank_));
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
        if (time_) time_->setString(getLeftTime(left));
        if (left > 0) return true;
        unschedule("countdown");
        return false;
    }

    // The marks, the range label and the reward cells of one bracket; none clears them.
    void fillBand(eng::Node* parent, const std::string& suffix, const Band* band,
                  const std::array<eng::Node*, kCells>& cells) {
        if (!parent) return;
        const RankBandLabel label = band ? rankBandLabel(*band) : RankBandLabel{};
        for (int r = 1; r <= 3; ++r)
            if (eng::Node* mark = parent->findChildByName(fmt::format("imgRank{}{}", r, suffix)))
                mark->setVisible(band && label.medal == r);
        if (auto* t = dynamic_cast<eng::Text*>(parent->findChildByName("lblRange" + suffix)))
            t->setString(band && label.medal == 0 ? label.text : std::string());
        for (int i = 0; i < kCells; ++i) {
            if (!cells[i]) continue;
            const bool shown = band && static_cast<size_t>(i) < band->Reward.size();
            cells[i]->setVisible(shown);
            if (shown && ctx().cells) {
                const Gift& g = band->Reward[static_cast<size_t>(i)];
                setItem_bagItemCsd(*ctx().cells, cells[i],
                                   ItemParams{.cat = g.category, .itemId = g.id, .showNum = g.count, .isShowNum = true});
            }
        }
    }

    void fillRow(eng::TableViewCell& cell, int index) {
        eng::Widget* item = rowItem(cell, "arenaRewardItem", "pnl01", [this](eng::Widget& it) {
            for (int i = 0; i < kCells; ++i)
                if (auto* w = dynamic_cast<eng::Widget*>(cellIn(it.findChildByName(fmt::format("item{}", i + 1)))))
                    cellTouch(
                        w,
                        [this, i](eng::Widget& sender) {
                            const size_t at = static_cast<size_t>(sender.getTag());
                            if (at >= 1 && at <= bands_.size()) showTip(bands_[at - 1], i, &sender);
                        },
                        {}, ctx().touchEnv());
        });
        if (!item) return;
        const size_t at = static_cast<size_t>(index);
        const Band* band = at >= 1 && at <= bands_.size() ? bands_[at - 1] : nullptr;
        item->setVisible(band != nullptr);
        if (!band) return;
        std::array<eng::Node*, kCells> cells{};
        for (int i = 0; i < kCells; ++i)
            if ((cells[i] = cellIn(item->findChildByName(fmt::format("item{}", i + 1))))) cells[i]->setTag(index);
        fillBand(item, "", band, cells);
        const bool own = holds(*band, rank_);
        if (eng::Node* bg = item->findChildByName("imgBgOwn")) bg->setVisible(own);
        if (eng::Node* bg = item->findChildByName("imgBgOther")) bg->setVisible(!own);
    }

    void showTip(const Band* band, int i, const eng::Node* node) {
        if (!band || static_cast<size_t>(i) >= band->Reward.size() || !ctx().rules) return;
        showCommonInfoTipsByGift(
            *ctx().rules,
            [this](std::string_view panel, PanelParams params) { ctx().panels->open(panel, std::move(params)); },
            GiftTipParams{.gift = band->Reward[static_cast<size_t>(i)], .node = node, .nodeSize = {}, .pos = {}});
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
