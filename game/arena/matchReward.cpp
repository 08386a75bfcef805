// matchReward: the championship's rank rewards, one row per band of the championship's rows (read again on
// every opening) with its ranks and first five rewards; no row is the player's own. Sends nothing. Closed
// by btnClose, the shade or the back key.

#include "game/arena/ArenaScreens.h"
#include "game/arena/RankScreens.h"
#include "game/config/CfgMgr.h"
#include "game/config/RankCfg.h"

namespace zq {
namespace {

constexpr float kBandListWidth = 700;
constexpr float kBandListHeight = 705;
constexpr float kBandRowHeight = 115;

class matchReward final : public ArenaPanel {
public:
    using ArenaPanel::ArenaPanel;

    void init() override {
        holder_ = bind("pnlList");
        onTap("btnClose", [this] { close(); });
        onTap("shadow", [this] { close(); });
    }

    void onEnter() override {
        bands_ = ctx().cfg ? ctx().cfg->indexes().getRankRewardData(kRankEventChampionship, 0)
                           : std::vector<const RankBand*>{};
        ensureList(holder_, kBandListWidth, kBandListHeight, kBandRowHeight, "myTableView",
                   [this](eng::TableViewCell& cell, int index) { fillBandRow(cell, index, bands_, {}); });
        if (!list_) return;
        config_->CELL_NUM = static_cast<int>(bands_.size());
        list_->tableView()->reloadDataByLoadMode(TableViewLoadModeScale);
    }

private:
    eng::Node* holder_ = nullptr;
    std::vector<const RankBand*> bands_;
};

}  // namespace

void registerChampionshipReward(PanelFactory& panels) {
    panels.add("matchReward", [](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<matchReward>(ctx, nullptr);
    });
}

}  // namespace zq
