// towerRank01 {data}: the tower's first-clear board over the reply to tower action 22. One row per entry of
// `monument` in the order received (the first is the highest floor cleared): the floor, the first clearer's
// name and avatar and the clearing team's power; the first row is highlighted. Below the list the next
// floor above the top row that carries a first-clear reward, or "--". A reply without `monument` shows an
// empty board (logged). Names are other players' text, shown as they are.

#include <fmt/format.h>

#include "engine/ui/Text.h"
#include "game/config/CfgMgr.h"
#include "game/config/TowerCfg.h"
#include "game/core/Formats.h"
#include "game/tower/TowerFeature.h"
#include "game/tower/towerCommon.h"
#include "game/ui/AvatarPics.h"
#include "game/ui/LayoutBinding.h"
#include "game/ui/Panel.h"
#include "game/ui/Router.h"
#include "game/ui/UserLabels.h"
#include "game/ui/widget/TableViewWithBar.h"

namespace zq {
namespace {

constexpr float kListWidth = 700;
constexpr float kListHeight = 640;
constexpr float kRowHeight = 130;
// Avatars are hero codes; anything outside this range names no picture and is not looked up.
constexpr int64_t kAvatarMax = 1'000'000;

class towerRank01 final : public Panel {
public:
    towerRank01(PanelContext& ctx, TowerHooksPtr hooks) : Panel(ctx), hooks_(std::move(hooks)) {}

    void init() override {
        holder_ = bind("pnlList");
        more_ = bind("imgMore");
        empty_ = bind("lblEmpty");
        next_ = bind<eng::Text>("lblNext");
        onTap("shadow", [this] { close(); });
        onTap("btnClose", [this] { close(); });
        onTap("btnRank", [this] {
            if (hooks_->router) hooks_->router->openPnl("towerRank", Value());
            close();
        });
    }

    void onEnter() override {
        const Value data = params().getTable("data");
        rows_ = data.getTable("monument");
        if (!rows_.isTable()) {
            ctx().log.info("towerRank01: the reply carries no monument; an empty board");
            rows_ = Value();
        }
        if (!list_ && holder_) {
            config_ = std::make_shared<TableViewConfig>(TableViewConfig{.TABLE_VIEW_WIDTH = kListWidth,
                                                                        .TABLE_VIEW_HEIGHT = kListHeight,
                                                                        .CELL_WIDTH = kListWidth,
                                                                        .CELL_HEIGHT = kRowHeight});
            list_ = TableViewWithBar::create(
                WidgetEnv::of(ctx()),
                {.TableViewConfig = config_,
                 .parent = holder_,
                 .refreshcell = [this](eng::TableViewCell& cell, int index) { fillRow(cell, index); },
                 .direction = eng::ScrollDirection::Vertical,
                 .scrollCallback =
                     [this](AnimatedTableView&) {
                         if (more_) more_->setVisible(false);
                     }});
        }
        const size_t n = count();
        if (empty_) empty_->setVisible(n == 0);
        if (config_) config_->CELL_NUM = static_cast<int>(n);
        if (list_) list_->tableView()->reloadDataByLoadMode(TableViewLoadModeScale);
        // Set after the reload, whose own scroll to the top is no player's scroll.
        if (more_) more_->setVisible(static_cast<float>(n) * kRowHeight > kListHeight);
        if (next_) {
            const std::optional<int64_t> top =
                n > 0 ? std::optional<int64_t>(rows_.get(size_t{1}).getInt("idx", 0)) : std::nullopt;
            const auto floor =
                ctx().cfg ? towerNextRewardFloor(ctx().cfg->indexes().getTowerHaveRewardFloorList(), top)
                          : std::nullopt;
            next_->setString(floor ? floorText(*floor) : "--");
        }
    }

private:
    size_t count() const { return rows_.isTable() ? static_cast<size_t>(rows_.len()) : 0; }

    std::string floorText(int64_t floor) const {
        const auto [stage, checkpoint] = getTowerCheckpointByFloor(floor);
        return towerFloorTitle(ctx().lan("试炼"), stage, checkpoint);
    }

    // The row item, made once per cell and centred in it.
    eng::Node* itemOf(eng::TableViewCell& cell) {
        if (eng::Node* have = cell.getChildByName("item")) return have;
        eng::LayoutLoad load = createWidget(ctx().layouts, "towerRankItem01");
        eng::Node* item = load ? load.root->findChildByName("pnl01") : nullptr;
        if (!item) {
            ctx().error("towerRankItem01: no pnl01");
            return nullptr;
        }
        auto keep = item->shared_from_this();
        item->removeFromParent(false);
        item->setName("item");
        item->setAnchorPoint({0.5f, 0.5f});
        item->setPosition(kListWidth / 2, kRowHeight / 2);
        cell.addChild(keep);
        if (auto* t = dynamic_cast<eng::Text*>(item->findChildByName("lblPowerTitle"))) t->setString(ctx().lan("战力"));
        return item;
    }

    void fillRow(eng::TableViewCell& cell, int index) {
        eng::Node* item = itemOf(cell);
        if (!item) return;
        const auto at = static_cast<size_t>(index);
        item->setVisible(at >= 1 && at <= count());
        if (!item->isVisible()) return;
        const Value row = rows_.get(at);
        const GameUserInfo user = getGameUserInfo(ctx().text, row.getTable("user"));
        if (auto* t = dynamic_cast<eng::Text*>(item->findChildByName("lblFloor")))
            t->setString(floorText(row.getInt("idx", 0)));
        if (auto* t = dynamic_cast<eng::Text*>(item->findChildByName("lblPower")))
            t->setString(getPowerShow(row.getInt("team_power", 0)));
        setUserName(ctx().text, item->findChildByName("lblName"), user.name);
        if (ctx().cfg && user.avatar > 0 && user.avatar < kAvatarMax)
            setPlayerIconPic(*ctx().cfg, dynamic_cast<eng::Widget*>(item->findChildByName("imgIcon")), user.avatar, 1);
        for (const char* first : {"imgBgFirst", "imgRewardMark"})
            if (eng::Node* n = item->findChildByName(first)) n->setVisible(at == 1);
    }

    TowerHooksPtr hooks_;
    eng::Node* holder_ = nullptr;
    eng::Node* more_ = nullptr;
    eng::Node* empty_ = nullptr;
    eng::Text* next_ = nullptr;
    TableViewConfigPtr config_;
    std::shared_ptr<TableViewWithBar> list_;
    Value rows_;
};

}  // namespace

void registerTowerRank01(PanelFactory& panels, TowerHooksPtr hooks) {
    panels.add("towerRank01", [hooks](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<towerRank01>(ctx, hooks);
    });
}

}  // namespace zq
